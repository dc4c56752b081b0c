// The plan is a list of used ranges searched first-fit: the player places
// right after slot 0's screens or else by whole pages from the top of free
// RAM down, blocks by bytes from the bottom up.
#include "c64/program/picture_show_plan.h"

#include "core/number_text.h"

#include "c64_picture_show.h"

#include <algorithm>

namespace {

constexpr int low_limit = 0x0800;

bool is_free(const picture_show_plan& plan, int start, int end)
{
    return std::ranges::none_of(plan.used, [&](const memory_range& r) { return start < r.end && r.start < end; });
}

// The first range that overlaps [start, end), or nullptr.
const memory_range* clash(const picture_show_plan& plan, int start, int end)
{
    for (const memory_range& r : plan.used)
        if (start < r.end && r.start < end)
            return &r;
    return nullptr;
}

std::string range_text(int start, int end) { return hex_address(start) + "-" + hex_address(end - 1); }

void place_fixed(picture_show_plan& plan)
{
    const int code_end = c64_picture_show::show_end;
    plan.used = {
        {c64_picture_show::load_address, code_end, "picture show: code, show table, decruncher"},
        {show_slot_bitmaps[0], show_slot_bitmaps[0] + 8000, "slot 0 (bank 1): bitmap"},
        {show_slot_screens[0], show_slot_screens[0] + 0x800, "slot 0: screens at $6000 and $6400"},
        {show_slot_screens[1], show_slot_screens[1] + 0x800, "slot 1 (bank 3): screens at $c000 and $c400"},
        {c64_io_start, c64_io_end, "I/O (colour memory at $d800-$dbe7)"},
        {show_slot_bitmaps[1], show_slot_bitmaps[1] + 8000, "slot 1: bitmap (under the KERNAL)"},
        {0xfffa, 0x10000, "interrupt vectors"},
    };
    plan.file_end = code_end;
}

bool place_tune(picture_show_plan& plan, const psid_tune& tune, const tune_footprint* footprint, std::string& reason)
{
    if (tune.load < c64_picture_show::load_address || tune.end > c64_io_start) {
        reason = "the tune at " + range_text(tune.load, tune.end) + " does not lie within $0801-$cfff";
        return false;
    }
    if (const memory_range* r = clash(plan, tune.load, tune.end)) {
        reason = "the tune at " + range_text(tune.load, tune.end) + " lies over the " + r->what;
        return false;
    }
    plan.used.push_back({tune.load, tune.end, "tune"});
    plan.file_end = std::max(plan.file_end, tune.end);
    if (footprint == nullptr)
        return true;
    for (const memory_range& ram : footprint->extra_ram) {
        if (const memory_range* r = clash(plan, ram.start, ram.end)) {
            reason = "the tune writes " + range_text(ram.start, ram.end) + ", over the " + r->what;
            return false;
        }
        plan.used.push_back({ram.start, ram.end, "the tune's own RAM (written, outside its file)"});
    }
    return true;
}

// The highest whole page with size bytes free below $d000, or -1.
int last_fit(const picture_show_plan& plan, int size)
{
    for (int start = (c64_io_start - size) & ~0xff; start >= low_limit; start -= 0x100)
        if (is_free(plan, start, start + size))
            return start;
    return -1;
}

}  // namespace

bool plan_picture_show(const psid_tune* tune, const tune_footprint* footprint, int player_size, bool two_places,
                       picture_show_plan& plan, std::string& reason)
{
    plan = picture_show_plan{};
    place_fixed(plan);
    if (tune != nullptr && !place_tune(plan, *tune, footprint, reason))
        return false;
    // Right after slot 0's screens, where it leaves the rest of $6800-$bfff in one piece; else
    // as high as it fits.
    const int after_screens = show_slot_screens[0] + 0x800;
    for (int i = 0; i < (two_places ? 2 : 1); ++i) {
        const std::string what = two_places ? (i == 0 ? "fade-in players' place" : "fade-out players' place")
                                            : "players' place";
        const int at = is_free(plan, after_screens, after_screens + player_size) ? after_screens
                                                                                : last_fit(plan, player_size);
        if (at < 0) {
            reason = "there is no room below $d000 for the " + what + " (" + std::to_string(player_size) + " bytes)";
            return false;
        }
        (i == 0 ? plan.place : plan.out_place) = at;
        plan.out_place = i == 0 ? at : plan.out_place;
        plan.used.push_back({at, at + player_size, what + " (each decrunched there in turn)"});
    }
    return true;
}

int place_show_block(picture_show_plan& plan, int size, const std::string& what, std::string& reason)
{
    for (int start = low_limit; start + size <= c64_io_start; ++start) {
        const memory_range* r = clash(plan, start, start + size);
        if (r == nullptr) {
            plan.used.push_back({start, start + size, what});
            plan.file_end = std::max(plan.file_end, start + size);
            return start;
        }
        start = r->end - 1;
    }
    reason = "there is no room below $d000 for " + what;
    return -1;
}

memory_range largest_show_gap(const picture_show_plan& plan)
{
    memory_range best{low_limit, low_limit, "free"};
    for (int start = low_limit; start < c64_io_start;) {
        if (const memory_range* r = clash(plan, start, start + 1)) {
            start = r->end;
            continue;
        }
        int end = start + 1;
        while (end < c64_io_start && clash(plan, end, end + 1) == nullptr)
            ++end;
        if (end - start > best.end - best.start)
            best = {start, end, "free"};
        start = end;
    }
    return best;
}
