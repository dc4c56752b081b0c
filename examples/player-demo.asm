; The fade player in a program of your own, for 64tass. The player in place:
;   dusklet-fade player dusk.koa circle.fade --format 64tass --org $4000 -o player.asm
;   64tass -o demo.prg player-demo.asm
; The double-buffered player, which never tears, however many cells change:
;   dusklet-fade player dusk.koa circle.fade --format 64tass --org $4000 --double-buffered -o player.asm
;   64tass -D DOUBLE_BUFFERED=1 -o demo.prg player-demo.asm
        .weak
DOUBLE_BUFFERED = 0
        .endweak

        * = $0801
        .word +, 10                     ; 10 SYS2061
        .null $9e, "2061"
+       .word 0
        jsr show_picture
        jmp *                           ; your demo goes on here

        .if DOUBLE_BUFFERED == 0

show_picture                            ; shows the picture, fading in; returns when done
        sei                             ; no interrupt while it fades
        lda #$3b                        ; bitmap mode, 25 rows, display on
        sta $d011
        lda #$18                        ; multicolour, 40 columns
        sta $d016
        lda #$18                        ; VIC-II bank 0: screen at $0400, bitmap at $2000
        sta $d018
        lda #0                          ; a black border
        sta $d020
        jsr dusklet_init                ; frame 0 into screen and colour memory, $d021
-       lda $d012                       ; once a video frame, in the lower border:
        cmp #251
        bne -
        jsr dusklet_step                ;   the next frame
        bcc -                           ; until the last
        rts

        .else

show_picture                            ; shows the picture, fading in; returns when done
        sei
        lda #$7f                        ; no CIA interrupt
        sta $dc0d
        lda $dc0d
        lda #$35                        ; RAM under BASIC and the KERNAL, I/O on:
        sta $01                         ;   the interrupt comes through $fffe
        lda #$0b                        ; bitmap mode, display off while init writes
        sta $d011
        lda #$18                        ; multicolour, 40 columns
        sta $d016
        lda #$18                        ; VIC-II bank 0: screen at $0400, bitmap at $2000
        sta $d018
        lda #0                          ; a black border
        sta $d020
        jsr dusklet_init                ; frame 0 into both screens and colour memory, $d021
        lda #<raster
        sta $fffe
        lda #>raster
        sta $ffff
        lda #251                        ; a raster interrupt at the lower border
        sta $d012
        lda #$3b                        ; display on; the raster line's bit 8 clear
        sta $d011
        lda #1
        sta $d01a
        sta $d019
        cli
-       jsr dusklet_step                ; the next frame, as soon as the last one shows
        bcc -                           ; until the last
-       lda dusklet_pending             ; ... has been shown too
        bne -
        sei
        lda #0                          ; no more raster interrupts
        sta $d01a
        rts

raster                                  ; once a video frame, on line 251:
        pha
        txa
        pha
        jsr dusklet_show                ;   the frame drawn, if there is one (first)
        lda #1                          ;   then your music, say
        sta $d019
        pla
        tax
        pla
        rti

        .fi

        * = $2000
        .binary "dusk.koa", 2, 8000     ; the picture's bitmap

        .include "player.asm"           ; the player and its tables, from $4000
