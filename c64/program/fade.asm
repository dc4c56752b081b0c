; The fade program of `prg --in-place`: shows a C64 bitmap picture and plays
; its cell fade, in place, at a fixed layout (layout.asm) for a coder's own
; code to call.
;
; Assembled twice with 64tass, -D HIRES=0 for Koala (multicolour) pictures
; and -D HIRES=1 for Advanced Art Studio (hires) ones.  This file holds the
; BASIC line, the entry points, the set-up of the VIC-II and the pacing; the
; fade itself is the in-place fade player's (c64/player/in_place_player.h),
; which the tool writes behind this code and links in: the JMP at entry_step
; and the one at link_first_frame are pointed at its step and at its init.
; The tool also places the picture and the tables of layout.asm.
;
; Neither init nor step calls the KERNAL or BASIC, waits for the raster or
; relies on an interrupt; only `start` does the pacing.

        .include "layout.asm"
        .cpu "6502"

        .if HIRES != 0
d016_value = d016_hires
        .else
d016_value = d016_multicolour
        .fi

        * = load_address
        .word basic_end, 10             ; 10 SYS2061
        .byte $9e
        .text "2061"
        .byte 0
basic_end
        .word 0
        .cerror * != entry_start, "the entry points moved"
        jmp start
        jmp init
        jmp no_routine                  ; the tool points it at the player's step
        .cerror * != params, "the parameters moved"
        .fill params_size, 0
        .cerror * != link_first_frame, "the link moved"
        jmp no_routine                  ; the tool points it at the player's init

;------------------------------------------------------------------------------
; init: shows frame 0.  The player's init writes the screen (and colour)
; memory of frame 0 from page 0 of `maps` first, so that the VIC-II never
; shows a half-made picture, with the frame counter and the background; then
; the VIC-II is set up: bank 0 through $dd00, screen and bitmap through $d018,
; bitmap mode through $d011 and $d016, no sprites, the border colour.
; In: nothing.  Out: nothing.  Changes A, X, Y.
; Cycles: the player's init (see `dusklet-fade player`) and about 60.
;------------------------------------------------------------------------------
init
        jsr link_first_frame
        lda $dd02                       ; bank bits are outputs
        ora #%00000011
        sta $dd02
        lda $dd00
        and #%11111100
        ora #vic_bank_bits
        sta $dd00
        lda #d018_value
        sta $d018
        lda #d011_value
        sta $d011
        lda #d016_value
        sta $d016
        lda #0
        sta $d015
        lda param_border
        sta $d020
no_routine
        rts

;------------------------------------------------------------------------------
; start: plays the fade for ever.  Interrupts off, then init, and one step
; every param_frames_per_step video frames; a step that takes longer than
; that only delays the next one.  After the last frame it waits for a key and
; plays again.  Uses no ROM routine; everything it touches lies below $a000.
;------------------------------------------------------------------------------
start
        sei
        cld
        ldx #$ff
        txs
        lda #$7f                        ; CIA 1 raises no interrupt
        sta $dc0d
        lda $dc0d
_play
        jsr init
_frame
        lda param_frames_per_step
        sta zp_wait
-       jsr wait_video_frame
        dec zp_wait
        bne -
        jsr entry_step
        bcc _frame
        jsr wait_key
        jmp _play

;------------------------------------------------------------------------------
; wait_video_frame: returns when the raster reaches line 251, the first line
; of the lower border (once per PAL frame); leaves that line first if it is on
; it already.  Changes A.  Cycles: up to one video frame.
;------------------------------------------------------------------------------
wait_video_frame
-       lda $d012
        cmp #251
        beq -
-       lda $d012
        cmp #251
        bne -
        rts

        .include "wait_key.asm"

        .cerror * > bitmap, "the code runs into the bitmap"
; The player's init and step follow, written by the tool.
