// The project's one NMOS 6502 (the 6510 of the C64): every documented opcode
// with the NMOS decimal mode, and the undocumented opcodes that behave the
// same on every chip (c64/machine/cpu6502_execute.h runs them), each as the
// one opcode table (c64/machine/opcodes.h) gives it.  The opcodes whose
// results depend on the chip, its temperature or the bus (ANE, LAX #imm, SHA,
// SHX, SHY, TAS) and the twelve that jam the chip are refused: a program
// that uses them cannot be stated or measured.  LAX #imm with the operand 0
// is the exception its users may take (cpu_lax_zero): A = X = 0 on every
// chip, whatever its magic constant.
//
// The core is a template over the bus, so that each user keeps its memory in
// its own record and the compiler inlines every access: cpu_call below on
// plain RAM (the cycle statements of the fade player), the tune measurement
// (c64/tune/tune_footprint.h) and the test model of a whole C64.
#pragma once

#include "c64/machine/opcodes.h"

#include <array>
#include <cstdint>
#include <string>

// Bits of the status register.
inline constexpr std::uint8_t flag_c = 0x01;
inline constexpr std::uint8_t flag_z = 0x02;
inline constexpr std::uint8_t flag_i = 0x04;
inline constexpr std::uint8_t flag_d = 0x08;
inline constexpr std::uint8_t flag_b = 0x10;  // only in a copy on the stack
inline constexpr std::uint8_t flag_u = 0x20;  // always set
inline constexpr std::uint8_t flag_v = 0x40;
inline constexpr std::uint8_t flag_n = 0x80;

struct cpu_registers {
    std::uint16_t pc = 0;
    std::uint8_t a = 0;
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t s = 0xff;
    std::uint8_t p = flag_u | flag_i;  // B never set here
};

// The kind of an opcode.
opcode_kind cpu_opcode_kind(std::uint8_t opcode);

// The opcode's mnemonic as "No More Secrets" (NMOS 6510 Unintended Opcodes) names the
// undocumented ones: "lda", "sbx", "jam".
const char* cpu_opcode_name(std::uint8_t opcode);

using c64_memory = std::array<std::uint8_t, 0x10000>;

// Calls the subroutine at address as a JSR does (registers.pc and registers.s are set here)
// and runs it up to its RTS, in plain RAM without interrupts. cycles gets the cycles of the
// JSR, the subroutine and its RTS. False with a reason at a refused opcode or after ten million
// cycles.
[[nodiscard]] bool cpu_call(c64_memory& memory, int address, cpu_registers& registers, long& cycles,
                            std::string& reason);
