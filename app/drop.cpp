#include "app/drop.h"

#include "app/history.h"
#include "base/console.h"
#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/fatal.h"
#include "editor/given_tune.h"
#include "base/file_io.h"
#include "base/utf8_path.h"
#include "core/drop_rules.h"
#include "core/picture_name.h"
#include "c64/picture/c64_palette_file.h"
#include "c64/colour/fade_tables.h"
#include "draw/main_screen.h"
#include "fade/c64_preview.h"
#include "picture/background.h"
#include "picture/c64_background.h"

#include <SDL_image.h>

#include <filesystem>

namespace {

std::vector<std::string> files_of_drop;  // the files of the drop under way
bool drop_under_way = false;             // a DROPBEGIN came and its DROPCOMPLETE not yet
bool text_dropped = false;               // the drop carried text instead of files

// Whether SDL2_image recognises the content of the file as one of its picture formats.
bool image_library_knows(const std::string& file_name)
{
    SDL_RWops* file = SDL_RWFromFile(file_name.c_str(), "rb");
    if (file == nullptr)
        return false;
    using test_type = int (*)(SDL_RWops*);
    constexpr test_type tests[] = {IMG_isAVIF, IMG_isICO, IMG_isCUR, IMG_isBMP, IMG_isGIF, IMG_isJPG,
                                   IMG_isJXL,  IMG_isLBM, IMG_isPCX, IMG_isPNG, IMG_isPNM, IMG_isSVG,
                                   IMG_isQOI,  IMG_isTIF, IMG_isXCF, IMG_isXPM, IMG_isXV,  IMG_isWEBP};
    bool known = false;
    for (test_type test : tests)
        known = known || test(file) != 0;  // each test puts the read position back
    SDL_RWclose(file);
    return known;
}

// A dropped file's use and, for a fade table file, the table it holds.
struct dropped_file {
    dropped_use use = dropped_use::none;
    colour_paths table{};
};

// Whether the file's content reads as a fade table; if so, fills table.
bool read_as_fade_table(const std::string& file_name, colour_paths& table)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    return read_file_start(file_name, max_fade_table_file_size, bytes, reason) && parse_fade_table(bytes, table, reason);
}

dropped_file use_of(const std::string& file_name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    dropped_file_facts facts;
    dropped_file file;
    const fs::path path = path_from_utf8(file_name);
    facts.regular_file = fs::is_regular_file(path, ec);
    if (facts.regular_file) {
        facts.size = fs::file_size(path, ec);
        if (ec)
            facts.regular_file = false;
    }
    // The content is read only for a file that its name does not explain, and only as far as
    // the rules need it: a table first, then, unless its size makes it a grid, a picture.
    if (facts.regular_file && !has_picture_name(file_name) && !has_tune_name(file_name)) {
        if (facts.size <= max_fade_table_file_size)
            facts.fade_table_text = read_as_fade_table(file_name, file.table);
        if (!facts.fade_table_text && facts.size != static_cast<std::uintmax_t>(fade_cell_count))
            facts.image_content = image_library_knows(file_name);
    }
    file.use = dropped_use_for(file_name, facts);
    return file;
}

void report_unusable(const std::vector<std::string>& files)
{
    if (files.size() == 1)
        report_error("ERROR: Cannot use dropped file \"" + files.front() +
                     "\". (not a picture, and not a fadedata file of 1000 bytes)");
    else
        report_error("ERROR: Cannot use any of the " + std::to_string(files.size()) +
                     " dropped files. (none is a picture or a fadedata file of 1000 bytes)");
}

// As the o dialog loads a grid: the name is kept only when the load succeeds.
void load_dropped_grid(const std::string& file_name)
{
    const fade_grid before = fadedata;
    std::string error;
    if (!load_fadedata(file_name, error)) {
        report_error(error);
        return;
    }
    editor_state.fadedata_filename = file_name;
    history_record(before);
}

// Makes the palette file the one images are read in from now on; false with an error line when
// it cannot be read.
bool take_dropped_palette(const std::string& file_name)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    palette_file_contents palette;
    const bool read = read_file_start(file_name, max_palette_file_size + 1, bytes, reason);
    if (read && bytes.size() > max_palette_file_size)
        reason = "a palette file holds at most " + std::to_string(max_palette_file_size) +
                 " bytes, but this one is longer";
    if (!read || bytes.size() > max_palette_file_size || !parse_palette_file(bytes, palette, reason)) {
        report_error("ERROR: Cannot read palette \"" + file_name + "\": " + reason);
        return false;
    }
    image_palette = {true, file_name, palette.colours};
    console_line("Loading palette file \"" + file_name + "\"...done. Images are read as C64 pictures in it from now on.");
    return true;
}

}  // namespace

void use_dropped_files(const std::vector<std::string>& files)
{
    std::vector<dropped_file> dropped;
    std::vector<dropped_use> uses;
    for (const std::string& file : files) {
        dropped.push_back(use_of(file));
        uses.push_back(dropped.back().use);
    }
    const drop_choice choice = choose_dropped(uses);
    if (!choice.picture && !choice.grid && !choice.fade_table && !choice.palette && !choice.tune) {
        report_unusable(files);
        return;
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        if (i != choice.picture && i != choice.grid && i != choice.fade_table && i != choice.palette &&
            i != choice.tune)
            console_line("Ignoring dropped file \"" + files[i] + "\".");
    // The palette first, so that a picture dropped with it is read in it. Without one, an image
    // that is the background now is read again in the new palette.
    if (choice.palette && take_dropped_palette(files[*choice.palette]) && !choice.picture &&
        !editor_state.background_filename.empty() &&
        picture_kind_for(editor_state.background_filename) == picture_kind::other) {
        std::string error;
        if (!load_background(editor_state.background_filename, error))
            report_error(error);
    }
    if (choice.picture) {
        std::string error;
        if (!load_background(files[*choice.picture], error))
            report_error(error);
    }
    if (choice.grid)
        load_dropped_grid(files[*choice.grid]);
    if (choice.fade_table) {
        // Read while its use was decided; the line says so as the other loads do.
        const std::string& file = files[*choice.fade_table];
        console_line("Loading fade table file \"" + file + "\"...done.");
        take_given_fade_table(file, dropped[*choice.fade_table].table);
    }
    if (choice.tune) {
        std::string error;
        if (!take_tune_file(files[*choice.tune], error))
            report_error(error);
    }
    redraw_screen();
}

void handle_drop_event(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_DROPBEGIN:
        files_of_drop.clear();
        drop_under_way = true;
        text_dropped = false;
        break;
    case SDL_DROPFILE:
        if (event.drop.file != nullptr) {
            files_of_drop.emplace_back(event.drop.file);
            SDL_free(event.drop.file);
        }
        if (!drop_under_way) {  // a system that sends no DROPBEGIN: one file is one drop
            use_dropped_files(files_of_drop);
            files_of_drop.clear();
        }
        break;
    case SDL_DROPTEXT:
        SDL_free(event.drop.file);
        text_dropped = true;
        break;
    case SDL_DROPCOMPLETE:
        drop_under_way = false;
        if (!files_of_drop.empty())
            use_dropped_files(files_of_drop);
        else if (text_dropped)
            report_error("ERROR: Cannot use dropped text. (drop a picture or a fadedata file of 1000 bytes)");
        files_of_drop.clear();
        text_dropped = false;
        break;
    default:
        break;
    }
}
