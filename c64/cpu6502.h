// A small 6502 for the opcodes of asm6502's table, counting cycles as the
// documented timing gives them: an indexed read one more when it crosses a
// page, a taken branch one more and one more again when its target lies in
// another page than the instruction after it.  It runs the fade code the
// tool writes, so that the tool can state the cycles of that code for the
// coder's own picture and grid; the tests compare its counts with sim65's.
// Memory is plain RAM, as in sim65; there are no interrupts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

using c64_memory = std::array<std::uint8_t, 0x10000>;

struct cpu_registers {
    std::uint8_t a = 0, x = 0, y = 0;
    bool carry = false, zero = false, negative = false;
};

// Calls the subroutine at address as a JSR does and runs it up to its RTS, in memory. cycles
// gets the cycles of the JSR, the subroutine and its RTS. False with a reason at an opcode
// outside the table (a JSR inside among them) or after a million instructions.
[[nodiscard]] bool cpu_call(c64_memory& memory, int address, cpu_registers& registers, long& cycles,
                            std::string& reason);
