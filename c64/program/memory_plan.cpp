// The plan is a list of ranges in use, filled in the order of
// c64/program/memory_plan.h; each new piece is checked against all of them.
// A refusal leaves in the list what was placed and the piece that does not
// fit, so that the map shows why.  The players' places come from their
// extent alone, so each is built once, where the plan puts it.
#include "c64/program/memory_plan.h"

#include "c64/player/fade_player.h"
#include "c64/player/player_tables.h"
#include "c64/program/program_code.h"
#include "core/number_text.h"

#include "c64_show.h"

#include <algorithm>

namespace {

constexpr std::array<vic_bank, 4> vic_banks{{
    {3, 0x0400, 0x2000, 0x18, 0x0c00, 0x38},
    {2, 0x6000, 0x4000, 0x80, 0x6400, 0x90},  // the screens above the bitmap: $6800-$7fff stays with $8000 on
    {2, 0x4000, 0x6000, 0x08, 0x4400, 0x18},
    {1, 0x8000, 0xa000, 0x08, 0x8400, 0x18},
}};

bool is_free(const show_memory_plan& plan, int start, int end)
{
    const auto clear = [&](const std::vector<memory_range>& list) {
        return std::ranges::none_of(list, [&](const memory_range& r) { return ranges_overlap(start, end, r.start, r.end); });
    };
    return clear(plan.used) && clear(plan.file);
}

// The first whole page from which size bytes are free below $d000, or -1.
int first_fit(const show_memory_plan& plan, int size)
{
    for (int start = 0x0900; start + size <= c64_io_start; start += 0x100)
        if (is_free(plan, start, start + size))
            return start;
    return -1;
}

std::string tune_text(const psid_tune& tune)
{
    std::string text = "tune";
    if (!tune.name.empty())
        text += " \"" + tune.name + "\"";
    if (!tune.author.empty())
        text += " by " + tune.author;
    return text + " (init " + hex_address(tune.init) + ", play " + hex_address(tune.play) + ")";
}

// The tune where it loads and what it writes outside its file.
bool place_tune(const psid_tune& tune, const tune_footprint* footprint, show_memory_plan& plan, std::string& reason)
{
    plan.used.push_back({tune.load, tune.end, tune_text(tune)});
    if (reason = show_tune_clash(tune); !reason.empty())
        return false;
    if (footprint == nullptr)
        return true;
    // What the tune writes outside its file is its memory as much as the file is.
    for (const memory_range& extra : footprint->extra_ram) {
        const auto clash = std::ranges::find_if(plan.used, [&](const memory_range& r) {
            return ranges_overlap(extra.start, extra.end, r.start, r.end);
        });
        if (clash != plan.used.end()) {
            reason = "the tune writes " + hex_address(extra.start) + "-" + hex_address(extra.end - 1) + ", over the " +
                     clash->what;
            plan.used.push_back(extra);
            return false;
        }
    }
    plan.used.insert(plan.used.end(), footprint->extra_ram.begin(), footprint->extra_ram.end());
    return true;
}

bool place_bank(show_memory_plan& plan, std::string& reason)
{
    const auto bank = std::ranges::find_if(vic_banks, [&](const vic_bank& b) {
        return is_free(plan, b.screen, b.screen + show_screen_size) &&
               is_free(plan, b.screen_b, b.screen_b + show_screen_size) &&
               is_free(plan, b.bitmap, b.bitmap + show_bitmap_size);
    });
    if (bank == vic_banks.end()) {
        reason = "no bank of the VIC-II has room for the screen and bitmap beside the tune";
        return false;
    }
    plan.bank = *bank;
    plan.used.push_back({bank->screen, bank->screen + show_screen_size, "screen memory"});
    plan.used.push_back({bank->screen_b, bank->screen_b + show_screen_size, "screen memory (the second matrix)"});
    plan.used.push_back({bank->bitmap, bank->bitmap + show_bitmap_size, "bitmap"});
    return true;
}

// Each player at the first whole page with room for all of it.
bool place_players(bool hires, show_memory_plan& plan, std::string& reason)
{
    const show_player_extent extent = show_player_size(hires);
    for (int i = 0; i < plan.player_count; ++i) {
        const std::string what = i == 1 ? "fade-out" : "fade-in";
        const int origin = first_fit(plan, extent.size);
        if (origin < 0) {
            // When not even the first player's tables fit, the reason names their size, the least
            // room a player needs; else the whole player's.
            const int group_pages = hires ? 0 : static_cast<int>(c64_cell_groups.size());  // a Koala player's group heads
            const int tables_size = 256 * (fade_length + 3 * c64_block_count + group_pages);
            const bool tables_fit = i > 0 || first_fit(plan, tables_size) >= 0;
            reason = "there is no room below $d000 for the " + what + " player and its tables (" +
                     std::to_string(tables_fit ? extent.size : tables_size) + " bytes or more)";
            return false;
        }
        plan.player_origins[static_cast<std::size_t>(i)] = origin;
        plan.used.push_back({origin, origin + extent.tables, what + " player"});
        plan.used.push_back({origin + extent.tables, origin + extent.colours, what + " tables (colour steps, cell lists)"});
        plan.used.push_back({origin + extent.colours, origin + extent.size, "the picture's colour data (" + what + ")"});
    }
    return true;
}

// A tune outside the file's span (under the KERNAL, or below the BASIC start) is loaded into
// memory below $d000 that nothing else needs, and moved to its place by the program before
// anything else runs.
bool place_tune_move(const psid_tune& tune, show_memory_plan& plan, std::string& reason)
{
    plan.tune_loaded_at = tune.load;
    if (tune.load < c64_io_end && tune.load >= c64_show::load_address)
        return true;
    tune_move& move = plan.move;
    move.to = tune.load >> 8;
    move.pages = ((tune.end - 1) >> 8) - move.to + 1;
    // The move copies whole pages: the rest of the tune's first and last page must hold
    // nothing but the vectors, which the program sets after the move.
    const int span_start = move.to * 0x100, span_end = span_start + move.pages * 0x100;
    const auto shares_a_page = std::ranges::find_if(plan.used, [&](const memory_range& r) {
        const bool tune_or_vectors = (r.start == tune.load && r.end == tune.end) || r.start == show_vectors;
        return !tune_or_vectors && ranges_overlap(span_start, span_end, r.start, r.end);
    });
    if (shares_a_page != plan.used.end()) {
        reason = "the tune at " + hex_address(tune.load) + "-" + hex_address(tune.end - 1) + " shares a page with the " +
                 shares_a_page->what;
        return false;
    }
    const int at = first_fit(plan, move.pages * 0x100);
    if (at < 0) {
        reason = "there is no room below $d000 to load the tune before it moves to " + hex_address(tune.load);
        return false;
    }
    move.from = at >> 8;
    plan.tune_loaded_at = at + (tune.load & 0xff);
    plan.file.push_back({at, at + move.pages * 0x100, "the tune as loaded (moved at the start; free then)"});
    return true;
}

}  // namespace

int show_code_end() { return c64_show::load_address + static_cast<int>(show_code.size()); }

show_player_extent show_player_size(bool hires)
{
    // The code and tables of the show program's kind at a whole page, as the plan places them;
    // the commit's arm the longer one, which an Art Studio player always has (a Koala player's
    // shorter one ends in the same page).
    static const std::array<show_player_extent, 2> extents = [] {
        std::array<show_player_extent, 2> sizes{};
        for (const bool kind_hires : {false, true}) {
            player_settings settings;
            settings.origin = 0x1000;
            settings.kind = player_kind::show;
            settings.show.latest_commit_line = buffered_switch_line - 1;
            const player_extent extent =
                fade_player_extent(kind_hires ? picture_kind::art_studio : picture_kind::koala, settings);
            sizes[kind_hires ? 1 : 0] = {extent.code, extent.tables, extent.size};
        }
        return sizes;
    }();
    return extents[hires ? 1 : 0];
}

std::string show_tune_clash(const psid_tune& tune)
{
    const bool clashes = ranges_overlap(tune.load, tune.end, c64_show::load_address, show_code_end()) ||
                         ranges_overlap(tune.load, tune.end, c64_io_start, c64_io_end) ||
                         ranges_overlap(tune.load, tune.end, show_vectors, 0x10000);
    if (!clashes)
        return "";
    return "the tune at " + hex_address(tune.load) + "-" + hex_address(tune.end - 1) + " covers " +
           (tune.load < show_code_end() ? "the program at $0801"
            : tune.end > show_vectors   ? "the interrupt vectors at $fffa-$ffff"
                                        : "the I/O area");
}

bool plan_show_memory(bool hires, int player_count, const psid_tune* tune, const tune_footprint* footprint,
                      show_memory_plan& plan, std::string& reason, int rate_code_size)
{
    plan = show_memory_plan{};
    plan.player_count = player_count;
    plan.used.push_back({c64_show::load_address, show_code_end(), "program: BASIC line, start, interrupt, sequence"});
    plan.used.push_back({c64_io_start, c64_io_end, "I/O (colour memory at $d800-$dbe7)"});
    plan.used.push_back({show_vectors, 0x10000, "interrupt vectors"});
    if (tune != nullptr && !place_tune(*tune, footprint, plan, reason))
        return false;
    if (!place_bank(plan, reason) || !place_players(hires, plan, reason))
        return false;
    if (rate_code_size > 0) {
        plan.rate_code = first_fit(plan, rate_code_size);
        if (plan.rate_code < 0) {
            reason = "there is no room below $d000 for the code that plays the tune at its CIA rate (" +
                     std::to_string(rate_code_size) + " bytes)";
            return false;
        }
        plan.used.push_back({plan.rate_code, plan.rate_code + rate_code_size, "the tune's rate code (CIA timing)"});
    }
    if (tune != nullptr && !place_tune_move(*tune, plan, reason))
        return false;
    plan.file_end = show_code_end();
    for (const auto* list : {&plan.used, &plan.file})
        for (const memory_range& r : *list)
            if (r.end <= c64_io_start)
                plan.file_end = std::max(plan.file_end, r.end);
    return true;
}
