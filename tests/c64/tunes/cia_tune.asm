; A CIA-timed PSID tune for the tests, assembled by 64tass into a whole .sid file:
;   64tass -b -D SPEED=1 -D LATCH=$1331 -D LAX_ZERO=0 -D BASIC_WRITE=0 -D ROUNDS=1 -o cia.sid cia_tune.asm
; At ORIGIN ($1000 unless given), one song, timed by CIA 1 (SPEED=1: speed bit 0) or by the video
; frame (SPEED=0), PAL.  Init programs CIA 1's
; timer A with LATCH (0: it leaves the timer alone, the PSID default then
; holds) and starts it continuously, as a multispeed tune does; with
; BASIC_WRITE it also writes into the BASIC line at $0801-$080c (as a
; tune's init may, once the program is running).  Play counts its calls (16
; bits, at ORIGIN + 6) and writes the count into voice 1's frequency; with
; LAX_ZERO it clears A and X with LAX #0 ($ab $00) first.  Play spends
; about 600 cycles ROUNDS times.

        .cpu "6502i"
        .weak
ORIGIN  = $1000
        .endweak

        * = 0
        .text "PSID"
        .byte 0, 2                      ; version
        .byte 0, $7c                    ; data offset
        .byte 0, 0                      ; load address: the first two bytes of the data
        .byte >init, <init
        .byte >play, <play
        .byte 0, 1                      ; songs
        .byte 0, 1                      ; start song
        .byte 0, 0, 0, SPEED            ; speed: song 1 by CIA 1 (1) or the frame (0)
        .text "Dusklet CIA tune"
        .fill 32 - len("Dusklet CIA tune"), 0
        .text "The Dusklet developers"
        .fill 32 - len("The Dusklet developers"), 0
        .text "2026 The Dusklet developers"
        .fill 32 - len("2026 The Dusklet developers"), 0
        .byte 0, $14                    ; flags: PAL, 6581
        .byte 0, 0, 0, 0                ; start page, page length, second and third SID
        .word ORIGIN

        .logical ORIGIN
tune_start
        jmp init
        jmp play
count   .word 0                         ; play calls since init

init
        lda #0
        sta count
        sta count + 1
        .if LATCH != 0
        lda #<LATCH
        sta $dc04
        lda #>LATCH
        sta $dc05
        lda #$11                        ; load the latch, start, continuous
        sta $dc0e
        lda #$81                        ; timer A's interrupt
        sta $dc0d
        .fi
        .if BASIC_WRITE != 0
        lda #0
        sta $0801
        sta $0805
        sta $080c
        .fi
        lda #$0f
        sta $d418
        rts

play
        .if LAX_ZERO != 0
        lax #0
        .fi
        inc count
        bne +
        inc count + 1
+       lda count
        sta $d400
        lda count + 1
        sta $d401
        ldy #ROUNDS
_round  ldx #120                        ; about 600 cycles a round
-       dex
        bne -
        dey
        bne _round
        rts
        .here
