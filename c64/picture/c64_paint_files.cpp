#include "c64/picture/c64_paint_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>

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

// Appends "9218", "9026 or 9218" or "9026, 9218 or 9346".
void append_sizes(std::string& text, const paint_layout& layout)
{
    const auto listed = static_cast<std::size_t>(
        std::count_if(layout.sizes.begin(), layout.sizes.end(), [](std::uint16_t size) { return size != 0; }));
    std::size_t written = 0;
    for (const std::uint16_t size : layout.sizes) {
        if (size == 0)
            continue;
        if (written > 0)
            text += written + 1 == listed ? " or " : ", ";
        text += std::to_string(size);
        ++written;
    }
}

// Written into reason in place, as the fuzz target keeps its string from input to input.
void write_wrong_size_reason(std::string& reason, const paint_layout& layout, std::size_t size)
{
    const bool packed = layout.packing != paint_packing::none;
    reason.assign(packed ? "it unpacks to " : "it holds ");
    reason += std::to_string(size);
    reason += " bytes, ";
    reason += program_with_article(layout);
    reason += packed ? " image unpacks to " : " image has ";
    append_sizes(reason, layout);
}

// What tells one packing's runs: the escape byte, which of the two bytes after it is the count,
// and whether a count of 0 ends the data.
struct run_format {
    std::uint8_t escape;
    bool count_first;
    bool zero_count_ends;
};

// The load address as it is; then, until limit bytes are made, the literals up to the next
// escape byte in one piece and the run it starts. A run cut off by the end is dropped.
std::vector<std::uint8_t> unpack(std::span<const std::uint8_t> file, std::size_t limit, const run_format& format)
{
    std::vector<std::uint8_t> made;
    made.reserve(std::min<std::size_t>(limit, 0x10000));
    std::size_t at = std::min<std::size_t>({file.size(), 2, limit});
    made.assign(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at));
    while (at < file.size() && made.size() < limit) {
        // memchr: the C library's scan, many bytes a step.
        const std::uint8_t* from = file.data() + at;
        const auto* escape = static_cast<const std::uint8_t*>(std::memchr(from, format.escape, file.size() - at));
        const std::size_t up_to = escape == nullptr ? file.size() - at : static_cast<std::size_t>(escape - from);
        const std::size_t literals = std::min(up_to, limit - made.size());
        made.insert(made.end(), from, from + literals);
        at += literals;
        if (at == file.size() || made.size() == limit || file.size() - at < 3)
            break;
        const std::size_t count = format.count_first ? file[at + 1] : file[at + 2];
        if (count == 0 && format.zero_count_ends)
            break;
        made.insert(made.end(), std::min(count, limit - made.size()), format.count_first ? file[at + 2] : file[at + 1]);
        at += 3;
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
    return unpack(file, limit, {0xFE, false, false});
}

std::vector<std::uint8_t> unpack_amica_rle(std::span<const std::uint8_t> file, std::size_t limit)
{
    return unpack(file, limit, {0xC2, true, true});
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
        write_wrong_size_reason(reason, layout, file.size());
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
