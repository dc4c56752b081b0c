// A palette file in (VICE .vpl or GIMP .gpl, told by its first line): its 16
// colours, or a reason that names a line of the file and leaves the palette
// as it was.  A palette read is written again as a .vpl or a .gpl file, which
// must give the same colours.
#include "tests/fuzz/fuzz_input.h"

#include "c64/picture/c64_palette_file.h"

#include <cstdio>
#include <cstdlib>

namespace {

FUZZ_NO_COVERAGE std::string as_text(const palette_file_contents& palette, bool gimp)
{
    std::string text = gimp ? "GIMP Palette\n" : "# again\n";
    for (const c64_colour& c : palette.colours) {
        char line[32];
        std::snprintf(line, sizeof line, gimp ? "%d %d %d\n" : "%02X %02X %02X\n", c.red, c.green, c.blue);
        text += line;
    }
    return text;
}

// How many line ends the input holds; a plain loop, since std::count is a call per byte under
// the sanitizers.
FUZZ_PLAIN_LOOP long line_ends(std::span<const std::uint8_t> input)
{
    const std::uint8_t* const bytes = input.data();
    const std::size_t size = input.size();
    long count = 0;
    for (std::size_t i = 0; i < size; ++i)
        count += bytes[i] == '\n' ? 1 : 0;
    return count;
}

FUZZ_NO_COVERAGE bool same_colours(const palette_file_contents& a, const palette_file_contents& b)
{
    for (std::size_t n = 0; n < 16; ++n)
        if (a.colours[n].red != b.colours[n].red || a.colours[n].green != b.colours[n].green ||
            a.colours[n].blue != b.colours[n].blue)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    palette_file_contents palette;
    palette.name = "before";
    palette.colours[0] = {1, 2, 3};
    // Kept from input to input (emptied), so that its room is reused: a fresh string a reason
    // would cost an allocation each.
    static std::string reason;
    reason.clear();
    if (!parse_palette_file(input, palette, reason)) {
        fuzz_require(reason.rfind("line ", 0) == 0 && palette.name == "before" && palette.colours[0].green == 2);
        // The line named lies in the file or just after its last line.
        const long line = std::strtol(reason.c_str() + 5, nullptr, 10);
        const long lines = line_ends(input) + 1;
        fuzz_require(line >= 1 && line <= lines + 1);
        return 0;
    }
    fuzz_require(reason.empty());
    // Written again in the other format than the input's (the first colour's red picks it for a
    // .vpl input, so that both are written over the inputs).
    const bool gimp = size > 0 && data[0] == 'G' ? false : palette.colours[0].red % 2 == 0;
    const std::string text = as_text(palette, gimp);
    palette_file_contents again;
    std::string why;
    fuzz_require(parse_palette_file({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, again, why) &&
                 same_colours(palette, again));
    return 0;
}
