// 6502 code as plain records, from which both the bytes and the source text
// for an assembler come.  A program is a list of items (labels, instructions,
// data, fills, comments) laid out as they are added: every addressing mode is
// chosen by the code that adds an instruction, never guessed, so the address
// of every item is known at once and alignment decisions can be made while
// building.  asm_encode turns the items into bytes with the opcodes the
// fade code uses, found in the 6502's one opcode table (opcodes.h);
// asm_source writes them for 64tass, ACME, Kick Assembler or ca65 through
// one table of the dialects' differences.  The text is written so
// that each assembler picks the same modes: zero-page operands are constants
// defined before their first use, every other operand is $0100 or above.
#pragma once

#include "c64/machine/opcodes.h"
#include "export/exports.h"

#include <cstdint>
#include <unordered_map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The opcodes the fade code uses, all documented, as the opcode table gives them.
std::span<const opcode_entry> opcode_table();

// The entry of a mnemonic in a mode; nullptr when the fade code's opcodes have none.
const opcode_entry* find_opcode(mnemonic op, address_mode mode);

// The entry of an opcode byte; nullptr for an opcode outside the fade code's.
const opcode_entry* find_opcode(std::uint8_t code);

// The size in bytes of an instruction in a mode.
int instruction_size(address_mode mode);

// A symbol plus an offset, or a plain number when symbol is empty.
struct asm_operand {
    std::string symbol;
    int offset = 0;
};

enum class asm_item_kind : std::uint8_t { comment, constant, label, instruction, bytes, fill, check };

struct asm_item {
    asm_item_kind kind = asm_item_kind::comment;
    int address = 0;   // where the item starts
    std::string text;  // comment text (empty: a blank line), constant or label name, instruction comment
    mnemonic op = mnemonic::rts;
    address_mode mode = address_mode::implied;
    asm_operand operand;
    std::vector<std::uint8_t> bytes;  // data
    int value = 0;                    // a constant's value, a fill's length
};

struct asm_program {
    int origin = 0;
    int pc = 0;               // the address of the next item
    std::string segment;      // the ca65 segment the code goes in
    std::vector<asm_item> items;
    std::unordered_map<std::string, int> symbols;  // labels and constants
    std::string error;        // the first mistake made while building: a name defined twice
};

// An empty program at origin; segment names its ca65 segment.
asm_program asm_start(int origin, std::string_view segment);

void asm_comment(asm_program& program, std::string_view text);
void asm_constant(asm_program& program, std::string_view name, int value);
void asm_label(asm_program& program, std::string_view name);
void asm_op(asm_program& program, mnemonic op, address_mode mode = address_mode::implied, asm_operand operand = {},
            std::string_view comment = "");
void asm_bytes(asm_program& program, std::span<const std::uint8_t> bytes);
void asm_fill(asm_program& program, int count);
// A check in the source that the assembler is at the address the layout gives here.
void asm_check(asm_program& program);

// The value of an operand; false when its symbol is not defined.
[[nodiscard]] bool asm_value(const asm_program& program, const asm_operand& operand, int& value);

// The bytes from origin to pc. False with a reason for an undefined symbol, a missing opcode,
// a branch out of reach, a zero-page operand that is not a constant below $0100 defined
// before its use, or another operand below $0100.
[[nodiscard]] bool asm_encode(const asm_program& program, std::vector<std::uint8_t>& bytes, std::string& reason);

// The source text for an assembler (any export format but c).
std::string asm_source(const asm_program& program, export_format dialect);

// The dialect's line comment start: "; " or "// ".
std::string_view asm_comment_start(export_format dialect);
