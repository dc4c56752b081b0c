; A PSID tune for the tests that uses memory as real players do, assembled by
; 64tass into a whole .sid file:
;   64tass -b -D LOAD=$1000 -D ZP=$f0 -D BUFFER=$4000 -o tune.sid memory_tune.asm
; It keeps state in the zero page at ZP-1..ZP+15 and in a 256-byte buffer at
; BUFFER outside its file, and runs the stable undocumented opcodes real
; players use.  After each call, ZP+i holds count + 7 i (i = 0..15) and
; BUFFER+j holds count EOR j; each play call first checks that nothing
; changed them since the last call, and that every undocumented opcode gave
; its published result, and counts what it finds wrong (LOAD + 8).  Then it
; counts the call (16 bits, LOAD + 6), writes the new state and the count
; into voice 1's frequency.  A play call takes about 8,000 cycles.  Header
; version 2, one song, timed by the video frame, PAL, 6581.

        .cpu "6502"

        * = 0
        .text "PSID"
        .byte 0, 2                      ; version
        .byte 0, $7c                    ; data offset
        .byte 0, 0                      ; load address: the first two bytes of the data
        .byte >init, <init
        .byte >play, <play
        .byte 0, 1                      ; songs
        .byte 0, 1                      ; start song
        .byte 0, 0, 0, 0                ; speed: by the video frame
        .text "Dusklet memory tune"
        .fill 32 - len("Dusklet memory tune"), 0
        .text "The Dusklet developers"
        .fill 32 - len("The Dusklet developers"), 0
        .text "2026 The Dusklet developers"
        .fill 32 - len("2026 The Dusklet developers"), 0
        .byte 0, $14                    ; flags: PAL, 6581
        .byte 0, 0, 0, 0                ; start page, page length, second and third SID
        .word LOAD

scratch = ZP - 1                        ; a zero-page byte the opcode checks work on

        .logical LOAD
        jmp init
        jmp play
count   .word 0                         ; play calls since init
errors  .byte 0                         ; state found changed, or an opcode that went wrong
temp    .byte 0                         ; an absolute byte the opcode checks work on

; init: A = the song - 1 (unused). Clears the count and the errors, writes the state.
init
        lda #0
        sta count
        sta count + 1
        sta errors
        jmp write_state

; play: checks the state and the opcodes, counts the call, writes the state and the SID.
play
        jsr check_state
        jsr check_opcodes
        inc count
        bne +
        inc count + 1
+       jsr write_state
        lda count
        sta $d400
        lda count + 1
        sta $d401
        lda #$0f
        sta $d418
        rts

; write_state: the state of the count. Changes A, X, C.
write_state
        lda count
        ldx #0
-       sta ZP, x
        clc
        adc #7
        inx
        cpx #16
        bne -
        ldx #0
-       txa
        eor count
        sta BUFFER, x
        inx
        bne -
        rts

; check_state: one error when the state is not that of the count. Changes A, X, flags.
check_state
        lda count
        ldx #0
-       cmp ZP, x
        bne _wrong
        clc
        adc #7
        inx
        cpx #16
        bne -
        ldx #0
-       txa
        eor count
        cmp BUFFER, x
        bne _wrong
        inx
        bne -
        rts
_wrong  inc errors
        rts

; check_opcodes: one error for the first undocumented opcode that gives a result other than
; "No More Secrets" publishes. Changes A, X, flags, scratch and temp.
check_opcodes
        lda #$f0
        ldx #$3c
        .byte $cb, $10                  ; sbx #$10: X = (A & X) - $10
        cpx #$20
        bne _wrong
        lda #$f0
        .byte $87, scratch              ; sax scratch: A & X
        lda scratch
        cmp #$20                        ; $f0 & $20
        bne _wrong
        lda #$5a
        sta scratch
        lda #0
        .byte $a7, scratch              ; lax scratch
        cpx #$5a
        bne _wrong
        lda #$11
        sta scratch
        lda #$10
        .byte $c7, scratch              ; dcp scratch: dec, then cmp
        bne _wrong
        lda #$0f
        sta temp
        lda #$20
        sec
        .byte $ef, <temp, >temp         ; isc temp: inc, then sbc
        cmp #$10
        bne _wrong
        lda #$81
        sta scratch
        lda #$02
        .byte $07, scratch              ; slo scratch: asl, then ora
        bcc _wrong
        cmp #$02
        bne _wrong
        jmp _more
_wrong  inc errors                      ; (here, where every branch reaches it)
        rts
_more
        lda #$81
        sta temp
        lda #$0f
        sec
        .byte $2f, <temp, >temp         ; rla temp: rol, then and
        cmp #$03
        bne _wrong
        lda #$03
        sta scratch
        lda #$ff
        .byte $47, scratch              ; sre scratch: lsr, then eor
        cmp #$fe
        bne _wrong
        lda #$02
        sta temp
        lda #$10
        sec
        .byte $6f, <temp, >temp         ; rra temp: ror, then adc
        cmp #$91
        bne _wrong
        lda #$c3
        .byte $0b, $81                  ; anc #$81
        bcc _wrong
        cmp #$81
        bne _wrong
        lda #$ff
        .byte $4b, $03                  ; alr #$03
        cmp #$01
        bne _wrong
        lda #$ff
        sec
        .byte $6b, $c0                  ; arr #$c0
        cmp #$e0
        bne _wrong
        lda #$77
        .byte $1a, $80, $ff, $04, scratch, $14, scratch, $0c, <temp, >temp, $1c, <temp, >temp  ; nops
        cmp #$77
        bne _wrong
        rts
        .here
