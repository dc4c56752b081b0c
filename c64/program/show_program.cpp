// The plan is made in a fixed order, each piece in the first place that is
// free: the show program at $0801 (where BASIC's SYS must find it), the tune
// where it loads (or, under the KERNAL, a copy below $d000 that the program
// moves up), the VIC-II's bank (0, 1 or 2: screen at its start, bitmap at
// its second 8 KiB; bank 0's screen at $0400 as the plain program has it),
// then each fade player at the first whole page with room.  Nothing above
// $cfff is placed but the tune: the .prg file must not reach the I/O area.
// A tune below $0801 or above $dfff is moved into place by the program.
#include "c64/program/show_program.h"

#include "c64/program/program_code.h"
#include "c64/player/fade_player.h"
#include "c64/program/fade_program.h"
#include "c64/player/player_tables.h"
#include "c64/player/commit_timing.h"

#include "c64_layout.h"
#include "c64_show.h"

#include <algorithm>

namespace {

constexpr int vectors = 0xfffa;
constexpr int bitmap_size = 8000;
constexpr int screen_size = 1000;
constexpr int frames_per_second = 50;

// A bank of the VIC-II with its two screen matrices (the fade draws into the one not shown).
struct vic_bank {
    int bank_bits;  // $dd00 bits 0-1
    int screen;
    int bitmap;
    int d018;
    int screen_b;
    int d018_b;
};

constexpr std::array<vic_bank, 4> vic_banks{{
    {3, 0x0400, 0x2000, 0x18, 0x0c00, 0x38},
    {2, 0x6000, 0x4000, 0x80, 0x6400, 0x90},  // the screens above the bitmap: $6800-$7fff stays with $8000 on
    {2, 0x4000, 0x6000, 0x08, 0x4400, 0x18},
    {1, 0x8000, 0xa000, 0x08, 0x8400, 0x18},
}};

// The show program and its players agree on the first line a commit may start on.
static_assert(c64_show::commit_line == buffered_arm_line);

// The tune's clock from its header's flags (bits 2-3): 1 PAL, 2 NTSC, 0 either or unknown.
int tune_clock(const psid_tune& tune)
{
    const int clock = (tune.flags >> 2) & 3;
    return clock == 1 || clock == 2 ? clock : 0;
}

struct plan {
    std::vector<memory_range> used;  // as the program runs
    std::vector<memory_range> file;  // what the .prg file holds, where it loads

    bool is_free(int start, int end) const
    {
        return std::ranges::none_of(used, [&](const memory_range& r) { return ranges_overlap(start, end, r.start, r.end); }) &&
               std::ranges::none_of(file, [&](const memory_range& r) { return ranges_overlap(start, end, r.start, r.end); });
    }

    // The first whole page from which size bytes are free below $d000, or -1.
    int first_fit(int size) const
    {
        for (int start = 0x0900; start + size <= c64_io_start; start += 0x100)
            if (is_free(start, start + size))
                return start;
        return -1;
    }
};

std::string tune_text(const psid_tune& tune)
{
    std::string text = "tune";
    if (!tune.name.empty())
        text += " \"" + tune.name + "\"";
    if (!tune.author.empty())
        text += " by " + tune.author;
    return text + " (init " + hex_address(tune.init) + ", play " + hex_address(tune.play) + ")";
}

int show_end() { return c64_show::load_address + static_cast<int>(show_code.size()); }

void set_link(std::vector<std::uint8_t>& memory, int link, int target)
{
    memory.at(static_cast<std::size_t>(link + 1)) = static_cast<std::uint8_t>(target & 0xff);
    memory.at(static_cast<std::size_t>(link + 2)) = static_cast<std::uint8_t>(target >> 8);
}

void add_player_ranges(const fade_player& player, const std::string& label, const std::string& what,
                       std::vector<memory_range>& ranges)
{
    const int colours = player.program.symbols.at(label + "_orig_screen");
    ranges.push_back({player.program.origin, player.tables_address, what + " player"});
    ranges.push_back({player.tables_address, colours, what + " tables (colour steps, cell lists)"});
    ranges.push_back({colours, player.end, "the picture's colour data (" + what + ")"});
}

void add_player_labels(const fade_player& player, std::vector<memory_label>& labels)
{
    for (const auto& [name, address] : player.program.symbols)
        if (address >= 0x100 && address >= player.program.origin && address < player.end)
            labels.push_back({address, name});
}

}  // namespace

std::string show_tune_clash(const psid_tune& tune)
{
    const bool clashes = ranges_overlap(tune.load, tune.end, c64_show::load_address, show_end()) ||
                         ranges_overlap(tune.load, tune.end, c64_io_start, c64_io_end) ||
                         ranges_overlap(tune.load, tune.end, vectors, 0x10000);
    if (!clashes)
        return "";
    return "the tune at " + hex_address(tune.load) + "-" + hex_address(tune.end - 1) + " covers " +
           (tune.load < show_end() ? "the program at $0801"
            : tune.end > vectors   ? "the interrupt vectors at $fffa-$ffff"
                                   : "the I/O area");
}

bool build_show_program(picture_kind kind, const c64_picture& picture, const fade_grid& first_grid,
                        const fade_grid& second_grid, const show_settings& settings, show_program& program,
                        std::string& reason)
{
    program = show_program{};
    if (kind != picture_kind::koala && kind != picture_kind::art_studio) {
        reason = "the C64 program needs a Koala or Advanced Art Studio picture";
        return false;
    }
    const bool hires = kind == picture_kind::art_studio;
    plan p;
    p.used.push_back({c64_show::load_address, show_end(), "program: BASIC line, start, interrupt, sequence"});
    p.used.push_back({c64_io_start, c64_io_end, "I/O (colour memory at $d800-$dbe7)"});
    p.used.push_back({vectors, 0x10000, "interrupt vectors"});

    const psid_tune* tune = settings.tune;
    int move_pages = 0, move_from = 0, move_to = 0;
    if (tune != nullptr) {
        const std::string what = tune_text(*tune);
        if (const std::string clash = show_tune_clash(*tune); !clash.empty()) {
            program.map = p.used;
            program.map.push_back({tune->load, tune->end, what});
            reason = clash;
            return false;
        }
        p.used.push_back({tune->load, tune->end, what});
        if (settings.footprint != nullptr) {
            // What the tune writes outside its file is its memory as much as the file is.
            for (const memory_range& extra : settings.footprint->extra_ram) {
                const auto clash = std::ranges::find_if(p.used, [&](const memory_range& r) {
                    return ranges_overlap(extra.start, extra.end, r.start, r.end);
                });
                if (clash != p.used.end()) {
                    program.map = p.used;
                    program.map.push_back(extra);
                    reason = "the tune writes " + hex_address(extra.start) + "-" + hex_address(extra.end - 1) +
                             ", over the " + clash->what;
                    return false;
                }
            }
            p.used.insert(p.used.end(), settings.footprint->extra_ram.begin(), settings.footprint->extra_ram.end());
        }
    }

    const auto bank = std::ranges::find_if(vic_banks, [&](const vic_bank& b) {
        return p.is_free(b.screen, b.screen + screen_size) && p.is_free(b.screen_b, b.screen_b + screen_size) &&
               p.is_free(b.bitmap, b.bitmap + bitmap_size);
    });
    if (bank == vic_banks.end()) {
        program.map = p.used;
        reason = "no bank of the VIC-II has room for the screen and bitmap beside the tune";
        return false;
    }
    p.used.push_back({bank->screen, bank->screen + screen_size, "screen memory"});
    p.used.push_back({bank->screen_b, bank->screen_b + screen_size, "screen memory (the second matrix)"});
    p.used.push_back({bank->bitmap, bank->bitmap + bitmap_size, "bitmap"});

    // The players, each at the first whole page with room for it. A player's size, the same for
    // both, is known once one is built: the first is built where its tables alone would fit,
    // and again further on only when the whole player does not fit there. The lowest page that
    // takes the whole player also takes its tables, so this finds the same place.
    const int player_count = settings.sequence ? 2 : 1;
    std::array<fade_player, 2> players;
    const int group_pages = hires ? 0 : static_cast<int>(c64_cell_groups.size());  // a Koala player's group heads
    const int tables_size = 256 * (fade_length + 3 * c64_block_count + group_pages);
    int size = 0;
    for (int i = 0; i < player_count; ++i) {
        const bool second = i == 1;
        player_settings ps;
        ps.zero_page = settings.zero_page;
        ps.screen = bank->screen;
        ps.label = second ? "out" : "in";
        // The program's own players need no header; their cycle counts only for the frame budget.
        ps.described = settings.footprint != nullptr;
        ps.kind = player_kind::show;
        ps.matrix.screen_b = bank->screen_b;
        ps.matrix.d018_a = bank->d018;
        ps.matrix.d018_b = bank->d018_b;
        ps.show.switch_request = c64_show::switch_request;
        ps.show.switch_background = c64_show::switch_background;
        ps.show.arm_from = c64_show::arm_from;
        const fade_grid& grid = second ? second_grid : first_grid;
        // An Art Studio step has no colour to commit: it may ask for the switch on any line up to
        // the interrupt's.
        ps.show.latest_commit_line = buffered_switch_line - 1;
        if (!hires) {
            commit_load load;
            if (tune != nullptr) {
                load.play_cycles = settings.footprint != nullptr ? settings.footprint->worst_play_cycles : max_play_cycles;
                load.ntsc_tune = tune_clock(*tune) == 2;
            }
            const commit_start start = latest_commit_line(grid, load);
            ps.show.latest_commit_line = start.latest_line;
            program.steps_too_heavy += start.steps_too_heavy;
        }
        const c64_fade_settings& fade = second ? settings.fade_out : settings.fade_in;
        fade_player& player = players[static_cast<std::size_t>(i)];
        const auto build_at = [&](int origin) {
            ps.origin = origin;
            return build_fade_player(kind, picture, grid, fade, ps, player, reason);
        };
        int origin = p.first_fit(size != 0 ? size : tables_size);
        if (origin >= 0) {
            // Where the tables alone fit, the whole player may run into the I/O area or the
            // screen, which it refuses: then a build anywhere tells the size.
            const auto probe_size = [&] {
                // Only the size matters here: a place where the player covers no screen.
                player_settings probe = ps;
                probe.origin = 0x1000;
                probe.screen = 0x0400;
                probe.matrix.screen_b = 0x0c00;
                return build_fade_player(kind, picture, grid, fade, probe, player, reason);
            };
            if (!build_at(origin) && (size != 0 || !probe_size()))
                return false;
            size = player.end - player.program.origin;
            if (!p.is_free(origin, origin + size)) {
                origin = p.first_fit(size);
                if (origin >= 0 && !build_at(origin))
                    return false;
            }
        }
        if (origin < 0) {
            program.map = p.used;
            reason = "there is no room below $d000 for the " + std::string(second ? "fade-out" : "fade-in") +
                     " player and its tables (" + std::to_string(size != 0 ? size : tables_size) + " bytes or more)";
            return false;
        }
        add_player_ranges(player, ps.label, second ? "fade-out" : "fade-in", p.used);
        program.worst_step_cycles = std::max(program.worst_step_cycles, player.cycles.slowest);
    }

    // A tune outside the file's span (under the KERNAL, or below the BASIC start) is loaded into
    // memory below $d000 that nothing else needs, and moved to its place by the program before
    // anything else runs.
    if (tune != nullptr && (tune->load >= c64_io_end || tune->load < c64_show::load_address)) {
        move_to = tune->load >> 8;
        move_pages = ((tune->end - 1) >> 8) - move_to + 1;
        // The move copies whole pages: the rest of the tune's first and last page must hold
        // nothing but the vectors, which the program sets after the move.
        const int span_start = move_to * 0x100, span_end = span_start + move_pages * 0x100;
        const auto shares_a_page = std::ranges::find_if(p.used, [&](const memory_range& r) {
            const bool tune_or_vectors = (r.start == tune->load && r.end == tune->end) || r.start == vectors;
            return !tune_or_vectors && ranges_overlap(span_start, span_end, r.start, r.end);
        });
        if (shares_a_page != p.used.end()) {
            program.map = p.used;
            reason = "the tune at " + hex_address(tune->load) + "-" + hex_address(tune->end - 1) +
                     " shares a page with the " + shares_a_page->what;
            return false;
        }
        const int at = p.first_fit(move_pages * 0x100);
        if (at < 0) {
            program.map = p.used;
            reason = "there is no room below $d000 to load the tune before it moves to " + hex_address(tune->load);
            return false;
        }
        move_from = at >> 8;
        p.file.push_back({at, at + move_pages * 0x100, "the tune as loaded (moved at the start; free then)"});
    }

    // The memory image from $0801 to the end of the file.
    int file_end = show_end();
    for (const auto* list : {&p.used, &p.file})
        for (const memory_range& r : *list)
            if (r.end <= c64_io_start)
                file_end = std::max(file_end, r.end);
    std::vector<std::uint8_t> memory(0x10000);
    std::ranges::copy(show_code, memory.begin() + c64_show::load_address);
    const auto at = [&](int address) -> std::uint8_t& { return memory.at(static_cast<std::size_t>(address)); };
    std::ranges::copy(picture.bitmap, memory.begin() + bank->bitmap);
    for (int i = 0; i < player_count; ++i) {
        const fade_player& player = players[static_cast<std::size_t>(i)];
        std::ranges::copy(player.bytes, memory.begin() + player.program.origin);
    }
    set_link(memory, c64_show::link_in_init, players[0].program.origin);
    set_link(memory, c64_show::link_in_step, players[0].program.origin + 3);
    set_link(memory, c64_show::link_in_commit, players[0].program.origin + 6);
    if (settings.sequence) {
        set_link(memory, c64_show::link_out_init, players[1].program.origin);
        set_link(memory, c64_show::link_out_step, players[1].program.origin + 3);
        set_link(memory, c64_show::link_out_commit, players[1].program.origin + 6);
    }
    if (tune != nullptr) {
        const int loaded_at = move_pages > 0 ? move_from * 0x100 + (tune->load & 0xff) : tune->load;
        std::ranges::copy(tune->data, memory.begin() + loaded_at);
        set_link(memory, c64_show::link_tune_init, tune->init);
        set_link(memory, c64_show::link_tune_play, tune->play);
        at(c64_show::param_song) = static_cast<std::uint8_t>(settings.song - 1);
        at(c64_show::param_tune_clock) = static_cast<std::uint8_t>(tune_clock(*tune));
    }
    const int step_us = video_frames_per_fade_frame(settings.delay_ms) * pal_frame_us;
    for (int i = 0; i < 3; ++i)
        at(c64_show::param_step_us + i) = static_cast<std::uint8_t>(step_us >> (8 * i));
    at(c64_show::param_sequence) = settings.sequence ? 1 : 0;
    const int hold_frames = settings.hold_seconds * frames_per_second;
    at(c64_show::param_hold_frames) = static_cast<std::uint8_t>(hold_frames & 0xff);
    at(c64_show::param_hold_frames + 1) = static_cast<std::uint8_t>(hold_frames >> 8);
    at(c64_show::param_bank_bits) = static_cast<std::uint8_t>(bank->bank_bits);
    at(c64_show::param_d018) = static_cast<std::uint8_t>(bank->d018);
    at(c64_show::param_d016) = static_cast<std::uint8_t>(hires ? c64_layout::d016_hires : c64_layout::d016_multicolour);
    at(c64_show::param_border) = 0;
    at(c64_show::param_irq_line) = static_cast<std::uint8_t>(show_interrupt_line);
    at(c64_show::param_move_pages) = static_cast<std::uint8_t>(move_pages);
    at(c64_show::param_move_from) = static_cast<std::uint8_t>(move_from);
    at(c64_show::param_move_to) = static_cast<std::uint8_t>(move_to);

    program.prg = {static_cast<std::uint8_t>(c64_show::load_address & 0xff),
                   static_cast<std::uint8_t>(c64_show::load_address >> 8)};
    program.prg.insert(program.prg.end(), memory.begin() + c64_show::load_address, memory.begin() + file_end);

    program.map = p.used;
    program.map.insert(program.map.end(), p.file.begin(), p.file.end());
    for (const auto& [name, address] : c64_show::labels)
        if (address >= c64_show::load_address && address < show_end())
            program.labels.push_back({address, std::string(name)});
    for (int i = 0; i < player_count; ++i)
        add_player_labels(players[static_cast<std::size_t>(i)], program.labels);
    program.labels.push_back({bank->screen, "screen"});
    program.labels.push_back({bank->screen_b, "screen_b"});
    program.labels.push_back({bank->bitmap, "bitmap"});
    if (tune != nullptr) {
        program.labels.push_back({tune->load, "tune"});
        program.labels.push_back({tune->init, "tune_init"});
        program.labels.push_back({tune->play, "tune_play"});
    }
    return true;
}

int choose_player_zero_page(const tune_footprint& footprint)
{
    const auto free_from = [&](int start) {
        for (int address = start; address < start + player_zero_page_size; ++address)
            if (footprint_touches_zero_page(footprint, address))
                return false;
        return true;
    };
    if (free_from(show_zero_page))
        return show_zero_page;
    for (int start = player_max_zero_page; start >= player_min_zero_page; --start)
        if (free_from(start))
            return start;
    return -1;
}

show_budget show_frame_budget(int delay_ms, long worst_play_cycles, long worst_step_cycles)
{
    show_budget budget;
    budget.frames_per_step = video_frames_per_fade_frame(delay_ms);
    budget.needed = budget.frames_per_step * worst_play_cycles + worst_step_cycles;
    budget.available = budget.frames_per_step * show_frame_cycles;
    return budget;
}

show_program plain_program_plan(picture_kind kind)
{
    namespace layout = c64_layout;
    const bool hires = kind == picture_kind::art_studio;
    const int code_end = fade_program_code_end(kind);
    const int end = hires ? layout::end_hires : layout::end_multicolour;
    show_program plan;
    plan.map = {
        {layout::screen, layout::screen + screen_size, "screen memory"},
        {layout::load_address, code_end, "program: BASIC line, start, init, step"},
        {layout::bitmap, layout::bitmap + bitmap_size, "bitmap"},
        {layout::maps, layout::orig_screen, "tables (colour steps, cell lists)"},
        {layout::orig_screen, end, "the picture's colour data"},
        {0xa000, 0xc000, "BASIC ROM (RAM beneath: free)"},
        {c64_io_start, c64_io_end, "I/O (colour memory at $d800-$dbe7)"},
        {c64_io_end, 0x10000, "KERNAL ROM (RAM beneath: free)"},
    };
    plan.labels = {
        {layout::entry_start, "start"},   {layout::entry_init, "init"},       {layout::entry_step, "step"},
        {layout::params, "params"},       {layout::screen, "screen"},         {layout::bitmap, "bitmap"},
        {layout::maps, "maps"},           {layout::heads, "heads"},           {layout::nexts, "nexts"},
        {layout::orig_screen, "orig_screen"},
    };
    if (!hires)
        plan.labels.push_back({layout::orig_colram, "orig_colram"});
    return plan;
}
