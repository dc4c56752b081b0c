#include "tests/support/pictures.h"

#include <filesystem>

#ifndef DUSKLET_FIXTURES_DIR
#error "DUSKLET_FIXTURES_DIR must name tests/fixtures"
#endif
#ifndef DUSKLET_SAMPLES_DIR
#error "DUSKLET_SAMPLES_DIR must name the folder of real sample pictures"
#endif

namespace {

std::string absolute(const char* folder)
{
    std::error_code ignored;
    return std::filesystem::weakly_canonical(folder, ignored).string();
}

}  // namespace

std::string fixture_path(std::string_view name) { return absolute(DUSKLET_FIXTURES_DIR) + "/" + std::string(name); }

int multicolour_fixture_colour(int x, int y, bool with_background)
{
    const int c = x / 8;
    const int r = y / 8;
    const int line = y % 8;
    const int p = x % 8 / 2;
    int pair = (p + line + c + r) % 4;
    if (c % 8 == 0 && r % 5 == 0)
        pair = 0;
    else if (r >= 20)
        pair = 1 + (p + line + c) % 3;
    switch (pair) {
    case 0:
        return with_background ? multicolour_fixture_background : 0;
    case 1:
        return 1 + (c + 2 * r) % 15;
    case 2:
        return 1 + (2 * c + r + 5) % 15;
    default:
        return 1 + (c + r + 10) % 15;
    }
}

int hires_fixture_colour(int x, int y)
{
    const int c = x / 8;
    const int r = y / 8;
    const bool set = ((x - 160) * (x - 160) + (y - 100) * (y - 100)) / 400 % 2 == 1;
    return set ? (c + r) % 16 : (c + 3 * r + 8) % 16;
}

std::string samples_dir() { return absolute(DUSKLET_SAMPLES_DIR); }

std::string sample_path(std::string_view name) { return samples_dir() + "/" + std::string(name); }

bool is_sample_name(std::string_view name) { return name.starts_with("samples/"); }

std::string case_picture_path(std::string_view name)
{
    return is_sample_name(name) ? sample_path(name.substr(std::string_view("samples/").size())) : fixture_path(name);
}

bool samples_present() { return std::filesystem::is_directory(samples_dir()); }

std::string samples_missing_reason()
{
    return "no real sample pictures at " + samples_dir() +
           " (the DUSKLET_SAMPLES_DIR cache variable); the project's own pictures are tested without them";
}
