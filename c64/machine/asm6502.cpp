#include "c64/machine/asm6502.h"

#include <array>
#include <cstdlib>
#include <set>

namespace {

using enum mnemonic;
using enum address_mode;

// The opcodes the fade code uses, by mnemonic and mode; their bytes and cycles come from the
// opcode table.
struct instruction_form {
    mnemonic op;
    address_mode mode;
};

constexpr std::array<instruction_form, 45> fade_code_forms{{
    {lda, immediate}, {lda, zero_page}, {lda, absolute}, {lda, absolute_x}, {lda, absolute_y},
    {ldx, immediate}, {ldx, zero_page}, {ldx, absolute}, {ldx, absolute_y}, {ldy, immediate},
    {ldy, zero_page}, {ldy, absolute}, {ldy, absolute_x}, {sta, zero_page}, {sta, absolute},
    {sta, absolute_x}, {sta, absolute_y}, {stx, zero_page}, {stx, absolute}, {sty, absolute},
    {cmp, immediate}, {cmp, zero_page}, {cmp, absolute}, {cpy, absolute}, {sbc, absolute},
    {bit, absolute}, {inc, zero_page}, {inc, absolute}, {dec, zero_page}, {inx, implied},
    {dex, implied}, {iny, implied}, {tax, implied}, {txa, implied}, {clc, implied},
    {sec, implied}, {rts, implied}, {jmp, absolute}, {beq, relative}, {bne, relative},
    {bcc, relative}, {bcs, relative}, {bmi, relative}, {ora, absolute_x}, {and_, immediate},
}};

// The documented opcode of a form; a jam entry when there is none.
constexpr opcode_entry documented_opcode(instruction_form form)
{
    for (const opcode_entry& entry : opcodes_6502)
        if (entry.kind == opcode_kind::documented && entry.op == form.op && entry.mode == form.mode)
            return entry;
    return {};
}

constexpr std::array<opcode_entry, fade_code_forms.size()> fade_code_opcodes = [] {
    std::array<opcode_entry, fade_code_forms.size()> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = documented_opcode(fade_code_forms[i]);
    return entries;
}();

constexpr bool all_found()
{
    for (const opcode_entry& entry : fade_code_opcodes)
        if (entry.kind != opcode_kind::documented)
            return false;
    return true;
}
static_assert(all_found(), "every form of the fade code is a documented opcode");

// How each assembler spells what differs.  In the templates {a} stands for an address, {n} for
// a count, {s} for the segment name and {m} for a message.
struct dialect_entry {
    export_format format;
    std::string_view comment;          // starts a comment to the end of the line
    std::string_view label_suffix;     // after a label alone on its line
    std::string_view constant_prefix;  // before "name = value"
    std::string_view cpu;              // the first line: the instruction set
    std::string_view origin;           // where the code goes
    std::string_view bytes;            // before a list of bytes
    std::string_view fill;             // count zero bytes
    std::string_view check;            // stop assembling unless the address is {a}
};

constexpr std::array<dialect_entry, 4> dialects{{
    {export_format::tass64, "; ", "", "", ".cpu \"6502\"", "* = {a}", ".byte ", ".fill {n}, 0",
     ".cerror * != {a}, \"{m}\""},
    {export_format::acme, "; ", "", "", "!cpu 6502", "* = {a}", "!byte ", "!fill {n}, 0",
     "!if * != {a} { !error \"{m}\" }"},
    {export_format::kickass, "// ", ":", ".label ", ".cpu _6502NoIllegals", "* = {a} \"{s}\"", ".byte ",
     ".fill {n}, 0", ".errorif * != {a}, \"{m}\""},
    {export_format::ca65, "; ", ":", "", ".setcpu \"6502\"", ".segment \"{s}\"", ".byte ", ".res {n}, 0",
     ".assert * = {a}, error, \"{m}\""},
}};

const dialect_entry& dialect_of(export_format format)
{
    for (const dialect_entry& entry : dialects)
        if (entry.format == format)
            return entry;
    return dialects.front();
}

std::string hex(int value, int digits)
{
    static constexpr std::string_view hex_digits = "0123456789abcdef";
    std::string text = "$";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += hex_digits[static_cast<std::size_t>((value >> shift) & 15)];
    return text;
}

std::string number(int value) { return value < 0x100 ? hex(value, 2) : hex(value, 4); }

std::string replace_all(std::string text, std::string_view key, std::string_view value)
{
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

std::string operand_text(const asm_operand& operand)
{
    if (operand.symbol.empty())
        return number(operand.offset);
    if (operand.offset == 0)
        return operand.symbol;
    return operand.symbol + (operand.offset > 0 ? "+" : "-") + std::to_string(std::abs(operand.offset));
}

std::string instruction_text(const asm_item& item)
{
    std::string text = "        ";
    text += mnemonic_name(item.op);
    if (instruction_size(item.mode) == 1)  // a shift without an operand: every dialect reads it as of A
        return text;
    const std::string operand = operand_text(item.operand);
    switch (item.mode) {
    case implied:
    case accumulator:
        break;
    case immediate:
        text += " #" + operand;
        break;
    case zero_page:
    case absolute:
    case relative:
        text += ' ' + operand;
        break;
    case zero_page_x:
    case absolute_x:
        text += ' ' + operand + ",x";
        break;
    case zero_page_y:
    case absolute_y:
        text += ' ' + operand + ",y";
        break;
    case indirect_x:
        text += " (" + operand + ",x)";
        break;
    case indirect_y:
        text += " (" + operand + "),y";
        break;
    case indirect:
        text += " (" + operand + ")";
        break;
    }
    return text;
}

void define(asm_program& program, std::string_view name, int value)
{
    if (!program.symbols.emplace(std::string(name), value).second && program.error.empty())
        program.error = "the symbol " + std::string(name) + " is defined twice";
}

// A new item of kind at the program's address.
asm_item& add(asm_program& program, asm_item_kind kind)
{
    asm_item& item = program.items.emplace_back();
    item.kind = kind;
    item.address = program.pc;
    return item;
}

}  // namespace

std::span<const opcode_entry> opcode_table() { return fade_code_opcodes; }

const opcode_entry* find_opcode(mnemonic op, address_mode mode)
{
    for (const opcode_entry& entry : fade_code_opcodes)
        if (entry.op == op && entry.mode == mode)
            return &entry;
    return nullptr;
}

const opcode_entry* find_opcode(std::uint8_t code)
{
    for (const opcode_entry& entry : fade_code_opcodes)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

int instruction_size(address_mode mode)
{
    switch (mode) {
    case implied:
    case accumulator:
        return 1;
    case immediate:
    case zero_page:
    case zero_page_x:
    case zero_page_y:
    case indirect_x:
    case indirect_y:
    case relative:
        return 2;
    case absolute:
    case absolute_x:
    case absolute_y:
    case indirect:
        return 3;
    }
    return 1;
}

asm_program asm_start(int origin, std::string_view segment)
{
    asm_program program;
    program.origin = origin;
    program.pc = origin;
    program.segment = segment;
    program.items.reserve(4096);  // a whole fade player, without moving its items as it grows
    return program;
}

void asm_comment(asm_program& program, std::string_view text)
{
    add(program, asm_item_kind::comment).text = text;
}

void asm_constant(asm_program& program, std::string_view name, int value)
{
    define(program, name, value);
    asm_item& item = add(program, asm_item_kind::constant);
    item.text = name;
    item.value = value;
}

void asm_label(asm_program& program, std::string_view name)
{
    define(program, name, program.pc);
    add(program, asm_item_kind::label).text = name;
}

void asm_op(asm_program& program, mnemonic op, address_mode mode, asm_operand operand, std::string_view comment)
{
    asm_item& item = add(program, asm_item_kind::instruction);
    item.text = comment;
    item.op = op;
    item.mode = mode;
    item.operand = std::move(operand);
    program.pc += instruction_size(mode);
}

void asm_bytes(asm_program& program, std::span<const std::uint8_t> bytes)
{
    add(program, asm_item_kind::bytes).bytes.assign(bytes.begin(), bytes.end());
    program.pc += static_cast<int>(bytes.size());
}

void asm_fill(asm_program& program, int count)
{
    if (count <= 0)
        return;
    add(program, asm_item_kind::fill).value = count;
    program.pc += count;
}

void asm_check(asm_program& program) { add(program, asm_item_kind::check); }

bool asm_value(const asm_program& program, const asm_operand& operand, int& value)
{
    if (operand.symbol.empty()) {
        value = operand.offset;
        return true;
    }
    const auto found = program.symbols.find(operand.symbol);
    if (found == program.symbols.end())
        return false;
    value = found->second + operand.offset;
    return true;
}

bool asm_encode(const asm_program& program, std::vector<std::uint8_t>& bytes, std::string& reason)
{
    bytes.clear();
    if (!program.error.empty()) {
        reason = program.error;
        return false;
    }
    std::set<std::string, std::less<>> constants_so_far;
    for (const asm_item& item : program.items) {
        if (item.address != program.origin + static_cast<int>(bytes.size())) {
            reason = "an item at " + hex(item.address, 4) + " is out of place";
            return false;
        }
        switch (item.kind) {
        case asm_item_kind::comment:
        case asm_item_kind::label:
        case asm_item_kind::check:
            break;
        case asm_item_kind::constant:
            constants_so_far.insert(item.text);
            break;
        case asm_item_kind::bytes:
            bytes.insert(bytes.end(), item.bytes.begin(), item.bytes.end());
            break;
        case asm_item_kind::fill:
            bytes.insert(bytes.end(), static_cast<std::size_t>(item.value), 0);
            break;
        case asm_item_kind::instruction: {
            const auto where = [&item] { return instruction_text(item) + " at " + hex(item.address, 4); };
            const opcode_entry* entry = find_opcode(item.op, item.mode);
            if (!entry) {
                reason = "no opcode for" + where();
                return false;
            }
            int value = 0;
            if (instruction_size(item.mode) > 1 && !asm_value(program, item.operand, value)) {
                reason = "undefined symbol in" + where();
                return false;
            }
            bytes.push_back(entry->code);
            switch (item.mode) {
            case implied:
            case accumulator:
                break;
            case immediate:
            case zero_page:
            case zero_page_x:
            case zero_page_y:
            case indirect_x:
            case indirect_y:
                if (value < 0 || value > 0xff ||
                    (item.mode != immediate && !item.operand.symbol.empty() &&
                     !constants_so_far.contains(item.operand.symbol))) {
                    reason = "not a byte known before its use in" + where();
                    return false;
                }
                bytes.push_back(static_cast<std::uint8_t>(value));
                break;
            case relative: {
                const int distance = value - (item.address + 2);
                if (distance < -128 || distance > 127) {
                    reason = "branch out of reach in" + where();
                    return false;
                }
                bytes.push_back(static_cast<std::uint8_t>(distance & 0xff));
                break;
            }
            case absolute:
            case absolute_x:
            case absolute_y:
            case indirect:
                if (value < 0x100 || value > 0xffff) {
                    reason = "not an address from $0100 to $ffff in" + where();
                    return false;
                }
                bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
                bytes.push_back(static_cast<std::uint8_t>(value >> 8));
                break;
            }
            break;
        }
        }
    }
    if (program.origin + static_cast<int>(bytes.size()) != program.pc) {
        reason = "the program does not end where its layout does";
        return false;
    }
    return true;
}

std::string_view asm_comment_start(export_format dialect) { return dialect_of(dialect).comment; }

std::string asm_source(const asm_program& program, export_format dialect)
{
    const dialect_entry& entry = dialect_of(dialect);
    const std::string comment(entry.comment);
    std::string text;
    text.reserve(64 * program.items.size());
    bool origin_written = false;
    for (const asm_item& item : program.items) {
        // Constants and comments come before the code; the origin before the first byte or label.
        if (!origin_written && item.kind != asm_item_kind::comment && item.kind != asm_item_kind::constant) {
            text.append(entry.cpu).append("\n");
            text += replace_all(replace_all(std::string(entry.origin), "{a}", hex(program.origin, 4)), "{s}",
                                program.segment);
            text += "\n";
            origin_written = true;
        }
        switch (item.kind) {
        case asm_item_kind::comment:
            text += item.text.empty() ? "" : comment + item.text;
            break;
        case asm_item_kind::constant:
            text.append(entry.constant_prefix).append(item.text).append(" = ").append(number(item.value));
            break;
        case asm_item_kind::label:
            text.append(item.text).append(entry.label_suffix);
            break;
        case asm_item_kind::instruction: {
            text += instruction_text(item);
            if (!item.text.empty()) {
                const std::size_t line_start = text.rfind('\n') + 1;
                const std::size_t column = text.size() - line_start;
                text.append(column < 40 ? 40 - column : 1, ' ').append(comment).append(item.text);
            }
            break;
        }
        case asm_item_kind::bytes:
            for (std::size_t at = 0; at < item.bytes.size(); at += 16) {
                text.append("        ").append(entry.bytes);
                for (std::size_t i = at; i < item.bytes.size() && i < at + 16; ++i)
                    text.append(i > at ? "," : "").append(hex(item.bytes[i], 2));
                if (at + 16 < item.bytes.size())
                    text += "\n";
            }
            break;
        case asm_item_kind::fill:
            text += "        " + replace_all(std::string(entry.fill), "{n}", std::to_string(item.value));
            break;
        case asm_item_kind::check: {
            const std::string address = hex(item.address, 4);
            text += "        " + replace_all(replace_all(std::string(entry.check), "{a}", address), "{m}",
                                             "assemble this code at the address it was made for (" + address + ")");
            break;
        }
        }
        text += "\n";
    }
    return text;
}
