// The cost page's kept figures cannot go stale: after each edit of a table
// (a stroke, its undo, another fade table, another delay, a tune dropped and
// forgotten, the other direction, another picture), worked out ahead as the
// main loop does when the editor is idle, the figures the page shows are
// those of a fresh count by the C64 library for the editor's state then; and
// the page drawn ahead with them is the page drawn in full.
#include "app/history.h"
#include "app/mouse_tools.h"
#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/given_tune.h"
#include "editor/video.h"
#include "c64/program/fade_costs.h"
#include "fade/c64_preview.h"
#include "fade/cost_page.h"
#include "picture/background.h"
#include "picture/c64_background.h"
#include "tests/support/c64_files.h"
#include "tests/support/pictures.h"
#include "tests/support/render_fixture.h"
#include "tests/support/scratch.h"

#include <functional>

namespace {

bool same_costs(const fade_costs& a, const fade_costs& b)
{
    if (a.frames.size() != b.frames.size() || fade_cost_lines(a) != fade_cost_lines(b))
        return false;
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        const frame_cost& x = a.frames[i];
        const frame_cost& y = b.frames[i];
        if (x.cells != y.cells || x.step_cycles != y.step_cycles || x.needed != y.needed || x.late != y.late)
            return false;
    }
    return a.delay_ms == b.delay_ms && a.play_cycles == b.play_cycles && a.frames_per_step == b.frames_per_step &&
           a.available == b.available && a.worst_frame == b.worst_frame;
}

// What the library counts afresh for the editor's state, in the mode.
fade_costs fresh_costs(preview_mode mode)
{
    fade_costs costs;
    std::string reason;
    const c64_fade_settings settings{mode, default_ladder, c64_fade_table_paths()};
    EXPECT_TRUE(count_fade_costs(c64_background.kind, c64_background.picture, fadedata, settings,
                                 editor_state.preview_delay, editor_state.tune_worst_play_cycles, costs, reason))
        << reason;
    return costs;
}

}  // namespace

TEST_F(render_test, cost_page_figures_worked_out_ahead_are_those_of_a_fresh_count)
{
    std::string error;
    ASSERT_TRUE(load_background(fixture_path(multicolour_fixture), error)) << error;
    for (int i = 0; i < fade_cell_count; ++i)
        fadedata[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i < 300 ? 90 : 1 + (i * 37) % 200);
    editor_state.c64_colours = true;  // the fade table key works with the C64 colours on
    const std::string tune = write_scratch_file("song.sid", psid_file_bytes(test_psid{}));

    struct edit_case {
        const char* name;
        preview_mode mode;
        bool changes_figures;  // the figures before the edit are not those after it
        std::function<void()> edit;
    };
    const auto stroke = [] {
        editor_state.current_value = 90;
        editor_state.painting = true;
        history_open_step();
        for (int column = 0; column < 12; ++column)
            paint_and_erase_cell({column, 20});
        editor_state.painting = false;
        history_close_step();
    };
    const std::vector<edit_case> edits{
        {"a stroke", fade_in, true, stroke},
        {"its undo", fade_in, true, [] { EXPECT_TRUE(history_undo()); }},
        {"its redo", fade_in, true, [] { EXPECT_TRUE(history_redo()); }},
        {"the next fade table", fade_in, false, [] { next_c64_fade_table(); }},
        {"another delay", fade_in, true, [] { editor_state.preview_delay = 20; }},
        {"a tune dropped", fade_in, true, [&] { EXPECT_TRUE(take_tune_file(tune, error)) << error; }},
        {"the tune forgotten", fade_in, true, [] { forget_tune(); }},
        {"the fade-out", fade_out, true, [] {}},
        {"the fade-in again", fade_in, true, [] {}},
        {"another picture", fade_in, true,
         [&] { EXPECT_TRUE(load_background(fixture_path(hires_fixture), error)) << error; }},
    };
    count_fade_costs_ahead();
    fade_costs before = fresh_costs(fade_in);
    for (const edit_case& e : edits) {
        e.edit();
        count_fade_costs_ahead();
        const fade_costs* kept = nullptr;
        std::string reason;
        ASSERT_TRUE(current_fade_costs(e.mode, kept, reason)) << e.name << ": " << reason;
        const fade_costs fresh = fresh_costs(e.mode);
        EXPECT_TRUE(same_costs(*kept, fresh)) << e.name;
        if (e.changes_figures) {
            EXPECT_FALSE(same_costs(before, fresh)) << e.name << " should change the figures";
        }
        before = fresh;

        draw_cost_page(e.mode);
        const pixel_image shown = read_texture(screen_texture);
        forget_cost_page();
        draw_cost_page(e.mode);
        EXPECT_TRUE(read_texture(screen_texture).pixels == shown.pixels) << e.name << ": the page drawn in full differs";
    }
    forget_tune();
    forget_cost_page();  // the kept page goes before the renderer
}
