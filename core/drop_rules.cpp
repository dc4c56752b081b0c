#include "core/drop_rules.h"

#include "core/fade_grid.h"
#include "core/picture_name.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

namespace {

// The C64 formats and what SDL2_image reads, lower case.
constexpr std::string_view picture_extensions[] = {
    ".koa", ".kla",  ".art", ".aas", ".hpi",  ".bmp", ".ico",  ".cur",  ".gif", ".jpg",  ".jpeg",
    ".jpe", ".jfif", ".lbm", ".iff", ".ilbm", ".pcx", ".png",  ".pnm",  ".pbm", ".pgm",  ".ppm",
    ".xcf", ".xpm",  ".xv",  ".tga", ".tif",  ".tiff", ".webp", ".svg", ".qoi", ".avif", ".jxl"};

}  // namespace

bool has_picture_name(std::string_view file_name)
{
    std::string extension(picture_extension(file_name));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(picture_extensions), std::end(picture_extensions), extension) !=
           std::end(picture_extensions);
}

bool has_palette_name(std::string_view file_name)
{
    std::string extension(picture_extension(file_name));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".vpl" || extension == ".gpl";
}

bool has_tune_name(std::string_view file_name)
{
    std::string extension(picture_extension(file_name));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".sid";
}

dropped_use dropped_use_for(std::string_view file_name, const dropped_file_facts& facts)
{
    if (!facts.regular_file)
        return dropped_use::none;
    if (has_picture_name(file_name))
        return dropped_use::picture;
    if (has_palette_name(file_name))
        return dropped_use::palette;
    if (has_tune_name(file_name))
        return dropped_use::tune;
    if (facts.fade_table_text)
        return dropped_use::fade_table;
    if (facts.size == static_cast<std::uintmax_t>(fade_cell_count))
        return dropped_use::grid;
    return facts.image_content ? dropped_use::picture : dropped_use::none;
}

drop_choice choose_dropped(std::span<const dropped_use> uses)
{
    drop_choice choice;
    for (std::size_t i = 0; i < uses.size(); ++i) {
        if (uses[i] == dropped_use::picture && !choice.picture)
            choice.picture = i;
        if (uses[i] == dropped_use::grid && !choice.grid)
            choice.grid = i;
        if (uses[i] == dropped_use::fade_table && !choice.fade_table)
            choice.fade_table = i;
        if (uses[i] == dropped_use::palette && !choice.palette)
            choice.palette = i;
        if (uses[i] == dropped_use::tune && !choice.tune)
            choice.tune = i;
    }
    return choice;
}
