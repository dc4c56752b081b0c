#include "core/drop_rules.h"

#include <gtest/gtest.h>

#include <vector>

TEST(drop_rules, what_a_dropped_file_is_used_as)
{
    const dropped_file_facts folder{false, 0, false};
    const dropped_file_facts grid_sized{true, 1000, false};
    const dropped_file_facts other_size{true, 1001, false};
    const dropped_file_facts image_bytes{true, 5000, true};
    const dropped_file_facts table_text{true, 600, false, true};
    struct row {
        const char* name;
        dropped_file_facts facts;
        dropped_use use;
    };
    const row rows[] = {
        {"a.koa", other_size, dropped_use::picture},
        {"a.koa", grid_sized, dropped_use::picture},   // named as a picture: its loader decides
        {"A.PNG", grid_sized, dropped_use::picture},
        {"photo.JPEG", other_size, dropped_use::picture},
        {"b.ART", other_size, dropped_use::picture},    // goes to the image library, as in the b dialog
        {"a.kla", grid_sized, dropped_use::picture},
        {"a.aas", other_size, dropped_use::picture},
        {"a.HPI", grid_sized, dropped_use::picture},
        {"fade.bin", grid_sized, dropped_use::grid},
        {"fade", grid_sized, dropped_use::grid},
        {"my.pics/fade", grid_sized, dropped_use::grid},
        {"fade.bin", other_size, dropped_use::none},
        {"fade.bin", {true, 999, false}, dropped_use::none},
        {"fade.bin", {true, 0, false}, dropped_use::none},
        {"picture", image_bytes, dropped_use::picture},  // no picture name, but the library knows it
        {"icon.data", {true, 1000, true}, dropped_use::grid},
        {"pictures.png", folder, dropped_use::none},
        {"fades", folder, dropped_use::none},
        // A table by its text, whatever its name or size, unless named as a picture.
        {"warm.table", table_text, dropped_use::fade_table},
        {"warm", table_text, dropped_use::fade_table},
        {"warm.txt", {true, 1000, false, true}, dropped_use::fade_table},
        {"warm.png", table_text, dropped_use::picture},
        {"WARM.KOA", {true, 1000, false, true}, dropped_use::picture},
        // Text that is no table: the rules as for any other file.
        {"broken.table", {true, 700, false, false}, dropped_use::none},
        {"broken.table", {true, 1000, false, false}, dropped_use::grid},
        // A palette by its name, whatever its content: its reader decides.
        {"pepto.vpl", other_size, dropped_use::palette},
        {"Mine.GPL", grid_sized, dropped_use::palette},
        {"odd.vpl", table_text, dropped_use::palette},
        {"odd.vpl", image_bytes, dropped_use::palette},
        {"pal.vpl.png", other_size, dropped_use::picture},
        {"palettes.gpl", folder, dropped_use::none},
        // A tune by its name, whatever its content: its reader decides.
        {"song.sid", other_size, dropped_use::tune},
        {"SONG.SID", grid_sized, dropped_use::tune},
        {"odd.sid", table_text, dropped_use::tune},
        {"song.sid.png", other_size, dropped_use::picture},
        {"tunes.sid", folder, dropped_use::none},
    };
    for (const row& r : rows)
        EXPECT_EQ(dropped_use_for(r.name, r.facts), r.use) << r.name << " " << r.facts.size;
}

TEST(drop_rules, several_files_give_the_first_picture_and_the_first_grid)
{
    using u = dropped_use;
    struct row {
        std::vector<dropped_use> uses;
        std::optional<std::size_t> picture, grid, fade_table = {}, palette = {};
    };
    const row rows[] = {
        {{}, {}, {}},
        {{u::none, u::none}, {}, {}},
        {{u::grid}, {}, 0},
        {{u::none, u::picture, u::grid, u::picture, u::grid}, 1, 2},
        {{u::grid, u::grid, u::picture}, 2, 0},
        {{u::fade_table}, {}, {}, 0},
        {{u::none, u::fade_table, u::grid, u::fade_table, u::picture}, 4, 2, 1},
        {{u::palette, u::picture, u::palette}, 1, {}, {}, 0},
        {{u::grid, u::none, u::palette}, {}, 0, {}, 2},
    };
    for (const row& r : rows) {
        const drop_choice choice = choose_dropped(r.uses);
        EXPECT_EQ(choice.picture, r.picture);
        EXPECT_EQ(choice.grid, r.grid);
        EXPECT_EQ(choice.fade_table, r.fade_table);
        EXPECT_EQ(choice.palette, r.palette);
    }
}

TEST(drop_rules, several_files_give_the_first_tune)
{
    using u = dropped_use;
    struct row {
        std::vector<dropped_use> uses;
        std::optional<std::size_t> tune, picture;
    };
    const row rows[] = {
        {{u::grid, u::palette}, {}, {}},
        {{u::tune}, 0, {}},
        {{u::none, u::tune, u::picture, u::tune}, 1, 2},
    };
    for (const row& r : rows) {
        const drop_choice choice = choose_dropped(r.uses);
        EXPECT_EQ(choice.tune, r.tune);
        EXPECT_EQ(choice.picture, r.picture);
    }
}
