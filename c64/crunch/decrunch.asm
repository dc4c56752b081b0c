; decrunch: the 6502 decruncher of the project's crunched format
; (c64/crunch/crunch_format.h; docs/c64-fade.md describes it).  A routine to
; include anywhere: it decrunches one block forwards, from the crunched data
; at src to the output at dst, and may be called again for another block.
; Decrunching in place is safe when the data ends at least the cruncher's
; margin above the output's end (see crunched_program.h).
;
; The including file sets decrunch_zp, the first of 11 zero-page bytes
; (src, dst, bit_byte, length, from, offset).  No stack but its own JSRs (4 bytes),
; no ROM routine, no interrupt; it runs with any memory configuration that
; shows RAM where the data and the output lie.  Self-contained: no variables
; outside the zero page, so it may lie in ROM-less RAM anywhere.

src     = decrunch_zp               ; the crunched data's next byte
dst     = decrunch_zp + 2           ; the output's next byte
bit_byte = decrunch_zp + 4           ; the bit byte: unread bits, then a marker 1
length  = decrunch_zp + 5           ; a gamma value, a length (16 bits)
from    = decrunch_zp + 7           ; where a copy reads
offset  = decrunch_zp + 9           ; the last offset (16 bits)
decrunch_zp_size = 11

; The next bit of the stream into carry.  Changes A and Y on a refill.
; Cycles: 8, 42 with a refill.
get_bit .macro
        asl bit_byte
        bne +
        jsr refill
+
        .endm

; get_bit with the refill inline, on the hot paths: the same, 12 cycles fewer
; a refill, 11 bytes more.
get_bit_inline .macro
        asl bit_byte
        bne ++
        ldy #0
        lda (src),y
        inc src
        bne +
        inc src+1
+       sec
        rol a
        sta bit_byte
+
        .endm

; An interlaced Elias-gamma number into length (1..65535).  Changes A, Y.
; Cycles: 20 for 1, then 26 more per further pair of bits (and the refills).
read_gamma .macro
        lda #1
        sta length
        lsr a
        sta length+1
-       #get_bit
        bcs +
        #get_bit
        rol length
        rol length+1
        bcc -
+
        .endm

;------------------------------------------------------------------------------
; decrunch: decrunches the block at src to dst.
; In: src = the crunched data, dst = where the output goes.
; Out: dst = one past the output's last byte, src = one past the end marker.
; Changes A, X, Y and the 11 zero-page bytes.
; Cycles: 15.5-16 per byte of a match, 18 per byte of a literal run,
; 60-100 per token (a literal run of one byte 32 after its bits, a match of
; one byte at the last offset 44), 26 more per further pair of gamma bits,
; 22-34 per bit byte fetched; the example picture's 26 KB program: 788,526
; (40.1 PAL frames; see docs/speed.md).
;------------------------------------------------------------------------------
decrunch
        lda #$80
        sta bit_byte
        lda #1
        sta offset
        lda #0
        sta offset+1
        beq after_match

;  A literal run of one byte (most runs are): 32 cycles after its bits.
single_literal
        ldy #0
        lda (src),y
        sta (dst),y
        inc src
        bne +
        inc src+1
+       inc dst
        bne +
        inc dst+1
+       jmp after_literals

;  A match: copied forwards one byte at a time from `from` = dst - offset, so
;  that it may overlap its own output: whole pages first, then the rest, two
;  bytes a loop (15.5 cycles a byte, 16 when `from` crosses a page).
match   sec
        lda dst
        sbc offset
        sta from
        lda dst+1
        sbc offset+1
        sta from+1
        ldy #0
        ldx length+1
        beq rest
-       lda (from),y                    ; two bytes a loop
        sta (dst),y
        iny
        lda (from),y
        sta (dst),y
        iny
        bne -
        inc from+1
        inc dst+1
        dex
        bne -
rest    lda length
        lsr a
        tax                             ; pairs
        bcc pairs
        lda (from),y                    ; an odd byte first
        sta (dst),y
        iny
        txa
pairs   beq moved
-       lda (from),y
        sta (dst),y
        iny
        lda (from),y
        sta (dst),y
        iny
        dex
        bne -
moved   tya
        clc
        adc dst
        sta dst
        bcc after_match
        inc dst+1
after_match
        #get_bit
        bcs new_offset
        #get_bit                        ; a literal run: its gamma's first bit
        bcs single_literal
        jsr gamma_pair                  ; a literal run of length bytes
        ldx length+1
        beq +
        jmp long_run
+       ldx length                      ; up to 255 bytes: straight from the stream
        ldy #0
short_run
-       lda (src),y
        sta (dst),y
        iny
        dex
        bne -
        tya
        clc
        adc src
        sta src
        bcc +
        inc src+1
+       tya
        clc
        adc dst
        sta dst
        bcc after_literals
        inc dst+1
after_literals
        #get_bit_inline
        bcs new_offset
        #get_bit_inline                 ; a match at the last offset: its gamma's first bit
        bcs single_match
        jsr gamma_pair
        jmp match
new_offset                              ; the offset's high part + 1 (256: the end) ...
        #get_bit
        bcc far                         ; ... is 1 when its gamma's first bit is
        lda #0
        sta offset+1
        beq low
far     jsr gamma_pair
        ldx length+1
        bne done
        ldx length
        dex
        stx offset+1
low     ldy #0
        lda (src),y                     ; the low byte
        inc src
        bne +
        inc src+1
+       clc
        adc #1
        sta offset
        bcc +
        inc offset+1
+       #read_gamma                     ; the length - 1
        inc length
        bne +
        inc length+1
+       jmp match
done    rts

;  A match of one byte at the last offset: 44 cycles after its bits.
single_match
        sec
        lda dst
        sbc offset
        sta from
        lda dst+1
        sbc offset+1
        sta from+1
        ldy #0
        lda (from),y
        sta (dst),y
        inc dst
        beq +
        jmp after_match
+       inc dst+1
        jmp after_match

long_run                                ; a literal run of 256 bytes or more: whole pages first
        ldy #0
-       lda (src),y
        sta (dst),y
        iny
        bne -
        inc src+1
        inc dst+1
        dex
        bne -
        ldx length                      ; then the rest
        beq +
        jmp short_run
+       jmp after_literals

;------------------------------------------------------------------------------
; gamma_pair: a gamma number whose first bit, a 0, is read: its next bit,
; then the rest (gamma_more: the rest of one whose first pair of bits is read).
; In: (gamma_more) length = the value so far.  Out: length.  Changes A, Y.
; Cycles: 43 (gamma_more 21) with the JSR, then 26 more per further pair of
; bits.
;------------------------------------------------------------------------------
gamma_pair
        lda #1
        sta length
        lsr a
        sta length+1
        #get_bit_inline
        rol length
gamma_more
-       #get_bit_inline
        bcs +
        #get_bit_inline
        rol length
        rol length+1
        bcc -
+       rts

;------------------------------------------------------------------------------
; refill: fetches the next bit byte.
; Out: carry = its highest bit; bit_byte = the other bits with the marker.
; Changes A, Y.  Cycles: 34 (35 across a page), with the JSR.
;------------------------------------------------------------------------------
refill  ldy #0
        lda (src),y
        inc src
        bne +
        inc src+1
+       sec
        rol a
        sta bit_byte
        rts
