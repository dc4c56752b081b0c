// The self-extracting program: the head of unpack.asm with its parameters
// filled in, then the crunched stream.  The stream is moved up so that it
// ends data_end = the program's end + the decrunch margin (or stays where it
// loads if that is higher): then the output, written forwards from $0801,
// never reaches a byte still to be read (decrunch.h).  The move copies pairs
// of whole pages from the top down, the two side by side and each from its
// byte 0 and then from its top: that never overwrites a byte still to be
// copied when the data moves by whole pages (or so far that nothing
// overlaps), so a shorter move is rounded up to whole pages.  It writes up to
// 255 bytes above data_end and, for an odd number of pages, a page below the
// data (never below where it loads); all of that stays below the decruncher
// at $de00.
#include "c64/crunch/crunched_program.h"

#include "c64/crunch/crunch.h"
#include "c64/crunch/decrunch.h"
#include "c64/crunch/unpack_code.h"
#include "core/number_text.h"

#include "c64_unpack.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int io_start = 0xd000;

void put_word(std::vector<std::uint8_t>& prg, int address, int value)
{
    const std::size_t at = static_cast<std::size_t>(address - crunch_load_address + 2);
    prg[at] = static_cast<std::uint8_t>(value & 0xff);
    prg[at + 1] = static_cast<std::uint8_t>(value >> 8 & 0xff);
}

// Where a label of a resident part lies in the file.
int file_address(int label, int part_at, int image)
{
    return image + (label - part_at);
}

}  // namespace

bool crunch_program(std::span<const std::uint8_t> prg, crunched_program& result, std::string& reason)
{
    if (prg.size() < 2 || (prg[0] | prg[1] << 8) != crunch_load_address) {
        reason = "only a program that loads at $0801 can be crunched";
        return false;
    }
    const std::span<const std::uint8_t> body = prg.subspan(2);
    const int end = crunch_load_address + static_cast<int>(body.size());
    if (end > io_start) {
        reason = "the program reaches the I/O area at $d000";
        return false;
    }
    const std::vector<std::uint8_t> data = crunch(body);
    decrunch_result check;
    if (!decrunch(data, body.size(), check, reason) || !std::equal(check.bytes.begin(), check.bytes.end(), body.begin(),
                                                                    body.end())) {
        reason = "the cruncher failed its own check: " + reason;
        return false;
    }
    const int size = static_cast<int>(data.size());
    const int loaded_at = crunch_load_address + static_cast<int>(unpack_code.size());
    const int pages = (size + 255) / 256;
    int data_end = std::max(crunch_load_address + size + check.margin, loaded_at + size);
    const int distance = data_end - (loaded_at + size);
    if (distance < 256 * (pages + 1))  // the move may overwrite its own source: whole pages up
        data_end = loaded_at + size + (distance + 255) / 256 * 256;
    const int data_start = data_end - size;
    if (data_start + 256 * pages > c64_unpack::decruncher_at || loaded_at + size > io_start) {
        reason = "the crunched program has no room below $df00";
        return false;
    }
    result = {};
    result.prg = {static_cast<std::uint8_t>(crunch_load_address & 0xff), static_cast<std::uint8_t>(crunch_load_address >> 8)};
    result.prg.insert(result.prg.end(), unpack_code.begin(), unpack_code.end());
    result.prg.insert(result.prg.end(), data.begin(), data.end());
    const int top_from = loaded_at + 256 * (pages - 1);
    const int top_to = data_start + 256 * (pages - 1);
    put_word(result.prg, c64_unpack::move_from, top_from);
    put_word(result.prg, c64_unpack::move_from_2, top_from - 256);
    put_word(result.prg, c64_unpack::move_to, top_to);
    put_word(result.prg, c64_unpack::move_to_2, top_to - 256);
    result.prg[static_cast<std::size_t>(c64_unpack::param_move_pairs - crunch_load_address + 2)] =
        static_cast<std::uint8_t>((pages + 1) / 2);  // an odd count: one more page below the data
    const int image = c64_unpack::decruncher_image;
    const auto put_image_byte = [&](int label, int value) {
        const int address = file_address(label, c64_unpack::decruncher_at, image);
        result.prg[static_cast<std::size_t>(address - crunch_load_address + 2)] = static_cast<std::uint8_t>(value);
    };
    put_image_byte(c64_unpack::param_data_low, data_start & 0xff);
    put_image_byte(c64_unpack::param_data_high, data_start >> 8);
    put_word(result.prg, file_address(c64_unpack::param_entry, c64_unpack::exit_at, c64_unpack::exit_image), crunch_entry);
    const auto put_byte = [&](int label, int value) {
        const int address = file_address(label, c64_unpack::exit_at, c64_unpack::exit_image);
        result.prg[static_cast<std::size_t>(address - crunch_load_address + 2)] = static_cast<std::uint8_t>(value);
    };
    put_byte(c64_unpack::param_end_low, end & 0xff);
    put_byte(c64_unpack::param_end_high, end >> 8);
    result.data_size = size;
    result.data_start = data_start;
    result.data_end = data_end;
    return true;
}

std::string crunch_sizes_text(std::size_t before, std::size_t after)
{
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.1f%%", before == 0 ? 0.0 : 100.0 * static_cast<double>(after) /
                                                                       static_cast<double>(before));
    return "crunched: " + with_commas(static_cast<long>(before)) + " -> " + with_commas(static_cast<long>(after)) + " bytes (" + ratio + ")";
}
