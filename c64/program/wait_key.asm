; wait_key, the keyboard wait of the C64 programs: included by fade.asm and
; show.asm where the routine is to lie.

;------------------------------------------------------------------------------
; wait_key: waits until no key is held, then until a key is pressed, reading
; the keyboard matrix through CIA 1 (all rows selected at once).
; Changes A.  Cycles: as long as the user takes.
;------------------------------------------------------------------------------
wait_key
        lda #$ff                        ; port A drives the rows, port B reads
        sta $dc02
        lda #0
        sta $dc03
        sta $dc00
-       lda $dc01
        cmp #$ff
        bne -
-       lda $dc01
        cmp #$ff
        beq -
        rts
