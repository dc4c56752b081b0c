// Paint program file bytes in: the first byte picks the row of the layout table
// (modulo its length), the rest is the file. A file is accepted exactly when its
// size (a packed one's unpacked size) is one its row lists; then the picture's
// parts are the (unpacked) file's bytes at the row's offsets. A packed row's
// unpacker keeps the load address, never makes more than its limit, and makes
// a file that has no escape byte exactly as it is.
#include "c64/picture/c64_paint_files.h"
#include "tests/fuzz/fuzz_input.h"

#include <vector>

namespace {

FUZZ_PLAIN_LOOP bool has_byte(std::span<const std::uint8_t> bytes, std::uint8_t value)
{
    for (std::size_t i = 2; i < bytes.size(); ++i)
        if (bytes[i] == value)
            return true;
    return false;
}

// What an unpacker promises: the load address kept, never more than its limit, and a file
// without its escape byte made exactly as it is (up to the limit).
void check_unpacked(std::span<const std::uint8_t> file, std::span<const std::uint8_t> made, std::size_t limit,
                    std::uint8_t escape)
{
    fuzz_require(made.size() <= limit);
    fuzz_require(fuzz_copied(made, 0, file.first(std::min<std::size_t>({file.size(), 2, made.size()}))));
    if (!has_byte(file, escape))
        fuzz_require(made.size() == std::min(file.size(), limit) && fuzz_copied(file, 0, made));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const paint_layout& layout = paint_layouts[data[0] % paint_layouts.size()];
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    static std::vector<std::uint8_t> made;
    std::span<const std::uint8_t> unpacked = file;
    const std::size_t largest = *std::max_element(layout.sizes.begin(), layout.sizes.end());
    if (layout.packing != paint_packing::none) {
        const bool koala = layout.packing == paint_packing::koala_rle;
        made = koala ? unpack_koala_rle(file, largest) : unpack_amica_rle(file, largest);
        check_unpacked(file, made, largest, koala ? 0xFE : 0xC2);
        unpacked = made;
    }
    const bool listed = std::find(layout.sizes.begin(), layout.sizes.end(), unpacked.size()) != layout.sizes.end();

    static c64_picture picture;
    picture = c64_picture{};
    std::uint8_t border = 0xA5;
    static std::string reason;
    reason.clear();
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
