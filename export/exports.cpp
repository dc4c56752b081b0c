// One table per output format says how it writes a comment, a label and a
// row of bytes; export_grid only walks the grid.  Labels are checked against
// the words each target would read as something else: ACME and 64tass take a
// label alone on a line, where a mnemonic such as "nop" would silently become
// an instruction, and ca65 reads "a:", "z:" or "f:" as address forms.
#include "export/exports.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

struct format_entry {
    export_format format;
    std::string_view name;
    std::string_view comment;        // starts the first line
    std::string_view comment_end;    // ends it
    std::string_view label_suffix;   // after the label on its own line
    std::string_view row_start;      // before the first value of a row
    std::string_view value_prefix;   // before each value's two hex digits
    std::string_view separator;      // between values
};

constexpr std::array<format_entry, 5> format_table{{
    {export_format::acme, "acme", "; ", "", "", "        !byte ", "$", ","},
    {export_format::tass64, "64tass", "; ", "", "", "        .byte ", "$", ","},
    {export_format::kickass, "kickass", "// ", "", ":", "        .byte ", "$", ","},
    {export_format::ca65, "ca65", "; ", "", ":", "        .byte ", "$", ","},
    {export_format::c, "c", "/* ", " */", "", "    ", "0x", ", "},
}};

const format_entry& entry_of(export_format format)
{
    for (const format_entry& entry : format_table)
        if (entry.format == format)
            return entry;
    return format_table.front();
}

// The 6502's mnemonics (the documented ones, the usual names of the undocumented ones and
// the 65C02's additions), register names and the letters of ca65's address forms ("z:", "f:").
constexpr std::string_view assembler_words[] = {
    "adc", "and", "asl", "bcc", "bcs", "beq", "bit", "bmi", "bne", "bpl", "brk", "bvc", "bvs", "clc",
    "cld", "cli", "clv", "cmp", "cpx", "cpy", "dec", "dex", "dey", "eor", "inc", "inx", "iny", "jmp",
    "jsr", "lda", "ldx", "ldy", "lsr", "nop", "ora", "pha", "php", "pla", "plp", "rol", "ror", "rti",
    "rts", "sbc", "sec", "sed", "sei", "sta", "stx", "sty", "tax", "tay", "tsx", "txa", "txs", "tya",
    "alr", "anc", "ane", "arr", "asr", "axs", "dcm", "dcp", "ins", "isb", "isc", "jam", "kil", "las",
    "lax", "lse", "lxa", "rla", "rra", "sax", "sbx", "sha", "shx", "shy", "slo", "sre", "tas", "xaa",
    "bra", "phx", "phy", "plx", "ply", "stz", "trb", "tsb", "stp", "wai", "a", "x", "y", "z", "f",
};

constexpr std::string_view c_keywords[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum",
    "extern", "float", "for", "goto", "if", "inline", "int", "long", "register", "restrict", "return",
    "short", "signed", "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void",
    "volatile", "while", "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Generic",
    "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local", "alignas", "alignof", "bool",
    "constexpr", "false", "nullptr", "static_assert", "thread_local", "true", "typeof",
};

std::string lowercase(std::string_view text)
{
    std::string result(text);
    for (char& ch : result)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return result;
}

bool is_identifier(std::string_view text)
{
    const auto letter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_'; };
    const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    return !text.empty() && letter(text.front()) &&
           std::all_of(text.begin(), text.end(), [&](char ch) { return letter(ch) || digit(ch); });
}

// The source name as comment text: control characters become '?', and in C "*/" cannot end
// the comment early.
std::string comment_text(std::string_view name, export_format format)
{
    std::string text;
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        text += (byte < 0x20 || byte == 0x7F) ? '?' : ch;
    }
    if (format == export_format::c)
        for (std::size_t at = text.find("*/"); at != std::string::npos; at = text.find("*/", at))
            text.replace(at, 2, "* /");
    return text;
}

}  // namespace

std::optional<export_format> export_format_named(std::string_view name)
{
    for (const format_entry& entry : format_table)
        if (entry.name == name)
            return entry.format;
    return std::nullopt;
}

std::string label_problem(std::string_view label, export_format format)
{
    if (!is_identifier(label))
        return "the label \"" + std::string(label) +
               "\" is not a name (letters, digits and '_', not starting with a digit)";
    if (format == export_format::c) {
        if (std::ranges::find(c_keywords, label) != std::end(c_keywords))
            return "the label \"" + std::string(label) + "\" is a keyword of C";
        return "";
    }
    const std::string lower = lowercase(label);
    if (std::ranges::find(assembler_words, lower) != std::end(assembler_words))
        return "the label \"" + std::string(label) +
               "\" is read by assemblers as a 6502 mnemonic, a register or an address form";
    return "";
}

std::string export_grid(const fade_grid& grid, export_format format, std::string_view label,
                        std::string_view source_name)
{
    static constexpr std::string_view hex_digits = "0123456789abcdef";
    const format_entry& entry = entry_of(format);
    std::string text;
    text.reserve(8000);
    text.append(entry.comment)
        .append("fade grid of ")
        .append(comment_text(source_name, format))
        .append(", made by dusklet-fade: ")
        .append(std::to_string(fade_rows))
        .append(" rows of ")
        .append(std::to_string(fade_columns))
        .append(" cells")
        .append(entry.comment_end)
        .append("\n");
    if (format == export_format::c)
        text.append("const unsigned char ").append(label).append("[").append(std::to_string(fade_cell_count)).append("] = {\n");
    else
        text.append(label).append(entry.label_suffix).append("\n");
    for (int row = 0; row < fade_rows; ++row) {
        text.append(entry.row_start);
        for (int column = 0; column < fade_columns; ++column) {
            const std::uint8_t value = grid[static_cast<std::size_t>(fade_cell_index(column, row))];
            if (column > 0)
                text.append(entry.separator);
            text.append(entry.value_prefix);
            text += hex_digits[value >> 4];
            text += hex_digits[value & 15];
        }
        if (format == export_format::c && row + 1 < fade_rows)
            text += ',';
        text += '\n';
    }
    if (format == export_format::c)
        text.append("};\n");
    return text;
}
