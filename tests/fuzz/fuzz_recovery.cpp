// Recovery file bytes in: a file that is read back is exactly the file the writer
// makes of what was read (the format has one spelling of every record, so nothing
// damaged or foreign passes for a copy), and one that is refused leaves the record
// untouched with a reason.
//
// A mutated file almost never keeps a matching checksum, so each input that ends in a
// checksum line is also read with the checksum made right: that lets the fuzzer reach
// everything the reader checks before it (numbers, lengths, names, the grid).
#include "core/recovery_file.h"
#include "tests/fuzz/fuzz_input.h"

#include <string_view>
#include <vector>

namespace {

void check_reader(std::span<const std::uint8_t> input)
{
    recovery_record untouched;
    untouched.grid.fill(0x5A);
    untouched.background_filename = "untouched.koa";
    recovery_record record = untouched;
    std::string reason;
    if (parse_recovery(input, record, reason)) {
        const std::vector<std::uint8_t> written = encode_recovery(record);
        fuzz_require(written.size() == input.size() && fuzz_copied(input, 0, written));
    } else {
        // Compared field by field: the grid with a plain loop, see fuzz_copied.
        fuzz_require(fuzz_copied(untouched.grid, 0, record.grid) && !reason.empty() &&
                     record.background_filename == untouched.background_filename &&
                     record.fadedata_filename == untouched.fadedata_filename);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    check_reader(input);

    // "crc32 " and 8 hex digits and a line end, last in the file: put the right digits in.
    // The key is looked for only where it must begin (a search of the whole input would hand
    // every position to the fuzzer's comparison hooks).
    constexpr std::string_view key = "\ncrc32 ";
    constexpr std::size_t tail = key.size() + 9;
    if (size < tail ||
        !fuzz_copied(input, size - tail, {reinterpret_cast<const std::uint8_t*>(key.data()), key.size()}))
        return 0;
    const std::size_t line = size - tail;
    // Kept from input to input: a fresh buffer each time would cost more than the reading.
    static std::vector<std::uint8_t> fixed;
    fixed.assign(input.begin(), input.end());
    std::uint32_t crc = crc32_of(input.first(line + 1));
    for (std::size_t i = 0; i < 8; ++i, crc <<= 4)
        fixed[line + key.size() + i] = static_cast<std::uint8_t>("0123456789abcdef"[crc >> 28]);
    check_reader(fixed);
    return 0;
}
