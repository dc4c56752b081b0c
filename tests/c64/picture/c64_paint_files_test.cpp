// The paint programs' files: every row of the layout table written from a
// known picture (packed by the test's own packer where the row is packed)
// and read back pixel for pixel, wrong sizes refused, the two unpackers on
// small cases, the rows held to the published figures, and the extension
// rule.
#include "c64/picture/c64_paint_files.h"
#include "cli/paint_files_help.h"
#include "tests/support/c64_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

std::vector<std::uint8_t> colour_numbers(const c64_picture& picture, bool multicolour)
{
    std::vector<std::uint8_t> numbers(c64_pixel_count);
    decode_colour_numbers(picture, multicolour, std::span<std::uint8_t, c64_pixel_count>(numbers.data(), c64_pixel_count));
    return numbers;
}

// Random bytes with long runs (over 255 bytes, too) and both escape bytes among them.
c64_picture known_picture(unsigned variant)
{
    c64_picture picture = random_picture(variant);
    std::fill_n(picture.bitmap.begin() + 100, 600, 0);
    std::fill_n(picture.bitmap.begin() + 2000, 7, 0xFE);
    std::fill_n(picture.bitmap.begin() + 3000, 2, 0xC2);
    std::fill_n(picture.screen.begin() + 10, 40, 0x61);
    picture.background &= 15;
    return picture;
}

const paint_layout& row_named(std::string_view program)
{
    for (const paint_layout& layout : paint_layouts)
        if (layout.program == program)
            return layout;
    throw std::invalid_argument(std::string(program));
}

}  // namespace

TEST(paint_files, every_layout_reads_back_what_was_written_pixel_for_pixel)
{
    unsigned variant = 70;
    for (const paint_layout& layout : paint_layouts)
        for (const std::uint16_t size : layout.sizes) {
            if (size == 0)
                continue;
            c64_picture original = known_picture(++variant);
            if (layout.background == no_part)
                original.background = 0;
            const std::vector<std::uint8_t> file =
                pack_paint_file(layout, paint_file_bytes(layout, size, original, 0x3B));
            c64_picture read = random_picture(1);
            std::uint8_t border = 0xEE;
            std::string reason;
            ASSERT_TRUE(parse_paint_file(layout, file, read, border, reason)) << layout.program << " " << size << ": "
                                                                               << reason;
            EXPECT_TRUE(colour_numbers(read, layout.multicolour) == colour_numbers(original, layout.multicolour))
                << layout.program << " " << size;
            EXPECT_EQ(read.bitmap, original.bitmap) << layout.program;
            EXPECT_EQ(read.screen, original.screen) << layout.program;
            EXPECT_EQ(read.background, original.background) << layout.program;
            EXPECT_EQ(border, layout.border == no_part ? 0 : 0x0B) << layout.program;
            if (layout.packing != paint_packing::none) {
                EXPECT_LT(file.size(), size) << layout.program << ": the packer packs";
            }
        }
}

TEST(paint_files, sizes_no_row_lists_are_refused_with_the_reason)
{
    struct refusal {
        std::string_view program;
        std::size_t size;  // of the file, before packing
        std::size_t cut;   // bytes cut off the (packed) file's end
        std::string reason;
    };
    const refusal refusals[] = {
        {"Doodle", 9217, 0, "it holds 9217 bytes, a Doodle image has 9026, 9218 or 9346"},
        {"Doodle", 9347, 0, "it holds 9347 bytes, a Doodle image has 9026, 9218 or 9346"},
        {"Advanced Art Studio", 10018, 1, "it holds 10017 bytes, an Advanced Art Studio image has 10018"},
        {"Artist 64", 10243, 0, "it holds 10243 bytes, an Artist 64 image has 10242"},
        {"Hi-Eddi", 0, 0, "it holds 0 bytes, a Hi-Eddi image has 9218"},
        {"packed Koala", 10003, 1000, "packed Koala image unpacks to 10003"},
        {"packed Doodle", 9026, 2, "packed Doodle image unpacks to 9026"},
        {"Amica Paint", 10259, 5, "an Amica Paint image unpacks to 10259"},
        {"Amica Paint", 10000, 0, "it unpacks to 10000 bytes, an Amica Paint image unpacks to 10259"},
    };
    for (const refusal& r : refusals) {
        const paint_layout& layout = row_named(r.program);
        std::vector<std::uint8_t> file(r.size, 0x11);
        if (r.size >= layout.sizes[0])
            file = paint_file_bytes(layout, r.size, known_picture(3));
        file = pack_paint_file(layout, file);
        file.resize(file.size() - r.cut);
        c64_picture picture;
        std::uint8_t border = 0;
        std::string reason;
        int pieces = 0;
        static int* counted = nullptr;
        counted = &pieces;
        EXPECT_FALSE(parse_paint_file(layout, file, picture, border, reason, [](std::string_view) { ++*counted; }))
            << r.program;
        EXPECT_NE(reason.find(r.reason), std::string::npos) << reason;
        EXPECT_EQ(pieces, 0) << r.program << ": nothing reported";
    }
}

TEST(paint_files, unpackers_follow_their_escape_bytes)
{
    using bytes = std::vector<std::uint8_t>;
    struct unpack_case {
        bool amica;
        bytes packed;
        std::size_t limit;
        bytes unpacked;
    };
    const unpack_case cases[] = {
        {false, {0x00, 0x5C, 0xFE, 7, 3, 5}, 100, {0x00, 0x5C, 7, 7, 7, 5}},
        {false, {0x00, 0x5C, 1, 0xFE, 0xFE, 1, 2}, 100, {0x00, 0x5C, 1, 0xFE, 2}},
        {false, {0x00, 0x5C, 1, 0xFE, 9, 0, 2}, 100, {0x00, 0x5C, 1, 2}},          // a run of none
        {false, {0x00, 0x5C, 1, 0xFE, 9}, 100, {0x00, 0x5C, 1}},                   // cut off
        {false, {0x00, 0x5C, 0xFE, 4, 200, 8}, 10, {0x00, 0x5C, 4, 4, 4, 4, 4, 4, 4, 4}},
        {true, {0x00, 0x40, 0xC2, 3, 9, 1, 0xFE}, 100, {0x00, 0x40, 9, 9, 9, 1, 0xFE}},
        {true, {0x00, 0x40, 1, 0xC2, 0, 2, 3}, 100, {0x00, 0x40, 1}},               // the end mark
        {true, {0x00, 0x40, 1, 0xC2, 2}, 100, {0x00, 0x40, 1}},                     // cut off
        {true, {0x00}, 100, {0x00}},
    };
    for (const unpack_case& c : cases)
        EXPECT_EQ(c.amica ? unpack_amica_rle(c.packed, c.limit) : unpack_koala_rle(c.packed, c.limit), c.unpacked)
            << c.amica << " " << c.packed.size();
}

TEST(paint_files, rows_agree_with_the_published_figures)
{
    // Peter Schepers' BITMAP.TXT: load address, length, and the bitmap, screen, colour and
    // background offsets after the load address (-1: none).
    struct published {
        std::string_view program;
        std::uint16_t load;
        std::uint16_t length;
        int bitmap, screen, colour, background;
    };
    const published figures[] = {
        {"Doodle", 0x5C00, 9218, 1024, 0, -1, -1},
        {"Image System hires", 0x4000, 9194, 0, 8192, -1, -1},
        {"Artist 64", 0x4000, 10242, 0, 8192, 9216, 10239},
        {"Advanced Art Studio", 0x2000, 10018, 0, 8000, 9016, 9001},
        {"Blazing Paddles", 0xA000, 10242, 0, 8192, 9216, 8064},
        {"Image System", 0x3C00, 10218, 1024, 9216, 0, 9215},
        {"Vidcom 64", 0x5800, 10050, 2048, 1024, 0, 2024},
    };
    auto file_offset = [](int offset) { return offset < 0 ? no_part : static_cast<std::uint16_t>(offset + 2); };
    for (const published& p : figures) {
        const paint_layout& layout = row_named(p.program);
        EXPECT_EQ(layout.load_address, p.load) << p.program;
        EXPECT_NE(std::find(layout.sizes.begin(), layout.sizes.end(), p.length), layout.sizes.end()) << p.program;
        EXPECT_EQ(layout.bitmap, file_offset(p.bitmap)) << p.program;
        EXPECT_EQ(layout.screen, file_offset(p.screen)) << p.program;
        EXPECT_EQ(layout.colour, file_offset(p.colour)) << p.program;
        EXPECT_EQ(layout.background, file_offset(p.background)) << p.program;
    }
    // Every part lies inside the smallest file of its row, and no two parts overlap.
    for (const paint_layout& layout : paint_layouts) {
        struct part {
            std::uint16_t at, length;
        };
        std::vector<part> parts{{0, 2}, {layout.bitmap, 8000}, {layout.screen, 1000}};
        if (layout.colour != no_part)
            parts.push_back({layout.colour, 1000});
        for (const std::uint16_t single : {layout.background, layout.border})
            if (single != no_part)
                parts.push_back({single, 1});
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_LE(parts[i].at + parts[i].length, layout.sizes[0]) << layout.program << " part " << i;
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_TRUE(parts[i].at + parts[i].length <= parts[j].at || parts[j].at + parts[j].length <= parts[i].at)
                    << layout.program << " parts " << i << " and " << j;
        }
        EXPECT_EQ(layout.multicolour, layout.colour != no_part) << layout.program;
    }
}

TEST(paint_files, the_extension_names_the_row_in_any_case)
{
    struct name_case {
        const char* name;
        const char* program;  // nullptr: no row
    };
    for (const name_case& c : {name_case{"GODOT.JJ", "packed Doodle"}, name_case{"PPA3BYI.A64", "Artist 64"},
                               name_case{"pic.Ocp", "Advanced Art Studio"}, name_case{"a/b.mpic", "Advanced Art Studio"},
                               name_case{"x.dd", "Doodle"}, name_case{"x.DDL", "Doodle"}, name_case{"x.gg", "packed Koala"},
                               name_case{"x.koa", nullptr}, name_case{"x.ART", nullptr}, name_case{"dd", nullptr},
                               name_case{"pics.dd/x", nullptr}, name_case{"x.dd.png", nullptr}, name_case{"x.", nullptr}}) {
        const paint_layout* layout = paint_layout_for(c.name);
        if (c.program == nullptr)
            EXPECT_EQ(layout, nullptr) << c.name;
        else
            EXPECT_TRUE(layout != nullptr && layout->program == c.program) << c.name;
    }
    // No extension in two rows, nor one of Koala's or Art Studio's.
    for (const paint_layout& a : paint_layouts)
        for (const std::string_view extension : a.extensions)
            if (!extension.empty()) {
                EXPECT_EQ(paint_layout_for(extension), &a) << extension;
                EXPECT_EQ(picture_kind_for(extension), picture_kind::other) << extension;
            }
}

TEST(paint_files, the_commands_help_names_every_row)
{
    const std::string_view help = DUSKLET_PAINT_FILES_HELP;
    for (const paint_layout& layout : paint_layouts) {
        EXPECT_NE(help.find(layout.program), std::string_view::npos) << layout.program;
        for (const std::string_view extension : layout.extensions) {
            if (!extension.empty()) {
                EXPECT_NE(help.find(std::string(extension) + " "), std::string_view::npos) << extension;
            }
        }
        for (const std::uint16_t size : layout.sizes) {
            if (size != 0) {
                EXPECT_NE(help.find(std::to_string(size)), std::string_view::npos) << layout.program << " " << size;
            }
        }
        char load[8];
        std::snprintf(load, sizeof load, "$%04X", layout.load_address);
        if (layout.packing == paint_packing::none || layout.program == "Amica Paint") {
            EXPECT_NE(help.find(load), std::string_view::npos) << layout.program << " " << load;
        }
    }
}
