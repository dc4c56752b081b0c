// The show program's file as both front ends build it: a tune measured by
// the caller gives the same bytes as one measured here, every choice of the
// request reaches the bytes, a refused tune or picture gives its reason and
// no bytes, and the map's summary agrees with the map.
#include "c64/program/show_file.h"
#include "tests/support/c64_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

psid_tune parsed(const test_psid& fields)
{
    psid_tune tune;
    std::string reason;
    EXPECT_TRUE(parse_psid(psid_file_bytes(fields), tune, reason)) << reason;
    return tune;
}

fade_grid ramp_grid()
{
    fade_grid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(i % 200);
    return grid;
}

std::vector<std::uint8_t> bytes_of(picture_kind kind, const show_request& request)
{
    show_file file;
    std::string reason;
    EXPECT_TRUE(build_show_file(kind, random_picture(5), ramp_grid(), request, file, reason)) << reason;
    return file.program.prg;
}

}  // namespace

TEST(show_file, every_choice_reaches_the_bytes_and_a_given_check_is_the_one_made_here)
{
    const psid_tune tune = parsed(test_psid{});
    const show_tune_check check = check_show_tune(tune, 0, std::nullopt);
    ASSERT_EQ(check.error, "");
    fade_grid other = ramp_grid();
    other[0] = 99;
    struct row {
        const char* name;
        std::function<void(show_request&)> change;
    };
    const row rows[] = {
        {"delay", [](show_request& r) { r.delay_ms = 100; }},
        {"table", [](show_request& r) { r.fade.paths = smooth_paths; }},
        {"fade-out", [](show_request& r) { r.fade.mode = fade_out; }},
        {"tune", [&](show_request& r) { r.tune = &tune; }},
        {"sequence", [](show_request& r) { r.sequence = true; }},
        {"zero page", [](show_request& r) { r.zero_page = 0x80; }},
    };
    for (const picture_kind kind : {picture_kind::koala, picture_kind::art_studio}) {
        const std::vector<std::uint8_t> plain = bytes_of(kind, {});
        ASSERT_GT(plain.size(), 2u);
        EXPECT_EQ(plain[0] | plain[1] << 8, 0x0801);
        for (const row& r : rows) {
            show_request request;
            r.change(request);
            EXPECT_NE(bytes_of(kind, request), plain) << r.name;
        }
        show_request measured_here;
        measured_here.tune = &tune;
        show_request measured_before = measured_here;
        measured_before.tune_check = &check;
        EXPECT_EQ(bytes_of(kind, measured_here), bytes_of(kind, measured_before));
        show_request same_out;
        same_out.sequence = true;
        show_request same_given = same_out;
        const fade_grid ramp = ramp_grid();
        same_given.out_grid = &ramp;
        EXPECT_EQ(bytes_of(kind, same_out), bytes_of(kind, same_given)) << "no fade-out grid: the same one";
        same_given.out_grid = &other;
        EXPECT_NE(bytes_of(kind, same_out), bytes_of(kind, same_given));
    }
}

TEST(show_file, refusals_give_their_reason_and_no_bytes)
{
    test_psid unstable;
    unstable.data = {0x60, 0x60, 0x60, 0x8b, 0x00, 0x60};  // play at $1003: ane #0
    const psid_tune unstable_tune = parsed(unstable);
    test_psid high;
    high.load = high.init = 0xffe0;
    high.play = 0xffe3;
    const psid_tune over_vectors = parsed(high);
    const psid_tune fine = parsed(test_psid{});
    show_tune_check refused_check = check_show_tune(fine, 0, std::nullopt);
    refused_check.error = "refused before";
    struct row {
        picture_kind kind;
        const psid_tune* tune;
        const show_tune_check* check;
        std::string reason_start;
    };
    const row rows[] = {
        {picture_kind::other, nullptr, nullptr, "the C64 program needs a Koala or Advanced Art Studio picture"},
        {picture_kind::koala, &unstable_tune, nullptr, "the tune cannot be measured: in play call 1"},
        {picture_kind::other, &unstable_tune, nullptr, "the tune cannot be measured: "},  // the tune first
        {picture_kind::koala, &fine, &refused_check, "refused before"},
        {picture_kind::art_studio, &over_vectors, nullptr,
         "the tune at $ffe0-$ffff covers the interrupt vectors at $fffa-$ffff"},
    };
    for (const row& r : rows) {
        show_request request;
        request.tune = r.tune;
        request.tune_check = r.check;
        show_file file;
        std::string reason;
        EXPECT_FALSE(build_show_file(r.kind, random_picture(1), ramp_grid(), request, file, reason)) << r.reason_start;
        EXPECT_EQ(reason.rfind(r.reason_start, 0), 0u) << reason;
        EXPECT_TRUE(file.program.prg.empty()) << r.reason_start;
    }
}

TEST(show_file, the_summary_agrees_with_the_map_and_the_tune_is_reported)
{
    const psid_tune tune = parsed(test_psid{});
    for (const bool with_tune : {false, true}) {
        show_request request;
        request.tune = with_tune ? &tune : nullptr;
        show_file file;
        std::string reason;
        ASSERT_TRUE(build_show_file(picture_kind::koala, random_picture(2), ramp_grid(), request, file, reason))
            << reason;
        // The free lines of the map, "$xxxx-$yyyy  free", added up.
        std::istringstream map(memory_map_text(file.program.map));
        long free = 0;
        for (std::string line; std::getline(map, line);)
            if (line.ends_with("  free"))
                free += std::stol(line.substr(7, 4), nullptr, 16) - std::stol(line.substr(1, 4), nullptr, 16) + 1;
        const long size = static_cast<long>(file.program.prg.size()) - 2;
        EXPECT_EQ(show_map_summary(file.program), "loads at $0801-" + hex_address(static_cast<int>(0x0801 + size - 1)) +
                                                      " (" + with_commas(size) + " bytes), " + with_commas(free) +
                                                      " bytes free");
        EXPECT_EQ(file.tune_lines.find("worst play call: ") != std::string::npos, with_tune) << file.tune_lines;
        EXPECT_EQ(file.budget.available > 0, with_tune);
        EXPECT_EQ(file.tune_warning, "");
    }
}
