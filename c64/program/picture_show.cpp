// The show in three steps: the plan of the fixed pieces, the tune and the
// player place; then for each entry of the show table its blocks, built (the
// players at the place, for the entry's slot) and crunched once each (a
// player's code maybe the first player's with a patch list), then placed
// where they fit, the largest first; then the memory image from $0801 to the
// file's end, with the show table, the links and the parameters poked in at the labels
// of the generated c64_picture_show.h.
#include "c64/program/picture_show.h"

#include "c64/crunch/crunch.h"
#include "c64/player/commit_timing.h"
#include "c64/player/fade_player.h"
#include "c64/program/fade_program.h"
#include "c64/program/memory_plan.h"
#include "c64/program/picture_show_code.h"
#include "c64/program/picture_show_plan.h"
#include "c64/program/show_program.h"

#include "c64_picture_show.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

namespace code = c64_picture_show;

static_assert(code::commit_line == buffered_arm_line);
static_assert(code::max_pictures == max_show_entries);
static_assert(code::decrunch_zp == show_decrunch_zero_page);

constexpr int frames_per_second = 50;

// An entry's blocks: the bitmap, then the fade-in and the fade-out player's three segments each
// (code, tables, colour data), then each player's patch list (none: its code is its own). A
// player's code differs from the show's first only in a few bytes (the slot's screens and $d018,
// the fade-out's background frame), so it takes the first's code block and lists the bytes that
// differ, plain, as picture_show.asm's patch_player reads them; else its code is a block of its own.
constexpr int segment_count = 3;
constexpr int patch_block = 1 + 2 * segment_count;  // the fade-in's; the fade-out's follows
constexpr int block_count = patch_block + 2;
constexpr std::array<const char*, block_count> block_names{
    "bitmap",          "fade-in player: code",  "fade-in player: tables",  "fade-in player: colour data",
    "fade-out player: code", "fade-out player: tables", "fade-out player: colour data",
    "fade-in player: its code's patch list", "fade-out player: its code's patch list"};
constexpr std::size_t most_patches = 84;  // records: patch_player's Y walks one page

// One entry's blocks before crunching (none: not needed) and where they lie crunched.
struct entry_blocks {
    std::array<std::vector<std::uint8_t>, block_count> plain;
    std::array<int, block_count> at{};
};

// The show's blocks by their bytes before crunching: a block made twice lies once.
// A block lies in one chunk or, where no free range holds it whole, in several, each crunched
// alone and followed by the address of the next (0 after the last).
constexpr int link_size = 2;
constexpr std::size_t least_chunk = 256;  // of the block's bytes: a smaller part is not worth a chunk
struct show_chunk {
    std::vector<std::uint8_t> crunched;
    int at = 0;
};
struct show_block {
    std::vector<show_chunk> chunks;
    std::string what;     // the first entry's name for it
    bool patch = false;   // a patch list: plain, in one piece
};
// Blocks ordered by size, then bytes: a plain order that g++ 12 at -O3 does not mistake (as it does
// vector's own <=>) for a read past the bytes.
struct bytes_order {
    bool operator()(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) const
    {
        if (a.size() != b.size())
            return a.size() < b.size();
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return a[i] < b[i];
        return false;
    }
};
using show_blocks = std::map<std::vector<std::uint8_t>, show_block, bytes_order>;

player_settings slot_player(const picture_show_plan& plan, const picture_show_settings& settings, int slot, bool out)
{
    player_settings ps;
    ps.origin = out ? plan.out_place : plan.place;
    ps.zero_page = settings.zero_page;
    ps.screen = show_slot_screens[slot];
    ps.label = out ? "out" : "in";
    ps.described = false;
    ps.kind = player_kind::show;
    ps.matrix.screen_b = show_slot_screens[slot] + 0x400;
    ps.matrix.d018_a = show_slot_d018[slot][0];
    ps.matrix.d018_b = show_slot_d018[slot][1];
    ps.show.switch_request = code::switch_request;
    ps.show.switch_background = code::switch_background;
    ps.show.arm_from = code::arm_from;
    return ps;
}

// The player of picture's grid (a fade-out when out) at its place for slot, as bytes.
bool build_slot_player(const show_picture& picture, const picture_show_plan& plan,
                       const picture_show_settings& settings, int slot, bool out, std::vector<std::uint8_t>& bytes,
                       std::string& reason)
{
    player_settings ps = slot_player(plan, settings, slot, out);
    const fade_grid& grid = out ? picture.fade_out : picture.fade_in;
    commit_load load;
    if (settings.tune != nullptr) {
        load.play_cycles = settings.footprint != nullptr ? settings.footprint->worst_play_cycles : max_play_cycles;
        load.ntsc_tune = psid_clock(*settings.tune) == 2;
    }
    ps.show.latest_commit_line = latest_commit_line(grid, load).latest_line;
    c64_fade_settings fade = settings.fade;
    fade.mode = out ? fade_out : fade_in;
    fade_player player;
    if (!build_fade_player(picture_kind::koala, picture.picture, grid, fade, ps, player, reason)) {
        reason = picture.name + ": " + reason;
        return false;
    }
    bytes = player.bytes;
    return true;
}

// The patch list that makes base into code (offset, byte; $ff after the last), or none when they
// differ in size or in more than most_patches bytes.
std::vector<std::uint8_t> code_patch(const std::vector<std::uint8_t>& base, const std::vector<std::uint8_t>& code)
{
    std::vector<std::uint8_t> patch;
    if (base.size() != code.size())
        return patch;
    for (std::size_t i = 0; i < code.size(); ++i)
        if (code[i] != base[i])
            patch.insert(patch.end(), {static_cast<std::uint8_t>(i & 0xff), static_cast<std::uint8_t>(i >> 8), code[i]});
    if (patch.size() > 3 * most_patches)
        return {};
    patch.insert(patch.end(), {0, 0xff});
    return patch;
}

std::string block_name(const show_picture& picture, int entry, int block)
{
    return "picture " + std::to_string(entry + 1) + " (" + picture.name + "): " +
           block_names[static_cast<std::size_t>(block)];
}

// Builds the entry's blocks and crunches those not made before; with_out: the fade-out's too.
bool build_entry(const show_picture& picture, int entry, bool with_out, const picture_show_settings& settings,
                 const picture_show_plan& plan, std::vector<std::uint8_t>& base_code, show_blocks& made,
                 entry_blocks& blocks, std::string& reason)
{
    const int slot = entry % show_slot_count;
    const show_player_extent extent = show_player_size(false);
    const std::array<int, segment_count + 1> bounds{0, extent.tables, extent.colours, extent.size};
    blocks.plain[0].assign(picture.picture.bitmap.begin(), picture.picture.bitmap.end());
    for (const bool out : {false, true}) {
        if (out && !with_out)
            break;
        std::vector<std::uint8_t> player;
        if (!build_slot_player(picture, plan, settings, slot, out, player, reason))
            return false;
        for (std::size_t segment = 0; segment < segment_count; ++segment)
            blocks.plain[(out ? 4 : 1) + segment].assign(player.begin() + bounds[segment],
                                                         player.begin() + bounds[segment + 1]);
        std::vector<std::uint8_t>& code = blocks.plain[out ? 4 : 1];
        if (base_code.empty())
            base_code = code;
        else if (code != base_code) {
            std::vector<std::uint8_t> patch = code_patch(base_code, code);
            if (!patch.empty()) {
                blocks.plain[static_cast<std::size_t>(patch_block + (out ? 1 : 0))] = std::move(patch);
                code = base_code;
            }
        }
    }
    for (std::size_t b = 0; b < block_count; ++b) {
        const std::vector<std::uint8_t>& plain = blocks.plain[b];
        if (plain.empty() || made.contains(plain))
            continue;
        const bool patch = b >= patch_block;  // never as long as a segment, so no block's twin
        made.emplace(plain, show_block{{{patch ? plain : crunch(plain), 0}},
                                       block_name(picture, entry, static_cast<int>(b)), patch});
    }
    return true;
}

std::string chunk_name(const show_block& block, int part, std::size_t plain, std::size_t crunched)
{
    if (block.patch)
        return block.what + " (" + std::to_string(plain) + " bytes, not crunched)";
    return block.what + (part > 0 ? ", part " + std::to_string(part) : "") + " (crunched, " + std::to_string(plain) +
           " -> " + std::to_string(crunched) + " bytes)";
}

// The block in chunks, each the longest rest of plain whose crunched bytes fill the largest free
// range; false with the reason when what is left finds no range for least_chunk bytes.
bool place_in_chunks(std::span<const std::uint8_t> plain, show_block& block, picture_show_plan& plan,
                     std::string& reason)
{
    block.chunks.clear();
    for (std::size_t from = 0; from < plain.size();) {
        const memory_range gap = largest_show_gap(plan);
        const auto room = static_cast<std::size_t>(std::max(gap.end - gap.start - link_size, 0));
        const std::span<const std::uint8_t> rest = plain.subspan(from);
        std::vector<std::uint8_t> crunched = crunch(rest);
        std::size_t length = rest.size();
        if (crunched.size() > room) {
            std::size_t fits = 0, too_long = rest.size();  // the longest prefix that fits, by halves
            std::vector<std::uint8_t> fitting;
            while (too_long - fits > 1) {
                const std::size_t middle = (fits + too_long) / 2;
                std::vector<std::uint8_t> tried = crunch(rest.first(middle));
                if (tried.size() <= room) {
                    fits = middle;
                    fitting = std::move(tried);
                } else {
                    too_long = middle;
                }
            }
            if (fits < least_chunk) {
                reason = "there is no room below $d000 for " + block.what + " (" + std::to_string(rest.size()) +
                         " of its " + std::to_string(plain.size()) + " bytes still to place)";
                return false;
            }
            length = fits;
            crunched = std::move(fitting);
        }
        const int part = static_cast<int>(block.chunks.size()) + 1;
        const int at = place_show_block(plan, static_cast<int>(crunched.size()) + link_size,
                                        chunk_name(block, part, length, crunched.size()), reason);
        if (at < 0)
            return false;
        block.chunks.push_back({std::move(crunched), at});
        from += length;
    }
    return true;
}

// Places the blocks, the largest first (the gaps between the fixed pieces fill best so), each
// whole where it fits, else in chunks.
bool place_blocks(show_blocks& made, picture_show_plan& plan, std::string& reason)
{
    std::vector<std::pair<const std::vector<std::uint8_t>*, show_block*>> order;
    for (auto& [plain, block] : made)
        order.emplace_back(&plain, &block);
    std::ranges::stable_sort(order, [](const auto& a, const auto& b) {
        return a.second->chunks[0].crunched.size() > b.second->chunks[0].crunched.size();
    });
    for (auto& [plain, block] : order) {
        show_chunk& whole = block->chunks[0];
        std::string unused;
        whole.at = place_show_block(plan, static_cast<int>(whole.crunched.size()) + link_size,
                                    chunk_name(*block, 0, plain->size(), whole.crunched.size()), unused);
        if (whole.at < 0 && block->patch) {
            reason = "there is no room below $d000 for " + block->what;
            return false;
        }
        if (whole.at < 0 && !place_in_chunks(*plain, *block, plan, reason))
            return false;
    }
    return true;
}

void poke_word(std::vector<std::uint8_t>& memory, int address, int value)
{
    memory.at(static_cast<std::size_t>(address)) = static_cast<std::uint8_t>(value & 0xff);
    memory.at(static_cast<std::size_t>(address + 1)) = static_cast<std::uint8_t>(value >> 8);
}

void set_parameters(std::vector<std::uint8_t>& memory, const picture_show_plan& plan,
                    const picture_show_settings& settings, int entries)
{
    const auto at = [&](int address) -> std::uint8_t& { return memory.at(static_cast<std::size_t>(address)); };
    if (settings.tune != nullptr) {
        poke_word(memory, code::link_tune_init + 1, settings.tune->init);
        poke_word(memory, code::link_tune_play + 1, settings.tune->play);
        at(code::param_song) = static_cast<std::uint8_t>(settings.song - 1);
        at(code::param_tune_clock) = static_cast<std::uint8_t>(psid_clock(*settings.tune));
    }
    // The players' entries: init at the origin, step 3 bytes on, commit 6.
    for (int entry = 0; entry < 3; ++entry) {
        poke_word(memory, std::array{code::link_in_init, code::link_in_step, code::link_in_commit}[entry] + 1,
                  plan.place + 3 * entry);
        poke_word(memory, std::array{code::link_out_init, code::link_out_step, code::link_out_commit}[entry] + 1,
                  plan.out_place + 3 * entry);
    }
    const int step_us = video_frames_per_fade_frame(settings.delay_ms) * pal_frame_us;
    at(code::param_step_us) = static_cast<std::uint8_t>(step_us & 0xff);
    at(code::param_step_us + 1) = static_cast<std::uint8_t>((step_us >> 8) & 0xff);
    at(code::param_step_us + 2) = static_cast<std::uint8_t>(step_us >> 16);
    at(code::param_count) = static_cast<std::uint8_t>(entries);
    at(code::param_end) = static_cast<std::uint8_t>(settings.ending == show_ending::loop           ? 0
                                                    : settings.ending == show_ending::last_picture ? 1
                                                                                                   : 2);
    at(code::param_irq_line) = static_cast<std::uint8_t>(buffered_switch_line);
    poke_word(memory, code::param_place, plan.place);
    poke_word(memory, code::param_out_place, plan.out_place);
    const show_player_extent extent = show_player_size(false);
    const std::array<int, segment_count> offsets{0, extent.tables, extent.colours};
    for (int segment = 0; segment < segment_count; ++segment) {
        at(code::segment_offset_lo + segment) = static_cast<std::uint8_t>(offsets[static_cast<std::size_t>(segment)] & 0xff);
        at(code::segment_offset_hi + segment) = static_cast<std::uint8_t>(offsets[static_cast<std::size_t>(segment)] >> 8);
    }
    for (int slot = 0; slot < show_slot_count; ++slot) {
        at(code::slot_bank_bits + slot) = static_cast<std::uint8_t>(show_slot_bank_bits[slot]);
        at(code::slot_bitmap_hi + slot) = static_cast<std::uint8_t>(show_slot_bitmaps[slot] >> 8);
        at(code::slot_d018 + slot) = static_cast<std::uint8_t>(show_slot_d018[slot][0]);
    }
}

void set_entry(std::vector<std::uint8_t>& memory, int entry, const show_picture& picture, const entry_blocks& blocks)
{
    const auto at = [&](int table) -> std::uint8_t& { return memory.at(static_cast<std::size_t>(table + entry)); };
    const int hold = picture.hold_seconds * frames_per_second;
    at(code::pictures_slot) = static_cast<std::uint8_t>(entry % show_slot_count);
    at(code::pictures_hold_lo) = static_cast<std::uint8_t>(hold & 0xff);
    at(code::pictures_hold_hi) = static_cast<std::uint8_t>(hold >> 8);
    at(code::pictures_bitmap_lo) = static_cast<std::uint8_t>(blocks.at[0] & 0xff);
    at(code::pictures_bitmap_hi) = static_cast<std::uint8_t>(blocks.at[0] >> 8);
    for (int out = 0; out < 2; ++out) {
        const int patch = blocks.at[static_cast<std::size_t>(patch_block + out)];  // 0: none
        at(code::player_lo + 2 * max_show_entries * segment_count + max_show_entries * out) =
            static_cast<std::uint8_t>(patch & 0xff);
        at(code::player_hi + 2 * max_show_entries * segment_count + max_show_entries * out) =
            static_cast<std::uint8_t>(patch >> 8);
        for (int segment = 0; segment < segment_count; ++segment) {
            const int block = blocks.at[static_cast<std::size_t>(1 + segment_count * out + segment)];
            const int index = 2 * max_show_entries * segment + max_show_entries * out;
            at(code::player_lo + index) = static_cast<std::uint8_t>(block & 0xff);
            at(code::player_hi + index) = static_cast<std::uint8_t>(block >> 8);
        }
    }
}

// The plan with one or two player places, every entry's blocks built and placed. False with
// the reason; plan.used then holds what was placed.
bool plan_and_place(std::span<const show_picture> pictures, const picture_show_settings& settings, int entries,
                    bool two_places, picture_show_plan& plan, std::vector<entry_blocks>& blocks, show_blocks& made,
                    std::string& reason)
{
    blocks.assign(static_cast<std::size_t>(entries), entry_blocks{});
    made.clear();
    std::vector<std::uint8_t> base_code;  // the show's first player's code
    if (!plan_picture_show(settings.tune, settings.footprint, show_player_size(false).size, two_places, plan, reason))
        return false;
    for (int e = 0; e < entries; ++e) {
        const bool with_out = settings.ending != show_ending::last_picture || e + 1 < entries;
        if (!build_entry(pictures[static_cast<std::size_t>(e) % pictures.size()], e, with_out, settings, plan,
                         base_code, made, blocks[static_cast<std::size_t>(e)], reason))
            return false;
    }
    return place_blocks(made, plan, reason);
}

}  // namespace

int show_entry_count(int count, show_ending ending)
{
    return ending == show_ending::loop && count % 2 == 1 ? 2 * count : count;
}

bool build_picture_show(std::span<const show_picture> pictures, const picture_show_settings& settings,
                        picture_show_program& program, std::string& reason)
{
    program = picture_show_program{};
    const int entries = show_entry_count(static_cast<int>(pictures.size()), settings.ending);
    if (pictures.empty() || entries > max_show_entries) {
        reason = "a show holds 1 to " + std::to_string(max_show_entries) + " pictures (a looping show of an odd "
                 "number holds each twice), not " + std::to_string(pictures.size());
        return false;
    }
    picture_show_plan plan;
    std::vector<entry_blocks> blocks;
    show_blocks made;
    // Two player places where the show fits so (no black between the pictures but the fades'),
    // else one.
    if (!plan_and_place(pictures, settings, entries, true, plan, blocks, made, reason) &&
        !plan_and_place(pictures, settings, entries, false, plan, blocks, made, reason)) {
        program.map = plan.used;
        return false;
    }
    program.map = plan.used;
    std::vector<std::uint8_t> memory(0x10000, 0);
    std::ranges::copy(picture_show_code, memory.begin() + code::load_address);
    if (settings.tune != nullptr)
        std::ranges::copy(settings.tune->data, memory.begin() + settings.tune->load);
    set_parameters(memory, plan, settings, entries);
    for (const auto& [plain, block] : made)
        for (std::size_t c = 0; c < block.chunks.size(); ++c) {
            const show_chunk& chunk = block.chunks[c];
            std::ranges::copy(chunk.crunched, memory.begin() + chunk.at);
            const int end = chunk.at + static_cast<int>(chunk.crunched.size());
            poke_word(memory, end, c + 1 < block.chunks.size() ? block.chunks[c + 1].at : 0);
            program.crunched_bytes += static_cast<int>(chunk.crunched.size()) + link_size;
        }
    for (int e = 0; e < entries; ++e) {
        entry_blocks& b = blocks[static_cast<std::size_t>(e)];
        for (std::size_t i = 0; i < block_count; ++i)
            if (!b.plain[i].empty())
                b.at[i] = made.at(b.plain[i]).chunks[0].at;
        set_entry(memory, e, pictures[static_cast<std::size_t>(e) % pictures.size()], b);
    }
    program.prg = {static_cast<std::uint8_t>(code::load_address & 0xff),
                   static_cast<std::uint8_t>(code::load_address >> 8)};
    program.prg.insert(program.prg.end(), memory.begin() + code::load_address, memory.begin() + plan.file_end);
    program.entries = entries;
    return true;
}
