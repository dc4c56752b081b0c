// The tune is checked first, as the tool has always done: a refused tune is
// the reason even when the picture would be refused too.
#include "c64/program/show_file.h"

#include "core/number_text.h"

#include <algorithm>
#include <array>

bool build_show_file(picture_kind kind, const c64_picture& picture, const fade_grid& grid,
                     const show_request& request, show_file& file, std::string& reason)
{
    file = show_file{};
    show_settings settings;
    settings.delay_ms = request.delay_ms;
    settings.fade_in = request.fade;
    settings.zero_page = request.zero_page.value_or(show_zero_page);
    show_tune_check made;
    const show_tune_check* check = request.tune_check;
    if (request.tune != nullptr) {
        if (check == nullptr) {
            made = check_show_tune(*request.tune, request.song, request.zero_page);
            check = &made;
        }
        if (!check->error.empty()) {
            reason = check->error;
            return false;
        }
        settings.tune = request.tune;
        settings.song = check->song;
        settings.footprint = &check->footprint;
        settings.zero_page = check->zero_page;
    }
    if (request.sequence) {
        settings.sequence = true;
        settings.hold_seconds = request.hold_seconds;
        settings.fade_out = request.fade;
        settings.fade_out.mode = fade_out;
    }
    const fade_grid& second_grid = request.out_grid != nullptr ? *request.out_grid : grid;
    if (!build_show_program(kind, picture, grid, second_grid, settings, file.program, reason))
        return false;
    if (request.tune != nullptr) {
        const show_tune_report report = report_show_tune(*check, file.program.worst_step_cycles, request.delay_ms);
        file.tune_lines = report.map_text;
        file.budget = report.budget;
        file.tune_warning = report.warning;
    }
    file.heavy_warning = show_heavy_steps_warning(file.program.steps_too_heavy, request.tune != nullptr);
    return true;
}

std::string show_map_summary(const show_program& program)
{
    constexpr int ram_start = 0x0200;  // the map's free lines count from here, past the stack
    std::array<bool, 0x10000> used{};
    for (const memory_range& range : program.map)
        std::fill(used.begin() + std::clamp(range.start, 0, 0x10000), used.begin() + std::clamp(range.end, 0, 0x10000),
                  true);
    const long free = std::count(used.begin() + ram_start, used.end(), false);
    std::string text;
    if (program.prg.size() > 2) {
        const int load = program.prg[0] | program.prg[1] << 8;
        const long size = static_cast<long>(program.prg.size()) - 2;
        text = "loads at " + hex_address(load) + "-" + hex_address(static_cast<int>(load + size - 1)) + " (" +
               with_commas(size) + " bytes), ";
    }
    return text + with_commas(free) + " bytes free";
}
