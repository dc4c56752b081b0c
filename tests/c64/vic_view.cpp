#include "tests/c64/vic_view.h"

namespace {

constexpr std::size_t record_size = 4 + 0x30 + 0x10 + 1000 + vic_bank_size;

// True when the VIC-II of bank sees the character ROM at bank offset [offset, offset + size).
bool under_character_rom(int bank, int offset, int size)
{
    return (bank == 0 || bank == 2) && offset < 0x2000 && offset + size > 0x1000;
}

}  // namespace

bool parse_vic_records(std::string_view output, std::vector<vic_record>& records, std::string& reason)
{
    records.clear();
    if (output.size() % record_size != 0) {
        reason = "the output has " + std::to_string(output.size()) + " bytes, not a whole number of records";
        return false;
    }
    for (std::size_t at = 0; at < output.size(); at += record_size) {
        const std::string_view bytes = output.substr(at, record_size);
        if (bytes.substr(0, 3) != "VIC") {
            reason = "record " + std::to_string(records.size()) + " does not start with VIC";
            return false;
        }
        vic_record record;
        record.carry = static_cast<std::uint8_t>(bytes[3]);
        std::size_t from = 4;
        auto take = [&](std::span<std::uint8_t> to) {
            for (std::uint8_t& b : to)
                b = static_cast<std::uint8_t>(bytes[from++]);
        };
        take(record.vic);
        take(record.cia2);
        take(record.colour_memory);
        record.bank.resize(vic_bank_size);
        take(record.bank);
        records.push_back(std::move(record));
    }
    return true;
}

bool vic_colours(const vic_record& record, std::span<std::uint8_t, c64_pixel_count> colours, std::string& reason)
{
    const int d011 = record.vic[0x11];
    const int d016 = record.vic[0x16];
    const int d018 = record.vic[0x18];
    const int bank = 3 - (record.cia2[0] & 3);
    const bool multicolour = (d016 & 0x10) != 0;
    std::string problem;
    if ((d011 & 0x10) == 0)
        problem = "the display is off ($d011 bit 4)";
    else if ((d011 & 0x60) != 0x20)
        problem = "not a standard bitmap mode ($d011 = " + std::to_string(d011) + ")";
    else if ((d011 & 0x0f) != 0x0b || (d016 & 0x0f) != 0x08)
        problem = "not 25 rows and 40 columns without scrolling";
    else if (record.vic[0x15] != 0)
        problem = "sprites are on";
    if (!problem.empty()) {
        reason = problem;
        return false;
    }
    const int screen = (d018 >> 4) * 0x400;
    const int bitmap = (d018 & 0x08) ? 0x2000 : 0;
    if (under_character_rom(bank, screen, 0x400) || under_character_rom(bank, bitmap, 0x2000)) {
        reason = "the VIC-II would read the character ROM";
        return false;
    }
    const int background = record.vic[0x21] & 15;
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 40; ++column) {
            const int cell = 40 * row + column;
            const int screen_byte = record.bank[static_cast<std::size_t>(screen + cell)];
            const int colour_byte = record.colour_memory[static_cast<std::size_t>(cell)] & 15;
            for (int line = 0; line < 8; ++line) {
                const int pattern = record.bank[static_cast<std::size_t>(bitmap + 8 * cell + line)];
                std::uint8_t* out = &colours[static_cast<std::size_t>((8 * row + line) * c64_width + 8 * column)];
                for (int x = 0; x < 8; ++x) {
                    int colour;
                    if (multicolour) {
                        const int pair = (pattern >> (6 - 2 * (x / 2))) & 3;
                        colour = pair == 0   ? background
                                 : pair == 1 ? screen_byte >> 4
                                 : pair == 2 ? screen_byte & 15
                                             : colour_byte;
                    } else {
                        colour = (pattern >> (7 - x)) & 1 ? screen_byte >> 4 : screen_byte & 15;
                    }
                    out[x] = static_cast<std::uint8_t>(colour);
                }
            }
        }
    return true;
}
