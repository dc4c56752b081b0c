// Paint program file bytes in: the first byte picks the row of the layout table
// (modulo its length), the rest is the file. A file is accepted exactly when its
// size (a packed one's unpacked size) is one its row lists; then the picture's
// parts are the (unpacked) file's bytes at the row's offsets. Both unpackers
// also see every input: they keep the load address, never make more than their
// limit, and make a file that has no escape byte exactly as it is.
#include "c64/picture/c64_paint_files.h"
#include "tests/fuzz/fuzz_input.h"

#include <vector>

namespace {

bool has_byte(std::span<const std::uint8_t> bytes, std::uint8_t value)
{
    for (std::size_t i = 2; i < bytes.size(); ++i)
        if (bytes[i] == value)
            return true;
    return false;
}

void check_unpacker(std::span<const std::uint8_t> file, bool amica)
{
    const std::size_t limit = 12000;
    const std::vector<std::uint8_t> made = amica ? unpack_amica_rle(file, limit) : unpack_koala_rle(file, limit);
    fuzz_require(made.size() <= limit);
    fuzz_require(fuzz_copied(made, 0, file.first(std::min<std::size_t>({file.size(), 2, made.size()}))));
    if (!has_byte(file, amica ? 0xC2 : 0xFE) && file.size() <= limit)
        fuzz_require(made.size() == file.size() && fuzz_copied(made, 0, file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const paint_layout& layout = paint_layouts[data[0] % paint_layouts.size()];
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    check_unpacker(file, false);
    check_unpacker(file, true);

    std::vector<std::uint8_t> unpacked(file.begin(), file.end());
    const std::size_t largest = *std::max_element(layout.sizes.begin(), layout.sizes.end());
    if (layout.packing == paint_packing::koala_rle)
        unpacked = unpack_koala_rle(file, largest);
    else if (layout.packing == paint_packing::amica_rle)
        unpacked = unpack_amica_rle(file, largest);
    const bool listed = std::find(layout.sizes.begin(), layout.sizes.end(), unpacked.size()) != layout.sizes.end();

    static c64_picture picture;
    picture = c64_picture{};
    std::uint8_t border = 0xA5;
    std::string reason;
    fuzz_progress_pieces = 0;
    const bool accepted = parse_paint_file(layout, file, picture, border, reason, count_progress_piece);
    fuzz_require(accepted == (listed && !unpacked.empty()));
    if (!accepted) {
        fuzz_require(fuzz_progress_pieces == 0 && !reason.empty());
        return 0;
    }
    fuzz_require(reason.empty() && fuzz_progress_pieces > 0);
    fuzz_require(fuzz_copied(unpacked, layout.bitmap, picture.bitmap) &&
                 fuzz_copied(unpacked, layout.screen, picture.screen));
    if (layout.colour != no_part)
        fuzz_require(fuzz_copied(unpacked, layout.colour, picture.colram));
    fuzz_require(picture.background == (layout.background == no_part ? 0 : unpacked[layout.background]));
    fuzz_require(border == (layout.border == no_part ? 0 : unpacked[layout.border] & 15));
    return 0;
}
