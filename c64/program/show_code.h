// The show program's code (c64/program/show.asm) at any page, and the start
// that reaches it there.  show.asm is assembled twice, at $0801 and a page
// higher; a byte in which the two differ is a high byte of one of its own
// addresses, so the code for any page P runs at P + $01 with each such byte
// raised by the pages it moved.  When the code does not lie at $0801 (a tune
// loads there), the file begins with the start: the same BASIC line
// (10 SYS2061) and at $080d a few instructions that move a block (the
// bitmap of bank 3, which belongs under the KERNAL) into place and jump to
// the code; the tune then overwrites the start when the code moves it down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A block of whole pages the start moves into place (pages 0: none).
struct start_move {
    int pages = 0;
    int from = 0;  // the first page the file holds it at
    int to = 0;    // the first page it belongs at
};

// The show program's code to run from origin (a page + $01); empty when origin is another.
std::vector<std::uint8_t> show_code_at(int origin);

// The start at $0801: BASIC line, the move (or none) and a jump to the code at code_origin.
// False with the assembler's reason when it cannot be built.
[[nodiscard]] bool show_start_code(const start_move& move, int code_origin, std::vector<std::uint8_t>& bytes,
                                   std::string& reason);

// One past the start's last byte at $0801 (its size is the same for every move and origin).
int show_start_end();
