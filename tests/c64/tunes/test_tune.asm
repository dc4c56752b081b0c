; A PSID tune for the tests, assembled by 64tass into a whole .sid file:
;   64tass -b -D LOAD=$1000 -D TUNE_SIZE=4096 -D PLAY_ROUNDS=2 -D PLAY_REST=75 \
;       -D FLAGS=$14 -o tune.sid test_tune.asm
; It loads at LOAD and fills TUNE_SIZE bytes (code first, then padding); init
; keeps the song number it is given (at LOAD + 8) and clears the count; play
; counts its own calls (16 bits, at LOAD + 6), writes the count into voice
; 1's frequency and the volume into $d418, and then spends PLAY_ROUNDS times
; 1,281 cycles and PLAY_REST times 5 in delay loops, as the play routine of a
; real tune spends its time (2, 75: about 3,000 cycles in all).  Header version 2, three songs, start song 2, all timed by
; the video frame, PAL (FLAGS=$14) or NTSC (FLAGS=$18), 6581.

        .cpu "6502"

        * = 0
        .text "PSID"
        .byte 0, 2                      ; version
        .byte 0, $7c                    ; data offset
        .byte 0, 0                      ; load address: the first two bytes of the data
        .byte >init, <init
        .byte >play, <play
        .byte 0, 3                      ; songs
        .byte 0, 2                      ; start song
        .byte 0, 0, 0, 0                ; speed: every song by the video frame
        .text "Dusklet test tune"
        .fill 32 - len("Dusklet test tune"), 0
        .text "The Dusklet developers"
        .fill 32 - len("The Dusklet developers"), 0
        .text "2026 The Dusklet developers"
        .fill 32 - len("2026 The Dusklet developers"), 0
        .byte 0, FLAGS                  ; flags: $14 PAL, $18 NTSC (6581 both)
        .byte 0, 0, 0, 0                ; start page, page length, second and third SID
        .word LOAD

        .logical LOAD
tune_start
        jmp init
        jmp play
count   .word 0                         ; play calls since init
song    .byte $ff                       ; the song number - 1 init was given

init
        sta song
        lda #0
        sta count
        sta count + 1
        lda #$0f
        sta $d418
        rts

play
        inc count
        bne +
        inc count + 1
+       lda count
        sta $d400
        lda count + 1
        sta $d401
        lda #$0f
        sta $d418
        .if PLAY_ROUNDS > 0
        ldy #PLAY_ROUNDS
_round  ldx #255                        ; 1,281 cycles a round
-       dex
        bne -
        dey
        bne _round
        .fi
        .if PLAY_REST > 0
        ldx #PLAY_REST
-       dex
        bne -
        .fi
        rts
code_end
        .cerror code_end - tune_start > TUNE_SIZE, "TUNE_SIZE is smaller than the code"
        .fill TUNE_SIZE - (code_end - tune_start), $ea
        .here
