#include "c64/picture/c64_paint_files.h"

#include <algorithm>
#include <cctype>

namespace {

void report(progress_sink progress, std::string_view piece)
{
    if (progress != nullptr)
        progress(piece);
}

std::size_t largest_size(const paint_layout& layout)
{
    return *std::max_element(layout.sizes.begin(), layout.sizes.end());
}

bool size_listed(const paint_layout& layout, std::size_t size)
{
    return size != 0 && std::find(layout.sizes.begin(), layout.sizes.end(), size) != layout.sizes.end();
}

// "9218", "9026 or 9218", "9026, 9218 or 9346".
std::string listed_sizes(const paint_layout& layout)
{
    std::vector<std::string> sizes;
    for (const std::uint16_t size : layout.sizes)
        if (size != 0)
            sizes.push_back(std::to_string(size));
    std::string text = sizes.front();
    for (std::size_t i = 1; i < sizes.size(); ++i)
        text += (i + 1 == sizes.size() ? " or " : ", ") + sizes[i];
    return text;
}

std::string wrong_size_reason(const paint_layout& layout, std::size_t size)
{
    if (layout.packing == paint_packing::none)
        return "it holds " + std::to_string(size) + " bytes, " + program_with_article(layout) + " image has " +
               listed_sizes(layout);
    return "it unpacks to " + std::to_string(size) + " bytes, " + program_with_article(layout) +
           " image unpacks to " + listed_sizes(layout);
}

// The load address as it is; then the runs of one packing, until limit bytes are made.
template <typename run_reader>
std::vector<std::uint8_t> unpack(std::span<const std::uint8_t> file, std::size_t limit, run_reader read_run)
{
    const std::size_t kept = std::min<std::size_t>({file.size(), 2, limit});
    std::vector<std::uint8_t> made(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(kept));
    std::size_t at = made.size();
    while (at < file.size() && made.size() < limit) {
        std::size_t count = 0;
        std::uint8_t value = 0;
        if (!read_run(file, at, count, value))
            break;
        made.insert(made.end(), std::min(count, limit - made.size()), value);
    }
    return made;
}

void copy_part(std::span<const std::uint8_t> bytes, std::uint16_t offset, std::span<std::uint8_t> part)
{
    std::copy_n(bytes.begin() + offset, part.size(), part.begin());
}

}  // namespace

std::string program_with_article(const paint_layout& layout)
{
    const bool vowel = std::string_view("AEIOU").find(layout.program.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(layout.program);
}

const paint_layout* paint_layout_for(std::string_view file_name)
{
    std::string extension(picture_extension(file_name));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const paint_layout& layout : paint_layouts)
        for (const std::string_view known : layout.extensions)
            if (!known.empty() && extension == known)
                return &layout;
    return nullptr;
}

std::vector<std::uint8_t> unpack_koala_rle(std::span<const std::uint8_t> file, std::size_t limit)
{
    return unpack(file, limit, [](std::span<const std::uint8_t> in, std::size_t& at, std::size_t& count,
                                  std::uint8_t& value) {
        if (in[at] != 0xFE) {
            value = in[at++];
            count = 1;
            return true;
        }
        if (in.size() - at < 3)
            return false;
        value = in[at + 1];
        count = in[at + 2];
        at += 3;
        return true;
    });
}

std::vector<std::uint8_t> unpack_amica_rle(std::span<const std::uint8_t> file, std::size_t limit)
{
    return unpack(file, limit, [](std::span<const std::uint8_t> in, std::size_t& at, std::size_t& count,
                                  std::uint8_t& value) {
        if (in[at] != 0xC2) {
            value = in[at++];
            count = 1;
            return true;
        }
        if (in.size() - at < 3 || in[at + 1] == 0)
            return false;  // the end mark, or a run cut off by the end
        count = in[at + 1];
        value = in[at + 2];
        at += 3;
        return true;
    });
}

bool parse_paint_file(const paint_layout& layout, std::span<const std::uint8_t> bytes, c64_picture& picture,
                      std::uint8_t& border, std::string& reason, progress_sink progress)
{
    std::vector<std::uint8_t> unpacked;
    if (layout.packing == paint_packing::koala_rle)
        unpacked = unpack_koala_rle(bytes, largest_size(layout));
    else if (layout.packing == paint_packing::amica_rle)
        unpacked = unpack_amica_rle(bytes, largest_size(layout));
    const std::span<const std::uint8_t> file = layout.packing == paint_packing::none ? bytes : unpacked;
    if (!size_listed(layout, file.size())) {
        reason = wrong_size_reason(layout, file.size());
        return false;
    }
    if (layout.packing != paint_packing::none)
        report(progress, "Unpacking " + std::to_string(bytes.size()) + " bytes to " + std::to_string(file.size()) +
                             "... ");
    report(progress, "Skipping 2 bytes load address... ");
    report(progress, "bitmap (8000 bytes), ");
    copy_part(file, layout.bitmap, picture.bitmap);
    report(progress, "screen (1000 bytes), ");
    copy_part(file, layout.screen, picture.screen);
    picture.colram.fill(0);
    if (layout.colour != no_part) {
        report(progress, "colram (1000 bytes), ");
        copy_part(file, layout.colour, picture.colram);
    }
    picture.background = 0;
    if (layout.background != no_part) {
        report(progress, "background (1 byte) ");
        picture.background = file[layout.background];
    }
    border = layout.border == no_part ? 0 : file[layout.border] & 15;
    return true;
}
