; The memory map of the fade program, in one place.  The program includes it,
; the sim65 harness of the tests includes it, and the build turns its label
; list into c64_layout.h for the C++ side that fills in the data.  Only
; constants live here: no code, no bytes.
;
; Bank 0 of the VIC-II: screen matrix at $0400 (below the program, so it is
; not part of the file), bitmap at $2000 (the character ROM image the VIC-II
; sees at $1000-$1fff is left alone).  Program code from $0801 up to the
; bitmap, the tables from $4000; everything ends below $a000, so BASIC and
; the KERNAL may stay in.

; The file and its fixed entry points.
load_address    = $0801         ; BASIC start: 10 SYS2061
entry_start     = $080d         ; JMP start: plays the fade, paced by the raster
entry_init      = $0810         ; JMP init: VIC-II and frame 0
entry_step      = $0813         ; JMP step: the next frame; carry set once frame 272 is done (the player's)

; Parameters the tool writes into the program.
params                  = $0816
param_frames_per_step   = params + 0    ; video frames per fade frame, 1..255
param_switch_frame      = params + 1    ; 16 bits: the frame from which $d021 shows background_after
param_background_before = params + 3    ; $d021 before that frame (and in frame 0)
param_background_after  = params + 4    ; $d021 from that frame on
param_border            = params + 5    ; $d020
params_size             = 6
link_first_frame        = params + params_size  ; JMP to the player's init: frame 0 into screen and colour memory

; What the VIC-II shows.
screen          = $0400         ; 1000 bytes, two colours per cell
colram          = $d800         ; colour memory, multicolour only
bitmap          = $2000         ; 8000 bytes, placed by the tool
vic_bank_bits   = 3             ; $dd00 bits 0-1: bank 0 ($0000-$3fff)
d018_value      = $18           ; screen at bank + $0400, bitmap at bank + $2000
d011_value      = $3b           ; bitmap mode, display on, 25 rows, vertical scroll 3
d016_multicolour = $18          ; multicolour, 40 columns, no horizontal scroll
d016_hires      = $08           ; hires, 40 columns

; Tables, each page-aligned so that no indexed read crosses a page.
; The 1000 cells are split into four blocks of 250; a cell's position in its
; block is 1..250 (0 ends a list), cell = 250 * block + position - 1.
block_cells     = 250
block_count     = 4
maps            = $4000         ; 16 pages: page k maps a screen byte to step k (both nibbles)
heads           = $5000         ; 4 pages: heads + 256 * block + value = first position, 0 for none
nexts           = $5400         ; 4 pages: the next position with the same value, 0 at the end
orig_screen     = $5800         ; 4 pages: the picture's screen byte by position
orig_colram     = $5c00         ; 4 pages: the picture's colour memory (low nibble), multicolour only
end_hires       = $5c00         ; the file of a hires program ends here
end_multicolour = $6000         ; ... and of a multicolour one here

; Zero page of the program ($f0-$f5); the test harness stays below $f0.
zp_frame        = $f0           ; 16 bits: the frame shown, 0..272
zp_value        = $f2           ; the fade value of the slot being drawn
zp_first_slot   = $f3           ; the first step drawn in this frame
zp_slot_end     = $f4           ; one past the last step drawn in this frame
zp_wait         = $f5           ; video frames left to wait (start routine)

last_frame      = 272
