// The editor as a process without any display: start-up messages, the usage
// error and the fatal errors of start-up, with their exit statuses.
#include "tests/support/c64_files.h"
#include "tests/support/scratch.h"
#include "tests/support/window_harness.h"

#include <filesystem>

using namespace std::chrono_literals;

namespace {

const std::string banner = "Dusklet v1.0 [29.01.2016] *** by Qorvane\n";

}  // namespace

TEST(process, more_than_two_arguments_is_the_usage_error)
{
    const process_result result = run_without_display({"a", "b", "c"}, patience);
    const std::string program = dusklet_binary();
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.output,
              banner + "This program is a fade editor for c64 images.\n"
                       "Usage: " + program + " <background image> <fadedata>\n"
                       "Example: " + program + " image.bmp fadedata.bin\n"
                       "Supported image types are: .koa (c64 koala) .art (c64 advanced art studio2) .ico .cur .bmp "
                       ".gif .jpg .lbm .pcx .png .pnm .xcf .xpm .xv\n");
}

TEST(process, start_up_load_failures_are_fatal)
{
    const std::string koala = fixture_path(multicolour_fixture);
    const std::string upper_case = scratch_dir() + "/MULTICOLOUR.KOA";
    std::filesystem::copy_file(koala, upper_case);
    auto short_art = art_studio_file_bytes(random_picture(5));
    short_art.resize(9001);
    const std::string short_art_path = write_scratch_file("short.art", short_art);
    const std::string short_fade = write_scratch_file("short.fade", std::vector<std::uint8_t>(999, 1));
    const std::string missing = scratch_dir() + "/missing.fade";
    struct row {
        std::vector<std::string> args;
        std::string output;  // after the banner
    };
    const row rows[] = {
        {{koala, missing},
         "Loading koala file \"" + koala + "\"... Skipping 2 bytes load address... bitmap (8000 bytes), "
         "screen (1000 bytes), colram (1000 bytes), background (1 byte) done.\nERROR: Cannot open fadedata \"" +
             missing + "\". ("},
        {{koala, scratch_dir()}, "ERROR: Cannot open fadedata \"" + scratch_dir() + "\". ("},
        {{koala, short_fade},
         "Loading fadedata file \"" + short_fade + "\"...\nERROR: Cannot read fadedata \"" + short_fade +
             "\". (it holds 999 bytes, a fadedata file needs 1000)\n"},
        {{scratch_dir() + "/none.koa", missing}, "ERROR: Cannot open koala image \"" + scratch_dir() + "/none.koa\". ("},
        {{short_art_path},
         "Loading art studio file \"" + short_art_path + "\"... \nERROR: Cannot read art_studio image \"" +
             short_art_path + "\". (it holds 9001 bytes, an art_studio image needs at least 9002)\n"},
        // The same name in upper case is no Koala name: the image library cannot read it.
        {{upper_case}, "ERROR: Cannot open image \"" + upper_case + "\". ("},
    };
    for (const row& r : rows) {
        const process_result result = run_without_display(r.args, patience);
        EXPECT_EQ(result.exit_status, 1) << r.args[0];
        ASSERT_EQ(result.output.rfind(banner, 0), 0u) << result.output;
        const std::string after_banner = result.output.substr(banner.size());
        EXPECT_NE(after_banner.find(r.output), std::string::npos) << after_banner;
        EXPECT_EQ(after_banner.back(), '\n');
        // With the picture missing, the fadedata file is never opened.
        if (r.args[0].ends_with("none.koa")) {
            EXPECT_EQ(after_banner.find("fadedata"), std::string::npos) << after_banner;
        }
    }
}

TEST(process, koala_and_art_studio_files_load_under_their_other_names)
{
    const std::string missing = scratch_dir() + "/missing.fade";
    struct row {
        std::string_view fixture;
        const char* name;
        std::string progress;
    };
    const row rows[] = {
        {multicolour_fixture, "multicolour.kla", "Loading koala file \""},
        {no_background_fixture, "multicolour-no-background.kla", "Loading koala file \""},
        {hires_fixture, "hires.aas", "Loading art studio file \""},
        {short_hires_fixture, "hires-short.hpi", "Loading art studio file \""},
    };
    for (const row& r : rows) {
        const std::string path = scratch_dir() + "/" + r.name;
        std::filesystem::copy_file(fixture_path(r.fixture), path);
        const process_result result = run_without_display({path, missing}, patience);
        EXPECT_EQ(result.exit_status, 1) << r.name;
        EXPECT_NE(result.output.find(r.progress + path + "\"... Skipping 2 bytes load address... "), std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find("done.\nERROR: Cannot open fadedata \"" + missing + "\". ("), std::string::npos)
            << result.output;
    }
}
