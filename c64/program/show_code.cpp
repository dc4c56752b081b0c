// The relocation is checked once: every byte in which the two assemblies differ
// must differ by exactly one (a high byte, one page on); anything else would
// mean an address the move cannot follow, and the code is then not offered
// at any other page.  The start is built with the project's assembler
// (c64/machine/asm6502.h), so its size is known before the plan places
// anything beside it.
#include "c64/program/show_code.h"

#include "c64/machine/asm6502.h"
#include "c64/program/program_code.h"

#include "c64_show.h"

#include <algorithm>

namespace {

constexpr int code_page_offset = c64_show::load_address & 0xff;  // $01: the code starts a byte into a page
constexpr int port = 0x01;                                       // the 6510's memory port
constexpr int port_all_ram_io = 0x35;                            // as show.asm's: RAM under the ROMs
constexpr int cia1_interrupts = 0xdc0d;

bool moves_by_pages()
{
    static const bool ok = [] {
        if (show_code.size() != show_code_moved.size())
            return false;
        for (std::size_t i = 0; i < show_code.size(); ++i)
            if (show_code[i] != show_code_moved[i] && static_cast<std::uint8_t>(show_code[i] + 1) != show_code_moved[i])
                return false;
        return true;
    }();
    return ok;
}

asm_operand at(const std::string& symbol, int offset = 0) { return {symbol, offset}; }

}  // namespace

std::vector<std::uint8_t> show_code_at(int origin)
{
    if ((origin & 0xff) != code_page_offset || origin < 0 || !moves_by_pages())
        return {};
    const int pages = (origin - c64_show::load_address) >> 8;
    std::vector<std::uint8_t> bytes(show_code.begin(), show_code.end());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (show_code[i] != show_code_moved[i])
            bytes[i] = static_cast<std::uint8_t>(bytes[i] + pages);
    return bytes;
}

// start: with CIA 1's interrupts off (the only ones the KERNAL has on; the code's set_up
// turns all off) and the ROMs out, copies move.pages pages from page
// move.from to page move.to, a page at a time from the first (the two never overlap), then
// jumps to the code's start.  Writes its own operands.  Changes A, X, Y.
// Cycles: about 3,600 per page.
bool show_start_code(const start_move& move, int code_origin, std::vector<std::uint8_t>& bytes, std::string& reason)
{
    using enum mnemonic;
    using enum address_mode;
    asm_program c = asm_start(c64_show::load_address, "CODE");
    // The BASIC line is show.asm's own, up to its start.
    asm_bytes(c, std::span(show_code.begin(), show_code.begin() + (c64_show::start - c64_show::load_address)));
    asm_constant(c, "port", port);
    asm_label(c, "boot");
    asm_op(c, lda, immediate, at("", 0x7f), "no interrupt from CIA 1 (the KERNAL's), none pending");
    asm_op(c, sta, absolute, at("", cia1_interrupts));
    asm_op(c, lda, absolute, at("", cia1_interrupts));
    asm_op(c, lda, immediate, at("", port_all_ram_io), "the bitmap's copy may lie under the BASIC ROM");
    asm_op(c, sta, zero_page, at("port"));
    asm_op(c, ldx, immediate, at("", move.pages));
    asm_op(c, beq, relative, at("boot_go"));
    asm_op(c, ldy, immediate, at("", 0));
    asm_label(c, "boot_read");
    asm_op(c, lda, absolute_y, at("", std::max(move.from, 1) << 8));
    asm_label(c, "boot_write");
    asm_op(c, sta, absolute_y, at("", std::max(move.to, 1) << 8));
    asm_op(c, iny);
    asm_op(c, bne, relative, at("boot_read"));
    asm_op(c, inc, absolute, at("boot_read", 2));
    asm_op(c, inc, absolute, at("boot_write", 2));
    asm_op(c, dex);
    asm_op(c, bne, relative, at("boot_read"));
    asm_label(c, "boot_go");
    asm_op(c, jmp, absolute, at("", code_origin + (c64_show::start - c64_show::load_address)));
    return asm_encode(c, bytes, reason);
}

int show_start_end()
{
    static const int end = [] {
        std::vector<std::uint8_t> bytes;
        std::string reason;
        return show_start_code({1, 0x10, 0xe0}, 0x1001, bytes, reason)
                   ? c64_show::load_address + static_cast<int>(bytes.size())
                   : 0x0900;
    }();
    return end;
}
