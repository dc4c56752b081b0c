; A harness for running the fade program in sim65: calls init through the
; program's entry point, then step a given number of times, and after init
; and every step writes the VIC-II's view of memory to standard output
; through sim65's paravirtual write.  The tests and tools/bench/bench-c64 load it
; at $0200 (in front of the program, which starts at $0801), below a 12-byte
; sim65 header they make themselves: load and start address $0200, the C
; stack pointer at c_sp.
;
; Parameters, set in the image before a run:
;   $0203  steps   16 bits: how many times to call the step routine
;   $0205  dump    1: write a record after init and after each step; 0: none
;   $0206  target  16 bits: the step routine (entry_step, or $0208, a bare
;                  RTS, to measure the harness's own cycles)
; A record: "VIC", the carry step returned with (2 after init), $d000-$d02f,
; $dd00-$dd0f, colour memory $d800-$dbe7, and the 16 KiB VIC bank that $dd00
; selects.

        .include "layout.asm"
        .cpu "6502"

c_sp     = $e0                  ; the C stack pointer of the paravirtual calls
pointer  = $e2                  ; address of the next block to write
pv_write = $fff7
pv_exit  = $fff9

        * = $0200
        jmp main
steps   .word 272
dump    .byte 1
target  .word entry_step
        .cerror steps != $0203 || dump != $0205 || target != $0206, "the parameters moved"
bare_rts
        rts
        .cerror bare_rts != $0208, "the bare RTS moved"

main
        cld
        ldx #$ff
        txs
        jsr entry_init
        lda #2
        sta record + 3
        jsr dump_state
_loop
        lda steps
        ora steps + 1
        beq _done
        jsr _call
        lda #0
        rol a
        sta record + 3
        jsr dump_state
        lda steps
        bne +
        dec steps + 1
+       dec steps
        jmp _loop
_done
        lda #0
        jmp pv_exit
_call
        jmp (target)

; dump_state: writes one record when dump is set.  Changes A, X, Y.
dump_state
        lda dump
        beq _end
        ldx #<record
        ldy #>record
        lda #4
        jsr write_small
        ldx #<$d000
        ldy #>$d000
        lda #$30
        jsr write_small
        ldx #<$dd00
        ldy #>$dd00
        lda #$10
        jsr write_small
        lda #<colram
        sta pointer
        lda #>colram
        sta pointer + 1
        lda #<1000
        ldx #>1000
        jsr write_block
        lda #0                          ; bank = 3 - ($dd00 & 3), at bank * $4000
        sta pointer
        lda $dd00
        and #3
        eor #3
        lsr a
        ror a
        ror a
        sta pointer + 1
        lda #<$4000
        ldx #>$4000
        jsr write_block
_end
        rts

; write_small: writes A bytes from Y:X (high:low).
write_small
        stx pointer
        sty pointer + 1
        ldx #0
        ; fall through
; write_block: writes X:A bytes from (pointer) to standard output.
write_block
        pha
        lda #<cstack
        sta c_sp
        lda #>cstack
        sta c_sp + 1
        lda pointer
        sta cstack
        lda pointer + 1
        sta cstack + 1
        lda #1                          ; file 1: standard output
        sta cstack + 2
        lda #0
        sta cstack + 3
        pla
        jmp pv_write

record  .text "VIC", 0
cstack  .fill 4
        .cerror * > screen, "the harness runs into the screen"
