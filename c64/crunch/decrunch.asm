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
get_bit .macro
        asl bit_byte
        bne +
        jsr refill
+
        .endm

;------------------------------------------------------------------------------
; decrunch: decrunches the block at src to dst.
; In: src = the crunched data, dst = where the output goes.
; Out: dst = one past the output's last byte, src = one past the end marker.
; Changes A, X, Y and the 11 zero-page bytes.
; Cycles: about 19 per byte of a match or literal run (20 when a page is
; crossed), 60-100 per token and 28 more per pair of gamma bits, 40 per bit
; byte fetched; the example picture's 26 KB program takes under 0.6 s (see
; docs/speed.md).
;------------------------------------------------------------------------------
decrunch
        lda #$80
        sta bit_byte
        lda #1
        sta offset
        lda #0
        sta offset+1
after_match
        #get_bit
        bcs new_offset
        jsr gamma                       ; a literal run of length bytes
        lda src
        sta from
        lda src+1
        sta from+1
        jsr copy
        lda from
        sta src
        lda from+1
        sta src+1
        #get_bit
        bcs new_offset
        jsr gamma                       ; a match at the last offset
        jmp match
new_offset
        jsr gamma                       ; the offset's high part + 1, 256: the end
        ldx length+1
        bne done
        ldx length
        dex
        stx offset+1
        ldy #0
        lda (src),y                     ; the low byte
        inc src
        bne +
        inc src+1
+       clc
        adc #1
        sta offset
        bcc +
        inc offset+1
+       jsr gamma                       ; the length - 1
        inc length
        bne match
        inc length+1
match   sec
        lda dst
        sbc offset
        sta from
        lda dst+1
        sbc offset+1
        sta from+1
        jsr copy
        jmp after_match
done    rts

;------------------------------------------------------------------------------
; gamma: reads an interlaced Elias-gamma number.
; Out: length = the number (1..65535).  Changes A, Y.
; Cycles: 29 for 1, then 36 more per further pair of bits (plus refills).
;------------------------------------------------------------------------------
gamma   lda #1
        sta length
        lsr a
        sta length+1
-       #get_bit
        bcs +
        #get_bit
        rol length
        rol length+1
        bcc -
+       rts

;------------------------------------------------------------------------------
; refill: fetches the next bit byte.
; Out: carry = its highest bit; bit_byte = the other bits with the marker.  Changes A, Y.
; Cycles: 34 (38 across a page), with the JSR.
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

;------------------------------------------------------------------------------
; copy: copies length bytes (1..65535) forwards from `from` to dst, one at a
; time, so that a match may overlap its own output.
; Out: from and dst moved past the bytes.  Changes A, X, Y.
; Cycles: 18 per byte (19 when `from` crosses a page), 40-60 more.
;------------------------------------------------------------------------------
copy    ldy #0
        ldx length+1
        beq rest
-       lda (from),y
        sta (dst),y
        iny
        bne -
        inc from+1
        inc dst+1
        dex
        bne -
rest    ldx length
        beq copied
-       lda (from),y
        sta (dst),y
        iny
        dex
        bne -
        tya
        clc
        adc dst
        sta dst
        bcc +
        inc dst+1
+       tya
        clc
        adc from
        sta from
        bcc copied
        inc from+1
copied  rts
