#include "core/recovery_file.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view magic_line = "dusklet recovery copy\n";

constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

void append_block(std::string& out, std::string_view label, std::string_view content)
{
    out += label;
    out += ' ';
    out += std::to_string(content.size());
    out += '\n';
    out += content;
    out += "\n";
}

std::string hex8(std::uint32_t value)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = digits[value & 15];
    return text;
}

// Reads the file front to back; every step either takes exactly what it expects or fails.
struct reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    std::string_view rest() const
    {
        return {reinterpret_cast<const char*>(bytes.data()) + at, bytes.size() - at};
    }

    bool take(std::string_view expected)
    {
        if (!rest().starts_with(expected))
            return false;
        at += expected.size();
        return true;
    }

    // Decimal digits up to the line end; no sign, no leading zeros, no other characters.
    bool take_number_line(std::size_t& value)
    {
        const std::string_view text = rest();
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos || end == 0 || end > 9 || (text[0] == '0' && end > 1))
            return false;
        const auto [last, error] = std::from_chars(text.data(), text.data() + end, value);
        if (error != std::errc{} || last != text.data() + end)
            return false;
        at += end + 1;
        return true;
    }

    bool take_block(std::string_view label, std::size_t limit, std::string_view& content, std::string& reason)
    {
        std::size_t size = 0;
        if (!take(std::string(label) + " ") || !take_number_line(size)) {
            reason = "its " + std::string(label) + " line is missing or damaged";
            return false;
        }
        if (size > limit) {
            reason = "its " + std::string(label) + " entry is too long";
            return false;
        }
        if (rest().size() < size + 1) {
            reason = "it is cut short";
            return false;
        }
        content = rest().substr(0, size);
        at += size;
        if (!take("\n")) {
            reason = "its " + std::string(label) + " entry does not end its line";
            return false;
        }
        return true;
    }
};

}  // namespace

std::uint32_t crc32_of(std::span<const std::uint8_t> bytes)
{
    // Over plain pointers: under the fuzz build's sanitizers the span's and the array's
    // accessors are calls, byte by byte.
    const std::uint8_t* const in = bytes.data();
    const std::uint32_t* const table = crc_table.data();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        crc = table[(crc ^ in[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> encode_recovery(const recovery_record& record)
{
    auto cut = [](const std::string& name) { return std::string_view(name).substr(0, recovery_name_limit); };
    // Built as text: g++ 12 at -O3 warns falsely on byte-vector inserts of string views.
    std::string out(magic_line);
    out += "version ";
    out += std::to_string(recovery_format_version);
    out += '\n';
    append_block(out, "background", cut(record.background_filename));
    append_block(out, "fadedata", cut(record.fadedata_filename));
    append_block(out, "grid",
                 std::string_view(reinterpret_cast<const char*>(record.grid.data()), record.grid.size()));
    const std::uint32_t crc = crc32_of(std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
    out += "crc32 ";
    out += hex8(crc);
    out += '\n';
    return std::vector<std::uint8_t>(out.begin(), out.end());
}

bool parse_recovery(std::span<const std::uint8_t> bytes, recovery_record& record, std::string& reason)
{
    reader in{bytes};
    if (!in.take(magic_line)) {
        reason = "it is not a recovery copy of this program";
        return false;
    }
    std::size_t version = 0;
    if (!in.take("version ") || !in.take_number_line(version)) {
        reason = "its version line is missing or damaged";
        return false;
    }
    if (version != static_cast<std::size_t>(recovery_format_version)) {
        reason = "it has version " + std::to_string(version) + ", this program reads version " +
                 std::to_string(recovery_format_version);
        return false;
    }
    std::string_view background;
    std::string_view fadedata;
    std::string_view grid;
    if (!in.take_block("background", recovery_name_limit, background, reason) ||
        !in.take_block("fadedata", recovery_name_limit, fadedata, reason) ||
        !in.take_block("grid", fade_cell_count, grid, reason))
        return false;
    if (grid.size() != static_cast<std::size_t>(fade_cell_count)) {
        reason = "its grid holds " + std::to_string(grid.size()) + " bytes, not 1000";
        return false;
    }
    if (background.find('\0') != std::string_view::npos || fadedata.find('\0') != std::string_view::npos) {
        reason = "a file name in it holds a NUL byte";
        return false;
    }
    const std::uint32_t expected = crc32_of(bytes.first(in.at));
    const std::string checksum_line = hex8(expected) + "\n";
    if (!in.take("crc32 ")) {
        reason = "its checksum line is missing or damaged";
        return false;
    }
    if (!in.rest().starts_with(checksum_line)) {
        reason = "its checksum does not match";
        return false;
    }
    if (in.rest().size() != checksum_line.size()) {
        reason = "it has bytes after its end";
        return false;
    }
    record.background_filename = background;
    record.fadedata_filename = fadedata;
    std::copy(grid.begin(), grid.end(), record.grid.begin());
    return true;
}
