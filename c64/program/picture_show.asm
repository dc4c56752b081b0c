; The picture show: several Koala pictures, each fading in, held and fading
; out, with one SID tune through.  The tune plays from a raster interrupt at
; the first line of the lower border, as in show.asm; the main loop runs the
; fades and the decruncher (c64/crunch/decrunch.asm), so the interrupt also
; breaks into a decrunch and the tune never waits for it.
;
; Memory: two VIC-II slots take turns, bank 1 (bitmap $4000, screens
; $6000/$6400) and bank 3 (screens $c000/$c400, bitmap $e000); the pictures lie
; crunched in memory as blocks (the bitmap, the fade-in player, the
; fade-out player, each player's code, tables and colour data apart, a
; player's code maybe another's with a patch list), and
; two player places, IN and OUT, hold the players, which the tool built
; there for the picture's slot.  While picture i is held, its fade-out
; player is decrunched to OUT, then the next picture's bitmap into the other
; slot's bank and the next fade-in player to IN: nothing on screen is
; touched, and the hold lasts at least as long as that.  Between two
; pictures the screen is black (the fade-out's end), and the bank is
; switched there.  When memory is short the two places are one (IN = OUT):
; the next fade-in player is then decrunched in the black between the
; pictures.
;
; The tool fills in the show table (pictures_*), the player places (a JMP
; each) and the parameters; PAL, NTSC and old NTSC are told apart as
; show.asm does, with a fade step's time kept in microseconds.  KERNAL and
; BASIC are banked out ($01 = $35) and the hardware vectors used.
; Assembled with 64tass at $0801.

        .cpu "6502"

load_address    = $0801
irq_vector      = $fffe
nmi_vector      = $fffa
port_all_ram_io = $35
d011_display_off = $0b
d011_display_on = $3b
decrunch_zp     = $e0                   ; the decruncher's 11 bytes, $e0-$ea
max_pictures    = 20                    ; entries of the show table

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

; The links: the tune, and the two player places (init, step, commit).
link_tune_init  jmp no_routine          ; A = song - 1
link_tune_play  jmp no_routine
link_in_init    jmp no_routine
link_in_step    jmp no_routine          ; carry set after the last frame
link_in_commit  jmp no_routine
link_out_init   jmp no_routine
link_out_step   jmp no_routine
link_out_commit jmp no_routine

; The parameters the tool writes.
params
param_song      .byte 0                 ; A for the tune's init
param_step_us   .byte $ee, $4d, 0       ; a fade step's time in microseconds (24 bits)
param_tune_clock .byte 0                ; 0: once per video frame, 1: 50 calls a second, 2: 60
param_count     .byte 0                 ; entries in the show table
param_end       .byte 0                 ; 0: loop, 1: stay on the last picture, 2: black after it
param_border    .byte 0                 ; $d020
param_irq_line  .byte 251
param_place     .word 0                 ; where each fade-in player is decrunched to
param_out_place .word 0                 ; ... each fade-out player: the same place, or another
slot_bank_bits  .byte 2, 0              ; $dd00 bits of slot 0 (bank 1) and slot 1 (bank 3)
slot_bitmap_hi  .byte $40, $e0          ; the slots' bitmaps
slot_d018       .byte $80, $08          ; the slots' $d018 with their first screen
pictures_slot   .fill max_pictures, 0   ; each entry's slot
pictures_hold_lo .fill max_pictures, 0  ; its hold in fiftieths of a second; 0: until a key
pictures_hold_hi .fill max_pictures, 0
pictures_bitmap_lo .fill max_pictures, 0 ; where its crunched blocks lie
pictures_bitmap_hi .fill max_pictures, 0
player_lo       .fill 4 * 2 * max_pictures, 0 ; where each player's blocks lie, crunched:
player_hi       .fill 4 * 2 * max_pictures, 0 ; at 40 x block + 20 x (1 for a fade-out) + entry;
                                        ; block 3: its code's patch list, plain (high byte 0: none)
segment_offset_lo .byte 0, 0, 0         ; the blocks' places in a player: code, tables, colour data
segment_offset_hi .byte 0, 0, 0
params_end

; Variables.
switch_request  .byte 0                 ; $d018 for the interrupt to show; 0: none
switch_background .byte 0               ; $d021 with it
commit_line     = $34
arm_from        .byte commit_line
current         .byte 0                 ; the entry on screen
entry           .byte 0                 ; the player being decrunched (entry, + 20 for a fade-out)
segment         .byte 0                 ; its block being decrunched
place           .word 0                 ; where it goes
is_last         .byte 0                 ; 1: current is the last (the show does not loop)
machine         .byte 0
frame_us        .byte 0, 0, 0
tune_period     .byte 0, 0, 0
fade_time       .byte 0, 0, 0
tune_time       .byte 0, 0, 0
tick_time       .byte 0, 0, 0
ticks           .word 0                 ; fiftieths of a second, counted by the interrupt
frames          .byte 0                 ; video frames, counted by the interrupt
sum             .byte 0, 0, 0

pal_frame_us    = 19950
ntsc_frame_us   = 16715
old_ntsc_frame_us = 16395
frame_us_by_machine
        .byte <pal_frame_us, <ntsc_frame_us, <old_ntsc_frame_us
        .byte >pal_frame_us, >ntsc_frame_us, >old_ntsc_frame_us
tune_us_by_clock
        .byte 0, <pal_frame_us, <ntsc_frame_us
        .byte 0, >pal_frame_us, >ntsc_frame_us

no_routine
        rts

;------------------------------------------------------------------------------
; set_up: sets the machine up, starts the tune, decrunches the first picture
; (display off) and runs the show.  Never returns.
;------------------------------------------------------------------------------
set_up
        sei
        cld
        ldx #$ff
        txs
        jsr quiet_cias
        lda #0
        sta $d01a
        lda #d011_display_off
        sta $d011
        lda #port_all_ram_io
        sta $01
        jsr detect_machine
        lda #<irq
        sta irq_vector
        lda #>irq
        sta irq_vector + 1
        lda #<nmi
        sta nmi_vector
        lda #>nmi
        sta nmi_vector + 1
        jsr clear_screens
        lda param_song
        jsr link_tune_init
        sei
        cld
        jsr quiet_cias
        lda $dd02
        ora #%00000011
        sta $dd02
        lda #$18                        ; multicolour
        sta $d016
        lda #0
        sta $d015
        sta $d021
        lda param_border
        sta $d020
        lda param_irq_line
        sta $d012
        lda #1
        sta $d019
        sta $d01a
        cli
        ldx #0
        stx current
        jsr decrunch_bitmap
        ldx #0
        jsr decrunch_in

;------------------------------------------------------------------------------
; The show: entry `current` fades in from its slot, is held while its
; fade-out player and the next bitmap are decrunched, fades out (unless it is the last and the show stays on it)
; and the next follows.
;------------------------------------------------------------------------------
show_picture
        ldx current
        ldy pictures_slot, x
        lda frames                      ; the screen is black: switch the bank and the screen
-       cmp frames                      ; ... in the border, right after the interrupt
        beq -
        lda $dd00
        and #%11111100
        ora slot_bank_bits, y
        sta $dd00
        lda slot_d018, y
        sta $d018
        jsr link_in_init
_fade_in
        jsr link_in_step
        php
        jsr wait_step
        jsr link_in_commit
        plp
        bcc _fade_in
        sei                             ; the hold is counted from here, decrunching or not
        lda #0
        sta ticks
        sta ticks + 1
        cli
        jsr next_entry                  ; carry set: this is the last
        lda #0
        rol a
        sta is_last
        beq _not_last
        lda param_end
        cmp #1
        beq stop                        ; the last stays on screen
_not_last
        ldx current
        jsr decrunch_out
        lda is_last
        bne _hold
        jsr next_entry
        jsr decrunch_bitmap
        lda param_place + 1
        cmp param_out_place + 1
        beq _hold                       ; one place: the fade-in player after the fade-out
        jsr next_entry
        jsr decrunch_in
_hold
        ldx current
        lda pictures_hold_lo, x
        ora pictures_hold_hi, x
        bne _hold_time
        jsr wait_key
        jmp _fade_out
_hold_time
        sei
        lda ticks
        cmp pictures_hold_lo, x
        lda ticks + 1
        cli
        sbc pictures_hold_hi, x
        bcc _hold_time
_fade_out
        jsr link_out_init
-       jsr link_out_step
        php
        jsr wait_step
        jsr link_out_commit
        plp
        bcc -
        lda is_last
        bne stop                        ; black after the last
        jsr next_entry
        stx current
-       lda switch_request              ; the last frame shown before the bank changes
        bne -
        lda param_place + 1
        cmp param_out_place + 1
        bne +
        jsr decrunch_in                 ; one place: in the black between the pictures
+       jmp show_picture
stop
        jmp stop

;------------------------------------------------------------------------------
; next_entry: X = the entry after current (the first after the last when the
; show loops); carry set when there is none.  Changes A, X.
;------------------------------------------------------------------------------
next_entry
        ldx current
        inx
        cpx param_count
        bcc _found
        ldx #0
        lda param_end
        bne _none
_found
        clc
        rts
_none
        sec
        rts

;------------------------------------------------------------------------------
; decrunch_bitmap, decrunch_in, decrunch_out: decrunch entry X's bitmap into
; its slot's bank, its fade-in or fade-out player to the place, as three
; blocks (each a chain of chunks, decrunch_chain): its code (the same for pictures of one slot, grid and
; background), its tables (the same for one grid) and its colour data (the
; same for a picture's two players); then the player's patch list, if any
; (patch_player), makes another player's code its own.
; Changes A, X, Y and the decruncher's zero page.
; Cycles: the decruncher's (about 17 per byte out).
;------------------------------------------------------------------------------
decrunch_bitmap
        lda pictures_bitmap_lo, x
        sta src
        lda pictures_bitmap_hi, x
        sta src + 1
        ldy pictures_slot, x
        lda #0
        sta dst
        lda slot_bitmap_hi, y
        sta dst + 1
        jmp decrunch_chain
decrunch_in
        lda param_place
        sta place
        lda param_place + 1
        sta place + 1
        jmp decrunch_player
decrunch_out
        lda param_out_place
        sta place
        lda param_out_place + 1
        sta place + 1
        txa
        clc
        adc #max_pictures
        tax
decrunch_player                         ; X: the player's index, entry or entry + 20; place set
        stx entry
        ldy #0
-       sty segment
        txa
        clc
        adc segment_index, y
        tax
        lda player_lo, x
        sta src
        lda player_hi, x
        sta src + 1
        clc
        lda place
        adc segment_offset_lo, y
        sta dst
        lda place + 1
        adc segment_offset_hi, y
        sta dst + 1
        jsr decrunch_chain
        ldx entry
        ldy segment
        iny
        cpy #3
        bne -
        ; falls through
;------------------------------------------------------------------------------
; patch_player: writes the player's patch list over its code at the place:
; records of an offset from the place (2 bytes) and the byte to write, ended
; by an offset's high byte $ff; at most 84 records.  A player whose code
; differs from another's in a few bytes (the slot's screens and $d018, the
; fade-out's background frame) has that code's block and a patch list.
; In: X = the player's index, place set.  Changes A, Y, src and dst.
; Cycles: about 40 a record.
;------------------------------------------------------------------------------
patch_player
        lda player_lo + 6 * max_pictures, x
        sta src
        lda player_hi + 6 * max_pictures, x
        beq _done                       ; no patch list
        sta src + 1
        ldy #0
_record clc
        lda (src), y                    ; the offset's low byte
        adc place
        sta dst
        iny
        lda (src), y
        bmi _done                       ; $ff: the end
        adc place + 1
        sta dst + 1
        iny
        lda (src), y
        sty segment
        ldy #0
        sta (dst), y
        ldy segment
        iny
        bne _record
_done   rts
segment_index   .byte 0, 2 * max_pictures, 4 * max_pictures

;------------------------------------------------------------------------------
; decrunch_chain: decrunches a block that may lie in several chunks, each
; crunched alone and followed by the address of the next chunk (high byte 0:
; none); the output of each follows the last's.
; In: src, dst as for decrunch.  Changes A, X, Y and the decruncher's zero page.
; Cycles: the decruncher's, and 30 a chunk.
;------------------------------------------------------------------------------
decrunch_chain
        jsr decrunch
        ldy #1
        lda (src), y
        beq _end
        tax
        dey
        lda (src), y
        sta src
        stx src + 1
        jmp decrunch_chain
_end    rts

;------------------------------------------------------------------------------
; clear_screens: zeroes both slots' screen matrices (black on black before
; a first fade frame is drawn).  Changes A, X.  Cycles: about 41,000.
;------------------------------------------------------------------------------
clear_screens
        lda #0
        tax
-       sta $6000, x
        sta $6100, x
        sta $6200, x
        sta $6300, x
        sta $6400, x
        sta $6500, x
        sta $6600, x
        sta $6700, x
        sta $c000, x
        sta $c100, x
        sta $c200, x
        sta $c300, x
        sta $c400, x
        sta $c500, x
        sta $c600, x
        sta $c700, x
        sta $d800, x
        sta $d900, x
        sta $da00, x
        sta $db00, x
        inx
        bne -
        rts

        .include "picture_show_irq.asm"
        .include "wait_key.asm"
        .include "decrunch.asm"
show_end
