; The self-extracting program of `prg --crunch`: a BASIC line (SYS 2061),
; the boot code, the images of the resident parts, and the crunched data.
;
; The boot, at $080d: saves P, A, X, Y, $d011, $01 and the decruncher's 11
; zero-page bytes on the stack, turns interrupts and the screen off (no bad
; lines) and banks all RAM in ($01 = $34), copies the decruncher to $de00-$dfff,
; under the I/O area (RAM that no .prg file
; reaches and no program of the tool uses), and the exit to the cassette
; buffer at $0334, then moves the crunched data up, pairs of whole pages from
; the top down, so that it ends the cruncher's margin above the program's end
; (its destination is never below its source, and the boot lies below both).
; A pair's two pages are copied side by side, byte 0 first and then from
; the top: safe when the data moves by whole pages or so far that nothing
; overlaps (the tool sees to that).
; Then the decruncher decrunches it to the program's load address, and the
; exit puts back what the program would have found after SYS: the screen, the zero page
; (with the end address LOAD and RUN leave in $ae, $2d, $2f and $31 for the
; program, not for its crunched file), $01, A, X, Y and P, the stack
; pointer, and CIA 1 with no interrupt pending
; and timer A reloaded (a whole period before its next interrupt).  Then it
; jumps to the program's start.  The tool fills in the parameters.

        .cpu "6502"

decruncher_at   = $de00                 ; RAM under the I/O area, with $01 = $34
exit_at         = $0334                 ; the cassette buffer
decrunch_zp     = $f5                   ; 11 bytes, $f5-$ff, put back at the end
port_all_ram    = $34

        * = $0801
        .word basic_end, 10             ; 10 SYS2061
        .byte $9e
        .text "2061"
        .byte 0
basic_end
        .word 0
        .cerror * != $080d, "SYS 2061 must land here"

;------------------------------------------------------------------------------
; boot: saves the machine's state, places the resident parts, moves the data.
; In: what SYS left.  Out: the decruncher at $de00 running, never returns.
; Cycles: about 6,000, and 3,000 per page of data moved (11.5 a byte).
;------------------------------------------------------------------------------
boot    php
        sei
        pha
        txa
        pha
        tya
        pha
        lda $d011
        pha
        and #$ef                        ; the screen off: no bad lines while it decrunches
        sta $d011
        lda $01
        pha
        ldx #0
-       lda decrunch_zp,x
        pha
        inx
        cpx #decrunch_zp_size
        bne -
        lda #port_all_ram
        sta $01
        ldx #0                          ; two whole pages, whatever follows the image
-       lda decruncher_image,x
        sta decruncher_at,x
        lda decruncher_image+$100,x
        sta decruncher_at+$100,x
        inx
        bne -
        ldx #exit_size
-       lda exit_image-1,x
        sta exit_at-1,x
        dex
        bne -
param_move_pairs = * + 1
        ldx #0                          ; pairs of pages to move
move    ldy #0                          ; two pages, a byte of each a loop: 0, then $ff down
move_from = * + 1                       ; the tool writes the four addresses: the data's top
-       lda $ffff,y                     ; page as loaded, where it goes, and the pages below
move_to = * + 1
        sta $ffff,y
move_from_2 = * + 1
        lda $ffff,y
move_to_2 = * + 1
        sta $ffff,y
        dey
        bne -
        dec move_from+1                 ; two pages down
        dec move_from+1
        dec move_from_2+1
        dec move_from_2+1
        dec move_to+1
        dec move_to+1
        dec move_to_2+1
        dec move_to_2+1
        dex
        bne move
        jmp decruncher_at

decruncher_image
        .logical decruncher_at
param_data_low = * + 1                  ; the tool writes the data's start after the move
        lda #0
        sta src
param_data_high = * + 1
        lda #0
        sta src+1
        lda #<$0801                     ; the program's load address
        sta dst
        lda #>$0801
        sta dst+1
        jsr decrunch
        jmp exit_at
        .include "decrunch.asm"
decruncher_end
        .here
decruncher_size = decruncher_end - decruncher_at
        .cerror decruncher_size > $200, "the boot copies two pages"

exit_image
        .logical exit_at
;------------------------------------------------------------------------------
; exit: puts the machine back as SYS left it and starts the program.
; Cycles: about 180.
;------------------------------------------------------------------------------
        ldx #decrunch_zp_size - 1
-       pla
        sta decrunch_zp,x
        dex
        bpl -
        pla
        sta $01
        pla
        sta $d011                       ; the screen as it was
param_end_low = * + 1
        lda #0                          ; the program's end, as LOAD and RUN leave it:
        sta $ae                         ; the end of the load,
        sta $2d                         ; BASIC's variables, arrays and their end
        sta $2f
        sta $31
param_end_high = * + 1
        lda #0
        sta $af
        sta $2e
        sta $30
        sta $32
        lda $dc0d                       ; CIA 1: no interrupt pending
        lda $dc0e
        ora #$10                        ; timer A reloaded from its latch
        sta $dc0e
        pla
        tay
        pla
        tax
        pla
        plp
param_entry = * + 1
        jmp $080d
exit_end
        .here
exit_size = exit_end - exit_at
        .cerror exit_size > $0400 - exit_at, "the exit must fit below $0400"
data
