; The picture show's timing (included by picture_show.asm): the wait for a
; fade step's frame, the raster interrupt that shows the frames and plays the
; tune, and the machine's detection, as show.asm has them, on
; picture_show.asm's variables.

;------------------------------------------------------------------------------
; wait_step: returns in the video frame at whose end the next fade frame is
; due (as show.asm's).  Changes A, X.
;------------------------------------------------------------------------------
wait_step
        sei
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
; irq: the raster interrupt at param_irq_line, as show.asm's: shows the frame
; a commit asked for, counts the frame's microseconds into the fade's, the
; hold's and the tune's time and calls the tune's play routine when due.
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
        inc frames
        jsr add_frame
        lda switch_request
        beq _no_switch
        sta $d018
        lda switch_background
        sta $d021
        lda #d011_display_on
        sta $d011
        lda #0
        sta switch_request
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
_ticks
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
        bne _ticks
        inc ticks + 1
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
        lda #commit_line
        ldx $d011
        bmi _arm_set
        ldx $d012
        cpx param_irq_line
        bcs _arm_set
        cpx #commit_line
        bcc _arm_set
        txa
_arm_set
        sta arm_from
        pla
        tay
        pla
        tax
        pla
nmi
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
; detect_machine: PAL, NTSC or old NTSC by the highest raster line, as
; show.asm's; sets machine, frame_us and tune_period, clears the times.
; Changes A, X, Y.  Cycles: up to two video frames.
;------------------------------------------------------------------------------
detect_machine
-       bit $d011
        bpl -
-       ldy $d012
        bit $d011
        bpl +
        tya
        tax
        jmp -
+       ldy #0
        cpx #$30
        bcs +
        iny
        cpx #$06
        beq +
        iny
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
        lda frame_us
        sta tune_period
        lda frame_us + 1
        sta tune_period + 1
+       rts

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

