// Files the editor must refuse without changing anything, for the tests of
// the ways a file reaches it (the dialogs, dropping): written to the running
// test's scratch folder.
#pragma once

#include "tests/support/c64_files.h"
#include "tests/support/scratch.h"

#include <string>
#include <vector>

struct bad_files {
    std::string short_fade;   // 999 bytes
    std::string text_png;     // text behind a .png name
    std::string short_koala;  // 5000 bytes of a Koala file
};

inline bad_files write_bad_files()
{
    auto koala = koala_file_bytes(random_picture(1));
    koala.resize(5000);
    return {write_scratch_file("short.fade", std::vector<std::uint8_t>(999, 3)),
            write_scratch_file("text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}),
            write_scratch_file("short.koa", koala)};
}
