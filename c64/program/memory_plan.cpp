// The plan is a list of ranges in use, filled in the order of
// c64/program/memory_plan.h; each new piece is checked against all of them.
// A refusal leaves in the list what was placed and the piece that does not
// fit, so that the map shows why.  The players' places come from their
// extent alone, so each is built once, where the plan puts it.  The first
// layout is planned exactly as the program always was, so that every program
// it fits comes out byte for byte the same; the others, each with the code
// moved, only when it does not fit.  Of the layouts that fail, the one that
// got farthest tells what did not fit.
#include "c64/program/memory_plan.h"

#include "c64/player/fade_player.h"
#include "c64/player/player_tables.h"
#include "c64/program/program_code.h"
#include "core/number_text.h"

#include "c64_show.h"

#include <algorithm>

namespace {

// How far a plan got: each piece placed counts one more.
enum class plan_stage { tune, bank, players, rate_code, code, tune_move, bitmap_move, done };

constexpr int first_page = 0x0900;  // nothing is placed below: the program or its start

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
    for (int start = first_page; start + size <= c64_io_start; start += 0x100)
        if (is_free(plan, start, start + size))
            return start;
    return -1;
}

std::string tune_text(const psid_tune& tune)
{
    std::string text = "tune";
    if (!tune.name.empty())
        text += " \"" + psid_text(tune.name) + "\"";
    if (!tune.author.empty())
        text += " by " + psid_text(tune.author);
    return text + " (init " + hex_address(tune.init) + ", play " + hex_address(tune.play) + ")";
}

bool is_program(const show_memory_plan& plan, const memory_range& r)
{
    return r.start == show_load_address && r.end == show_code_end() && plan.code_origin == show_load_address;
}

// The tune where it loads and what it writes outside its file. blocked: it clashes with the
// program's code at $0801, which another layout moves.
bool place_tune(const psid_tune& tune, const tune_footprint* footprint, show_memory_plan& plan, std::string& reason,
                bool& blocked)
{
    plan.used.push_back({tune.load, tune.end, tune_text(tune)});
    if (reason = show_tune_clash(tune); !reason.empty())
        return false;
    if (plan.code_origin == show_load_address && ranges_overlap(tune.load, tune.end, show_load_address, show_code_end())) {
        reason = "the tune at " + hex_address(tune.load) + "-" + hex_address(tune.end - 1) +
                 " covers the program at $0801";
        blocked = true;
        return false;
    }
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
            blocked = is_program(plan, *clash);
            plan.used.push_back(extra);
            return false;
        }
    }
    plan.used.insert(plan.used.end(), footprint->extra_ram.begin(), footprint->extra_ram.end());
    return true;
}

// The screens may lie over the start of a moved program: the players draw them only once it
// has run.
bool bank_is_free(const show_memory_plan& plan, const vic_bank& b)
{
    const auto screen_free = [&](int screen) {
        return std::ranges::none_of(plan.used, [&](const memory_range& r) {
                   return ranges_overlap(screen, screen + show_screen_size, r.start, r.end);
               }) &&
               std::ranges::none_of(plan.file, [&](const memory_range& r) {
                   return r.start != show_load_address && ranges_overlap(screen, screen + show_screen_size, r.start, r.end);
               });
    };
    return screen_free(b.screen) && screen_free(b.screen_b) && is_free(plan, b.bitmap, b.bitmap + show_bitmap_size);
}

void take_bank(show_memory_plan& plan, const vic_bank& bank)
{
    plan.bank = bank;
    plan.bitmap_loaded_at = bank.bitmap;
    plan.used.push_back({bank.screen, bank.screen + show_screen_size, "screen memory"});
    plan.used.push_back({bank.screen_b, bank.screen_b + show_screen_size, "screen memory (the second matrix)"});
    plan.used.push_back({bank.bitmap, bank.bitmap + show_bitmap_size,
                         bank.bitmap >= c64_io_end ? "bitmap (moved here by the start)" : "bitmap"});
}

// The first of the program's first layouts with room.
bool place_first_bank(show_memory_plan& plan, std::string& reason)
{
    const auto& banks = first_vic_layouts();
    const auto bank = std::ranges::find_if(banks, [&](const vic_bank& b) { return bank_is_free(plan, b); });
    if (bank == banks.end()) {
        reason = "no bank of the VIC-II has room for the screen and bitmap beside the tune";
        return false;
    }
    take_bank(plan, *bank);
    return true;
}

bool place_bank(const vic_bank& bank, show_memory_plan& plan, std::string& reason)
{
    if (!bank_is_free(plan, bank)) {
        reason = "the screens and bitmap of " + vic_layout_text(bank) + " are not free";
        return false;
    }
    take_bank(plan, bank);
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

// The code moved off $0801: at a byte into the first page with room for it.
bool place_code(show_memory_plan& plan, std::string& reason)
{
    const int offset = show_load_address & 0xff;
    const int page = first_fit(plan, offset + show_code_size());
    if (page < 0) {
        reason = "there is no room below $d000 for the program's code (" + std::to_string(show_code_size()) +
                 " bytes), moved off $0801";
        return false;
    }
    plan.code_origin = page + offset;
    plan.used.push_back({plan.code_origin, plan.code_origin + show_code_size(), "program: interrupt, sequence"});
    return true;
}

// A tune outside the file's span (under the KERNAL, below the BASIC start, or over the
// start of a moved program) is loaded into memory below $d000 that nothing else needs, and
// moved to its place by the program before anything else runs.  Beside a moved program,
// only the pages of a tune below $0900 are: the file holds the rest where it belongs.
bool place_tune_move(const psid_tune& tune, show_memory_plan& plan, std::string& reason, bool& blocked)
{
    plan.tune_loaded_at = tune.load;
    const bool moved_program = plan.code_origin != show_load_address;
    const bool over_start = moved_program && ranges_overlap(tune.load, tune.end, show_load_address, show_start_end());
    if (tune.load < c64_io_end && tune.load >= show_load_address && !over_start)
        return true;
    tune_move& move = plan.move;
    move.to = tune.load >> 8;
    move.pages = ((tune.end - 1) >> 8) - move.to + 1;
    const bool first_pages_only = moved_program && tune.load < first_page && tune.end > first_page;
    if (first_pages_only)
        move.pages = (first_page >> 8) - move.to;
    // The move copies whole pages: the rest of the tune's first and last page must hold
    // nothing but the vectors, which the program sets after the move (and the start, done by then).
    const int span_start = move.to * 0x100, span_end = span_start + move.pages * 0x100;
    const auto shares_a_page = std::ranges::find_if(plan.used, [&](const memory_range& r) {
        const bool tune_or_vectors = (r.start == tune.load && r.end == tune.end) || r.start == show_vectors;
        return !tune_or_vectors && ranges_overlap(span_start, span_end, r.start, r.end);
    });
    if (shares_a_page != plan.used.end()) {
        reason = "the tune at " + hex_address(tune.load) + "-" + hex_address(tune.end - 1) + " shares a page with the " +
                 shares_a_page->what;
        blocked = is_program(plan, *shares_a_page);
        return false;
    }
    const int at = first_fit(plan, move.pages * 0x100);
    if (at < 0) {
        reason = "there is no room below $d000 to load the tune before it moves to " + hex_address(tune.load);
        return false;
    }
    move.from = at >> 8;
    plan.tune_loaded_at = at + (tune.load & 0xff);
    plan.file.push_back({at, at + move.pages * 0x100,
                         first_pages_only ? "the tune's first pages as loaded (moved at the start; free then)"
                                          : "the tune as loaded (moved at the start; free then)"});
    return true;
}

// A bitmap under the KERNAL is loaded below $d000, whole pages, and moved by the start.
bool place_bitmap_move(show_memory_plan& plan, std::string& reason)
{
    if (plan.bank.bitmap < c64_io_end)
        return true;
    start_move& move = plan.bitmap_move;
    move.to = plan.bank.bitmap >> 8;
    move.pages = (show_bitmap_size + 0xff) >> 8;
    const int at = first_fit(plan, move.pages * 0x100);
    if (at < 0) {
        reason = "there is no room below $d000 to load the bitmap before it moves to " + hex_address(plan.bank.bitmap);
        return false;
    }
    move.from = at >> 8;
    plan.bitmap_loaded_at = at;
    plan.file.push_back({at, at + move.pages * 0x100, "the bitmap as loaded (moved at the start; free then)"});
    return true;
}

// A CIA-timed tune's rate code (size bytes, 0: none) at the first page with room after the players.
bool place_rate_code(int size, show_memory_plan& plan, std::string& reason)
{
    if (size <= 0)
        return true;
    plan.rate_code = first_fit(plan, size);
    if (plan.rate_code < 0) {
        reason = "there is no room below $d000 for the code that plays the tune at its CIA rate (" +
                 std::to_string(size) + " bytes)";
        return false;
    }
    plan.used.push_back({plan.rate_code, plan.rate_code + size, "the tune's rate code (CIA timing)"});
    return true;
}

void set_file_end(show_memory_plan& plan)
{
    plan.file_end = plan.code_origin == show_load_address ? show_code_end() : show_start_end();
    for (const auto* list : {&plan.used, &plan.file})
        for (const memory_range& r : *list)
            if (r.end <= c64_io_start)
                plan.file_end = std::max(plan.file_end, r.end);
}

void start_plan(show_memory_plan& plan, int player_count)
{
    plan = show_memory_plan{};
    plan.player_count = player_count;
    plan.used.push_back({c64_io_start, c64_io_end, "I/O (colour memory at $d800-$dbe7)"});
    plan.used.push_back({show_vectors, 0x10000, "interrupt vectors"});
}

// The program's first layout: its code at $0801, the first of its banks with room.
plan_stage plan_first(bool hires, int player_count, const psid_tune* tune, const tune_footprint* footprint,
                      int rate_code_size, show_memory_plan& plan, std::string& reason, bool& blocked)
{
    start_plan(plan, player_count);
    plan.used.insert(plan.used.begin(),
                     {show_load_address, show_code_end(), "program: BASIC line, start, interrupt, sequence"});
    if (tune != nullptr && !place_tune(*tune, footprint, plan, reason, blocked))
        return plan_stage::tune;
    if (!place_first_bank(plan, reason))
        return plan_stage::bank;
    if (!place_players(hires, plan, reason))
        return plan_stage::players;
    if (!place_rate_code(rate_code_size, plan, reason))
        return plan_stage::rate_code;
    if (tune != nullptr && !place_tune_move(*tune, plan, reason, blocked))
        return plan_stage::tune_move;
    set_file_end(plan);
    return plan_stage::done;
}

// Another layout: the start at $0801, the code wherever it fits.
plan_stage plan_moved(const vic_bank& bank, bool hires, int player_count, const psid_tune* tune,
                      const tune_footprint* footprint, int rate_code_size, show_memory_plan& plan,
                      std::string& reason)
{
    bool blocked = false;
    start_plan(plan, player_count);
    plan.code_origin = -1;  // not at $0801; placed below
    plan.file.push_back({show_load_address, show_start_end(), "start: BASIC line, moves (free once the program runs)"});
    if (tune != nullptr && !place_tune(*tune, footprint, plan, reason, blocked))
        return plan_stage::tune;
    if (!place_bank(bank, plan, reason))
        return plan_stage::bank;
    if (!place_players(hires, plan, reason))
        return plan_stage::players;
    if (!place_rate_code(rate_code_size, plan, reason))
        return plan_stage::rate_code;
    if (!place_code(plan, reason))
        return plan_stage::code;
    if (tune != nullptr && !place_tune_move(*tune, plan, reason, blocked))
        return plan_stage::tune_move;
    if (!place_bitmap_move(plan, reason))
        return plan_stage::bitmap_move;
    set_file_end(plan);
    return plan_stage::done;
}

}  // namespace

int show_code_end() { return show_load_address + show_code_size(); }

int show_code_size() { return static_cast<int>(show_code.size()); }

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
    const bool io = ranges_overlap(tune.load, tune.end, c64_io_start, c64_io_end);
    if (!io && !ranges_overlap(tune.load, tune.end, show_vectors, 0x10000))
        return "";
    return "the tune at " + hex_address(tune.load) + "-" + hex_address(tune.end - 1) + " covers " +
           (io ? "the I/O area" : "the interrupt vectors at $fffa-$ffff");
}

bool plan_show_memory(bool hires, int player_count, const psid_tune* tune, const tune_footprint* footprint,
                      show_memory_plan& plan, std::string& reason, int rate_code_size)
{
    bool blocked = false;
    if (plan_first(hires, player_count, tune, footprint, rate_code_size, plan, reason, blocked) == plan_stage::done)
        return true;
    if (tune != nullptr && !show_tune_clash(*tune).empty())
        return false;  // the same in every layout
    if (show_code_at(show_load_address + 0x100).empty())
        return false;  // the code cannot move
    show_memory_plan farthest, attempt;
    std::string farthest_reason, attempt_reason;
    plan_stage farthest_stage = plan_stage::tune;
    const vic_bank* farthest_bank = nullptr;
    for (const vic_bank& bank : all_vic_layouts()) {
        const plan_stage stage = plan_moved(bank, hires, player_count, tune, footprint, rate_code_size, attempt, attempt_reason);
        if (stage == plan_stage::done) {
            plan = std::move(attempt);
            reason.clear();
            return true;
        }
        if (farthest_bank == nullptr || stage > farthest_stage) {
            farthest = attempt;
            farthest_reason = attempt_reason;
            farthest_stage = stage;
            farthest_bank = &bank;
        }
    }
    const std::string where = vic_layout_text(*farthest_bank) + " with the program's code moved off $0801";
    if (blocked) {
        plan = std::move(farthest);
        reason = farthest_reason + " (in every layout; the farthest: " + where + ")";
    } else {
        reason += "; nor in any other layout (the farthest, " + where + ": " + farthest_reason + ")";
    }
    return false;
}
