; The show program: a picture, its fade and a SID tune, as a release shows
; them.  The tune plays from a raster interrupt at the first line of the
; lower border; the fade runs in the main loop, so a step that takes longer
; than a frame only slows the fade, never the tune.  The fade is played by
; the buffered kind of fade player (c64/player/fade_player.h), placed by the
; tool with its tables wherever the memory plan puts it: the tool fills in
; the links below (a JMP each) and the parameters.
;
; Clean frames: the VIC-II reads a row's screen bytes and colour nibbles once
; a frame, on the row's bad line.  So the player's step draws the next frame
; into the screen matrix that is not shown (as long as it takes), and its
; commit writes colour memory group by group of rows behind the beam and asks the
; interrupt to show the other matrix ($d018) and the new background ($d021)
; in the border: every video frame shows exactly one fade frame, and a step
; too heavy for a frame keeps the last one on screen until it is complete.
;
; PAL, NTSC and old NTSC: set_up tells them apart by the highest raster line
; and counts time in microseconds of the machine's frame, so a fade step
; lasts param_step_us on each (the tool gives whole PAL frames), the hold
; its seconds, and the tune is called at the rate its header asks for (PAL:
; 50 calls a second, NTSC: 60, else once per frame), on any machine.  For a
; tune timed by CIA 1 the tool points link_tune_play at the rate code
; (c64/program/show_rate.h), called once per frame, which adds raster
; interrupts of its own for the tune's further calls.
;
; With the KERNAL and BASIC banked out ($01 = $35) the program uses the
; hardware vectors at $fffa-$ffff, so a tune may lie under the KERNAL.  No
; ROM routine is called.  Assembled with 64tass at $0801, and once more a
; page higher (-D load_address=$0901) so that the tool can tell the bytes
; that are high bytes of its own addresses and move it to any page
; (c64/program/show_code.h); everything it needs from the tool is in the
; links and parameters.

        .cpu "6502"

        .weak
load_address    = $0801
        .endweak
irq_vector      = $fffe
nmi_vector      = $fffa
port_all_ram_io = $35           ; $01: RAM at $a000-$bfff and $e000-$ffff, I/O at $d000
d011_display_off = $0b          ; bitmap mode, display off (all border)
d011_display_on = $3b           ; bitmap mode, display on, 25 rows, raster compare bit 8 clear

        * = load_address
        .word basic_end, 10             ; 10 SYS2061
        .byte $9e
        .text "2061"
        .byte 0
basic_end
        .word 0
        .cerror * != load_address + 12, "SYS 2061 must land here"
start
        jmp set_up

; The links: JMPs the tool points at the tune and the two fade players.
link_tune_init  jmp no_routine          ; A = song - 1
link_tune_play  jmp no_routine
link_in_init    jmp no_routine          ; frame 0 of the first fade
link_in_step    jmp no_routine          ; the next frame; carry set after the last
link_out_init   jmp no_routine          ; the same for the fade-out of a sequence
link_out_step   jmp no_routine
link_in_commit  jmp no_routine          ; shows the frame step drew, at the end of a video frame
link_out_commit jmp no_routine

; The parameters the tool writes.
params
param_song      .byte 0                 ; A for the tune's init: the song number - 1
param_step_us   .byte $ee, $4d, 0       ; a fade step's time in microseconds (24 bits)
param_tune_clock .byte 0                ; 0: once per video frame, 1: 50 calls a second (PAL), 2: 60 (NTSC)
param_sequence  .byte 0                 ; 0: after the fade a key plays it again; 1: hold, fade-out, black
param_hold_frames .word 0               ; the hold in fiftieths of a second; 0: until a key
param_bank_bits .byte 3                 ; $dd00 bits 0-1 of the VIC-II's bank
param_d018      .byte $18               ; screen and bitmap within the bank
param_d016      .byte $18               ; multicolour or hires
param_border    .byte 0                 ; $d020
param_irq_line  .byte 251               ; the raster line of the interrupt (below 256)
param_move_pages .byte 0                ; pages to move at the start (the tune), 0: none
param_move_from .byte 0                 ; the first page they were loaded to
param_move_to   .byte 0                 ; the first page they belong at
params_end

; Variables.
switch_request  .byte 0                 ; $d018 for the interrupt to show at its next call; 0: none
switch_background .byte 0               ; $d021 to set with it
commit_line     = $34                   ; the first line from which a commit may start: below row 0
arm_from        .byte commit_line       ; ... in this frame: later when the interrupt ended later
machine         .byte 0                 ; 0: PAL, 1: NTSC, 2: old NTSC
frame_us        .byte 0, 0, 0           ; a video frame of this machine in microseconds
tune_period     .byte 0, 0, 0           ; microseconds between two calls of the tune's play routine
fade_time       .byte 0, 0, 0           ; microseconds since the last fade frame was shown
tune_time       .byte 0, 0, 0           ; ... since the tune's play routine was last due
tick_time       .byte 0, 0, 0           ; ... since the last fiftieth of a second
ticks           .byte 0                 ; fiftieths of a second, counted by the interrupt
hold_left       .word 0                 ; fiftieths of a second of the hold still to wait
sum             .byte 0, 0, 0           ; the interrupt's scratch

pal_frame_us    = 19950                 ; 312 x 63 cycles at 985,248 Hz
ntsc_frame_us   = 16715                 ; 263 x 65 cycles at 1,022,727 Hz
old_ntsc_frame_us = 16395               ; 262 x 64 cycles
frame_us_by_machine
        .byte <pal_frame_us, <ntsc_frame_us, <old_ntsc_frame_us
        .byte >pal_frame_us, >ntsc_frame_us, >old_ntsc_frame_us
tune_us_by_clock                        ; clock 1: a PAL tune, 2: an NTSC tune
        .byte 0, <pal_frame_us, <ntsc_frame_us
        .byte 0, >pal_frame_us, >ntsc_frame_us

no_routine
        rts

;------------------------------------------------------------------------------
; set_up: sets the machine up, starts the tune and shows frame 0, then plays
; the fade (and the sequence).  Never returns.
;------------------------------------------------------------------------------
set_up
        sei
        cld
        ldx #$ff
        txs
        jsr quiet_cias
        lda #0
        sta $d01a                       ; no raster interrupt yet
        lda #d011_display_off           ; nothing shows while the tune and the picture are set up
        sta $d011
        lda #port_all_ram_io
        sta $01
        jsr detect_machine
        jsr move_pages
        lda #<irq
        sta irq_vector
        lda #>irq
        sta irq_vector + 1
        lda #<nmi
        sta nmi_vector
        lda #>nmi
        sta nmi_vector + 1

        lda param_song
        jsr link_tune_init
        sei                             ; whatever the tune's init did with them
        cld
        jsr quiet_cias

        lda $dd02                       ; bank bits are outputs
        ora #%00000011
        sta $dd02
        lda $dd00
        and #%11111100
        ora param_bank_bits
        sta $dd00
        lda param_d016
        sta $d016
        lda #0
        sta $d015
        lda param_border
        sta $d020
        lda param_irq_line
        sta $d012
        lda #1
        sta $d019                       ; a compare latched before now does not count
        sta $d01a
        cli
        jsr link_in_init                ; frame 0; the interrupt turns the display on with it

fade_in
        jsr link_in_step                ; the next frame into the matrix not shown
        php
        jsr wait_step
        jsr link_in_commit              ; shown at the end of the video frame it is due in
        plp
        bcc fade_in
        lda param_sequence
        bne hold
        jsr wait_key                    ; no sequence: a key plays the fade again
        jsr link_in_init
        jmp fade_in

hold
        lda param_hold_frames
        ora param_hold_frames + 1
        bne hold_for_time
        jsr wait_key
        jmp fade_out
hold_for_time
        lda param_hold_frames
        sta hold_left
        lda param_hold_frames + 1
        sta hold_left + 1
_frame
        lda #0
        sta ticks
-       lda ticks
        beq -
        lda hold_left
        bne +
        dec hold_left + 1
+       dec hold_left
        lda hold_left
        ora hold_left + 1
        bne _frame

fade_out
        jsr link_out_init
-       jsr link_out_step
        php
        jsr wait_step
        jsr link_out_commit
        plp
        bcc -
stop                                    ; black; the tune plays on
        jmp stop

;------------------------------------------------------------------------------
; wait_step: returns in the video frame at whose end the next fade frame is
; due: once fade_time + frame_us >= param_step_us (the interrupt adds a
; frame's microseconds at every call and takes a step's off when it shows
; one).  Changes A.
;------------------------------------------------------------------------------
wait_step
        sei                             ; the three bytes as one
        clc
        lda fade_time
        adc frame_us
        sta sum
        lda fade_time + 1
        adc frame_us + 1
        sta sum + 1
        lda fade_time + 2
        adc frame_us + 2
        cli
        tax
        lda sum
        cmp param_step_us
        lda sum + 1
        sbc param_step_us + 1
        txa
        sbc param_step_us + 2
        bcc wait_step
        rts

;------------------------------------------------------------------------------
; irq: the raster interrupt, once per video frame at param_irq_line (the
; lower border): acknowledges it, shows the frame a commit asked for
; ($d018, $d021, and the display on), counts the frame's microseconds into
; the fade's, the hold's and the tune's time, and calls the tune's play
; routine whenever a call of it is due (none or one a frame for a PAL tune
; on NTSC, one or two for an NTSC tune on PAL, else one).  Sets arm_from:
; when the play routine ran past row 0 of the next frame, the commit's
; lines start where it ended, or the main loop would never see them.
; Keeps A, X, Y.  Cycles: about 190 around the play routine.
;------------------------------------------------------------------------------
irq
        pha
        txa
        pha
        tya
        pha
        lda #1
        sta $d019
        jsr add_frame                   ; every time plus this frame
        lda switch_request
        beq _no_switch
        sta $d018
        lda switch_background
        sta $d021
        lda #d011_display_on
        sta $d011
        lda #0
        sta switch_request
        ; fade_time - step: what the frame shown came late; none after a late one
        sec
        lda fade_time
        sbc param_step_us
        sta sum
        lda fade_time + 1
        sbc param_step_us + 1
        sta sum + 1
        lda fade_time + 2
        sbc param_step_us + 2
        sta sum + 2
        bcc _on_time_zero
        lda sum
        cmp frame_us
        lda sum + 1
        sbc frame_us + 1
        lda sum + 2
        sbc frame_us + 2
        bcs _on_time_zero
        ldx #2
-       lda sum, x
        sta fade_time, x
        dex
        bpl -
        jmp _no_switch
_on_time_zero
        lda #0
        sta fade_time
        sta fade_time + 1
        sta fade_time + 2
_no_switch
_ticks                                  ; fiftieths of a second for the hold
        lda tick_time
        cmp #<pal_frame_us
        lda tick_time + 1
        sbc #>pal_frame_us
        lda tick_time + 2
        sbc #0
        bcc _tune
        sec
        lda tick_time
        sbc #<pal_frame_us
        sta tick_time
        lda tick_time + 1
        sbc #>pal_frame_us
        sta tick_time + 1
        lda tick_time + 2
        sbc #0
        sta tick_time + 2
        inc ticks
        jmp _ticks
_tune
        lda tune_time
        cmp tune_period
        lda tune_time + 1
        sbc tune_period + 1
        lda tune_time + 2
        sbc tune_period + 2
        bcc _done
        sec
        lda tune_time
        sbc tune_period
        sta tune_time
        lda tune_time + 1
        sbc tune_period + 1
        sta tune_time + 1
        lda tune_time + 2
        sbc tune_period + 2
        sta tune_time + 2
        jsr link_tune_play
        jmp _tune
_done
        lda #commit_line                ; where the main loop may next start a commit
        ldx $d011
        bmi _arm_set                    ; still at line 256 or later: the tune ended in this frame
        ldx $d012
        cpx param_irq_line
        bcs _arm_set                    ; the same, below line 256
        cpx #commit_line
        bcc _arm_set
        txa                             ; a long play routine ended in the next frame, after row 0
_arm_set
        sta arm_from
        pla
        tay
        pla
        tax
        pla
nmi                                     ; RESTORE does nothing
        rti

;------------------------------------------------------------------------------
; add_frame: adds frame_us to fade_time, tune_time and tick_time.
; Changes A, X.
;------------------------------------------------------------------------------
add_frame
        ldx #0
-       clc
        lda fade_time, x
        adc frame_us
        sta fade_time, x
        lda fade_time + 1, x
        adc frame_us + 1
        sta fade_time + 1, x
        lda fade_time + 2, x
        adc frame_us + 2
        sta fade_time + 2, x
        inx
        inx
        inx
        cpx #9
        bne -
        rts

;------------------------------------------------------------------------------
; detect_machine: PAL, NTSC or old NTSC, by the highest raster line (311,
; 262 or 261: $d012 reads $37, $06 or $05 there); sets machine, frame_us and
; tune_period, and clears the times.  Needs the interrupts off and the
; display off (no bad line stops the CPU between two reads).
; Changes A, X, Y.  Cycles: up to two video frames.
;------------------------------------------------------------------------------
detect_machine
-       bit $d011                       ; wait for a line from 256 on
        bpl -
-       ldy $d012
        bit $d011
        bpl +                           ; back at line 0: X holds the highest line's low byte
        tya
        tax
        jmp -
+       ldy #0                          ; PAL
        cpx #$30
        bcs +
        iny                             ; NTSC
        cpx #$06
        beq +
        iny                             ; old NTSC
+       sty machine
        lda frame_us_by_machine, y
        sta frame_us
        lda frame_us_by_machine + 3, y
        sta frame_us + 1
        lda #0
        sta frame_us + 2
        ldx #8
-       sta fade_time, x
        dex
        bpl -
        ldx param_tune_clock
        lda tune_us_by_clock, x
        sta tune_period
        lda tune_us_by_clock + 3, x
        sta tune_period + 1
        lda #0
        sta tune_period + 2
        cpx #0
        bne +
        lda frame_us                    ; once per frame, whatever the machine
        sta tune_period
        lda frame_us + 1
        sta tune_period + 1
+       rts

;------------------------------------------------------------------------------
; move_pages: copies param_move_pages pages from page param_move_from to page
; param_move_to, a page at a time from the first (the two never overlap: the
; tool loads a tune that belongs under the KERNAL or below the BASIC start
; into free memory below $d000).  Writes its own operands.
; Changes A, X, Y.  Cycles: about 3,600 per page.
;------------------------------------------------------------------------------
move_pages
        ldx param_move_pages
        beq _done
        lda param_move_from
        sta _read + 2
        lda param_move_to
        sta _write + 2
        ldy #0
_read   lda $ff00, y
_write  sta $ff00, y
        iny
        bne _read
        inc _read + 2
        inc _write + 2
        dex
        bne _read
_done   rts

;------------------------------------------------------------------------------
; quiet_cias: no interrupt from either CIA, and none pending.  Changes A.
;------------------------------------------------------------------------------
quiet_cias
        lda #$7f
        sta $dc0d
        sta $dd0d
        lda $dc0d
        lda $dd0d
        rts

        .include "wait_key.asm"
show_end
