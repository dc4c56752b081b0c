// Strange files and names on the command line: each gives its clear error or
// loads correctly, and never a crash or a hang.
#include "tests/support/c64_files.h"
#include "tests/support/scratch.h"
#include "tests/support/window_harness.h"

#include <filesystem>

using namespace std::chrono_literals;

namespace {

std::vector<std::uint8_t> resized(std::vector<std::uint8_t> bytes, std::size_t size)
{
    bytes.resize(size, 0x5A);
    return bytes;
}

}  // namespace

TEST(bad_input, every_file_gives_its_error_or_loads)
{
    const c64_picture picture = random_picture(21);
    const auto koala = koala_file_bytes(picture);
    const auto art = art_studio_file_bytes(picture);
    const std::vector<std::uint8_t> png_signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    const std::string dir = scratch_dir();
    std::filesystem::create_directory(dir + "/folder.koa");
    std::filesystem::create_directory(dir + "/my pictures");
    std::filesystem::create_symlink(dir + "/nowhere.koa", dir + "/dangling.koa");
    std::filesystem::create_symlink(dir + "/nowhere.fade", dir + "/dangling.fade");
    const std::string good_koala = write_scratch_file("good.koa", koala);
    const std::string missing_fade = dir + "/missing.fade";

    struct row {
        std::vector<std::string> args;
        std::string expected;  // in the output
        bool loads;            // ends running in its main loop rather than with status 1
    };
    const std::string zero_koala = write_scratch_file("zero.koa", {});
    const std::string short_koala = write_scratch_file("short.koa", resized(koala, 10001));
    const std::string big_koala = write_scratch_file("big.koa", resized(koala, 50000));
    const std::string zero_art = write_scratch_file("zero.art", {});
    const std::string short_art = write_scratch_file("short.art", resized(art, 4000));
    const std::string big_art = write_scratch_file("big.art", resized(art, 50000));
    const std::string png_koala = write_scratch_file("really_png.koa", resized(png_signature, 300));
    const std::string text_png = write_scratch_file("text.png", {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
    const std::string spaced = dir + "/my pictures/bild \xC3\xA4 \xE2\x98\x85.koa";
    write_scratch_file("my pictures/bild \xC3\xA4 \xE2\x98\x85.koa", koala);
    const std::string spaced_fade = write_scratch_file("fade \xC3\xBC.bin", std::vector<std::uint8_t>(1000, 3));
    const row rows[] = {
        {{zero_koala}, "ERROR: Cannot read koala image \"" + zero_koala + "\". (it holds 0 bytes", false},
        {{short_koala}, "ERROR: Cannot read koala image \"" + short_koala + "\". (it holds 10001 bytes", false},
        {{big_koala, missing_fade}, "background (1 byte) done.\nERROR: Cannot open fadedata", false},
        {{zero_art}, "ERROR: Cannot read art_studio image \"" + zero_art + "\". (it holds 0 bytes", false},
        {{short_art}, "ERROR: Cannot read art_studio image \"" + short_art + "\". (it holds 4000 bytes", false},
        {{big_art, missing_fade}, "screen (1000 bytes), done.\nERROR: Cannot open fadedata", false},
        {{png_koala}, "ERROR: Cannot read koala image \"" + png_koala + "\". (it holds 300 bytes", false},
        {{text_png}, "ERROR: Cannot open image \"" + text_png + "\". (", false},
        {{dir + "/folder.koa"}, "ERROR: Cannot open koala image \"" + dir + "/folder.koa\". (", false},
        {{dir + "/my pictures"}, "ERROR: Cannot open image \"" + dir + "/my pictures\". (", false},
        {{dir + "/dangling.koa"}, "ERROR: Cannot open koala image \"" + dir + "/dangling.koa\". (", false},
        {{good_koala, dir}, "ERROR: Cannot open fadedata \"" + dir + "\". (", false},
        {{good_koala, dir + "/dangling.fade"}, "ERROR: Cannot open fadedata \"" + dir + "/dangling.fade\". (", false},
        {{good_koala, write_scratch_file("0.fade", {})}, "(it holds 0 bytes, a fadedata file needs 1000)", false},
        {{good_koala, write_scratch_file("999.fade", std::vector<std::uint8_t>(999, 1))},
         "(it holds 999 bytes, a fadedata file needs 1000)", false},
        {{good_koala, write_scratch_file("1000.fade", std::vector<std::uint8_t>(1000, 1))}, "...done.\n", true},
        {{good_koala, write_scratch_file("1001.fade", std::vector<std::uint8_t>(1001, 1))}, "...done.\n", true},
        {{spaced, spaced_fade},
         "Loading koala file \"" + spaced + "\"... Skipping 2 bytes load address... bitmap (8000 bytes), screen "
         "(1000 bytes), colram (1000 bytes), background (1 byte) done.\nLoading fadedata file \"" + spaced_fade +
             "\"...done.\n",
         true},
    };
    for (const row& r : rows) {
        const process_result result = run_without_display(r.args, patience, r.loads ? r.expected : "");
        EXPECT_NE(result.output.find(r.expected), std::string::npos) << r.args[0] << "\n" << result.output << result.errors;
        EXPECT_EQ(result.exit_status, r.loads ? -1 : 1) << r.args[0] << "\n" << result.output << result.errors;
    }
}
