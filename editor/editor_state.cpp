#include "editor/editor_state.h"

editor_state_record editor_state;

void set_editor_defaults()
{
    editor_state.quit_requested = false;
    editor_state.screen_dirty = false;
    editor_state.erasing = false;
    editor_state.grid_visible = true;
    editor_state.values_visible = true;
    editor_state.current_value = 1;
    editor_state.preview_delay = 40;
    editor_state.preview_scale = 1;
    editor_state.c64_colours = false;
    editor_state.c64_fade_table = 0;
    editor_state.c64_given_table.reset();
    editor_state.tune_worst_play_cycles = 0;
}

std::size_t c64_fade_table_count()
{
    return built_in_fade_tables.size() + (editor_state.c64_given_table ? 1 : 0);
}

const colour_paths& c64_fade_table_paths()
{
    const std::size_t table = editor_state.c64_fade_table % c64_fade_table_count();
    return table < built_in_fade_tables.size() ? built_in_fade_tables[table].paths
                                               : editor_state.c64_given_table->paths;
}

std::string_view c64_fade_table_name()
{
    const std::size_t table = editor_state.c64_fade_table % c64_fade_table_count();
    if (table == 0)
        return {};
    return table < built_in_fade_tables.size() ? built_in_fade_tables[table].name
                                               : std::string_view(editor_state.c64_given_table->name);
}
