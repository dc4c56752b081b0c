; The fade program: shows a C64 bitmap picture and plays its cell fade.
;
; Assembled twice with 64tass, -D HIRES=0 for Koala (multicolour) pictures
; and -D HIRES=1 for Advanced Art Studio (hires) ones.  The build embeds both
; binaries in dusklet-fade, which places the picture and the tables of
; layout.asm behind the code.
;
; A cell's colours depend only on its fade step, clamp(frame - value, 0, 15):
; page k of `maps` gives, for every screen byte, the byte of step k (both
; nibbles mapped; a colour memory nibble maps through the same page, since
; black stays black).  In frame f a cell changes only when its value v is in
; f-15..f-1, at step k = f - v.  So `step` visits, for k = 1..15, the cells
; of value f - k: the tool links the cells of each value, block by block, in
; `heads` and `nexts`, and one unrolled loop per (step, block) walks such a
; list with the table page and the block's addresses built in.  The walk
; alternates X and Y as the position register, so the next position is
; loaded straight into the register that indexes the next cell.
;
; Neither init nor step calls the KERNAL or BASIC, waits for the raster or
; relies on an interrupt; only `start` does the pacing.

        .include "layout.asm"
        .cpu "6502"

        .if HIRES != 0
d016_value = d016_hires
list_walk_size = 35                     ; bytes of one (step, block) list walk
        .else
d016_value = d016_multicolour
list_walk_size = 53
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
        jmp step
        .cerror * != params, "the parameters moved"
        .fill params_size, 0

;------------------------------------------------------------------------------
; init: shows frame 0.  Writes the screen (and colour) memory of frame 0 from
; page 0 of `maps` first, so that the VIC-II never shows a half-made picture,
; then sets up the VIC-II: bank 0 through $dd00, screen and bitmap through
; $d018, bitmap mode through $d011 and $d016, no sprites, border and
; background colours.  Sets the frame counter to 0.
; In: nothing.  Out: nothing.  Changes A, X, Y.
; Cycles: 250 * 109 + about 60 = 27,300 multicolour, 250 * 57 + 60 = 14,300
; hires.
;------------------------------------------------------------------------------
init
        ldx #block_cells
_cell
        .for part := 0, part < block_count, part += 1
        ldy orig_screen + 256 * part, x
        lda maps, y
        sta screen + block_cells * part - 1, x
        .if HIRES == 0
        ldy orig_colram + 256 * part, x
        lda maps, y
        sta colram + block_cells * part - 1, x
        .fi
        .next
        dex
        bne _cell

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
        sta zp_frame
        sta zp_frame + 1
        lda param_border
        sta $d020
        lda param_background_before
        sta $d021
        rts

;------------------------------------------------------------------------------
; step: advances the fade by one frame (frame numbers 1..272).
; In: nothing.  Out: carry clear after frames 1..271, set once frame 272 is
; done; a call after that changes nothing and returns with carry set.
; Changes A, X, Y.
; Cycles: about 1,000 with no cell in its fade window; each changing cell
; adds 32 or 33 (multicolour) or 19 or 20 (hires), each non-empty (value,
; block) list about 10: 17,190 with 500 changing cells (tools/bench/bench-c64).
;------------------------------------------------------------------------------
step
        lda zp_frame + 1                ; frame 272 done already?
        beq _advance
        lda zp_frame
        cmp #<last_frame
        bcc _advance
        rts                             ; carry set
_advance
        inc zp_frame
        bne _background
        inc zp_frame + 1

_background                             ; $d021: after from the switch frame on
        lda zp_frame
        cmp param_switch_frame
        lda zp_frame + 1
        sbc param_switch_frame + 1
        lda param_background_before
        bcc +
        lda param_background_after
+       sta $d021

        ; Steps k drawn in frame f: max(1, f - 255) <= k <= min(15, f), so
        ; that the value f - k is 0..255.
        lda zp_frame + 1
        bne _late
        lda #1
        sta zp_first_slot
        ldx #16
        lda zp_frame
        cmp #15
        bcs +
        tax
        inx
+       stx zp_slot_end
        jmp _slots
_late                                   ; frames 256..272
        ldx zp_frame
        inx
        stx zp_first_slot
        lda #16
        sta zp_slot_end

_slots
        lda zp_frame
        sta zp_value
        .for slot := 1, slot < 16, slot += 1
        .block
        dec zp_value                    ; value = frame - slot (low 8 bits)
        lda #slot
        cmp zp_first_slot
        bcc +
        cmp zp_slot_end
        bcc draw
+       jmp slot_end
draw
        .for block := 0, block < block_count, block += 1
        .if (* & $ff) + list_walk_size > $100
        jmp +                           ; keep each list walk inside one page,
        .align $100                     ; so that no branch costs a cycle more
+
        .fi
        .block
walk
        ldy zp_value
        ldx heads + 256 * block, y
        beq list_end
cell_x                                  ; a cell whose position is in X
        ldy orig_screen + 256 * block, x
        lda maps + 256 * slot, y
        sta screen + block_cells * block - 1, x
        .if HIRES == 0
        ldy orig_colram + 256 * block, x
        lda maps + 256 * slot, y
        sta colram + block_cells * block - 1, x
        .fi
        ldy nexts + 256 * block, x
        beq list_end
                                        ; a cell whose position is in Y
        ldx orig_screen + 256 * block, y
        lda maps + 256 * slot, x
        sta screen + block_cells * block - 1, y
        .if HIRES == 0
        ldx orig_colram + 256 * block, y
        lda maps + 256 * slot, x
        sta colram + block_cells * block - 1, y
        .fi
        ldx nexts + 256 * block, y
        bne cell_x
list_end
        .cerror list_end - walk != list_walk_size, "list_walk_size is wrong"
        .bend
        .next
slot_end
        .bend
        .next

        lda zp_frame + 1                ; carry set when frame 272 is reached
        beq +
        lda zp_frame
        cmp #<last_frame
        rts
+       clc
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
        jsr step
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
