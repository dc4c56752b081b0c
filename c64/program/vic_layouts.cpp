// The layouts are worked out once from the VIC-II's rules; the first four are
// written out as the program has always had them (bank 1 twice: the screens
// above the bitmap first, so that $6800-$7fff stays with $8000 on).
#include "c64/program/vic_layouts.h"

#include "c64/machine/memory_map.h"
#include "core/number_text.h"

#include <algorithm>

namespace {

constexpr int bank_size = 0x4000;
constexpr int slot_size = 0x0400;
constexpr int bitmap_half = 0x2000;
constexpr int lowest_screen = 0x0400;  // the zero page, the stack and $0200-$03ff lie below
constexpr int moved_bitmap = 0xe000;   // under the KERNAL: loaded below $d000, moved at the start

bool character_rom(int start, int end)
{
    return ranges_overlap(start, end, 0x1000, 0x2000) || ranges_overlap(start, end, 0x9000, 0xa000);
}

bool cpu_can_fill(int start, int end)
{
    return start >= lowest_screen && !ranges_overlap(start, end, c64_io_start, c64_io_end) && end <= 0xfffa;
}

int d018_of(int base, int screen, int bitmap)
{
    return ((screen - base) / slot_size) << 4 | (bitmap - base >= bitmap_half ? 8 : 0);
}

vic_bank layout_of(int base, int screen, int screen_b, int bitmap)
{
    return {3 - base / bank_size, screen, bitmap, d018_of(base, screen, bitmap), screen_b, d018_of(base, screen_b, bitmap)};
}

bool same_layout(const vic_bank& a, const vic_bank& b)
{
    return a.bank_bits == b.bank_bits && a.screen == b.screen && a.screen_b == b.screen_b && a.bitmap == b.bitmap;
}

// Every pair of screens beside the bitmap at bitmap in the bank at base, lower slots first,
// that list does not hold yet; none when the VIC-II cannot show that bitmap or the CPU cannot
// fill it (but at $e000, where the start moves it).
void add_layouts(int base, int bitmap, std::vector<vic_bank>& list)
{
    const int bitmap_end = bitmap + show_bitmap_size;
    if (character_rom(bitmap, bitmap_end) || bitmap < lowest_screen ||
        (!cpu_can_fill(bitmap, bitmap_end) && bitmap != moved_bitmap))
        return;
    std::vector<int> slots;
    for (int slot = base; slot < base + bank_size; slot += slot_size) {
        const int end = slot + show_screen_size;
        if (!character_rom(slot, end) && cpu_can_fill(slot, end) && !ranges_overlap(slot, end, bitmap, bitmap_end))
            slots.push_back(slot);
    }
    for (std::size_t a = 0; a < slots.size(); ++a)
        for (std::size_t b = a + 1; b < slots.size(); ++b) {
            const vic_bank layout = layout_of(base, slots[a], slots[b], bitmap);
            if (std::ranges::none_of(list, [&](const vic_bank& l) { return same_layout(l, layout); }))
                list.push_back(layout);
        }
}

}  // namespace

const std::vector<vic_bank>& first_vic_layouts()
{
    static const std::vector<vic_bank> layouts{
        layout_of(0x0000, 0x0400, 0x0c00, 0x2000),
        layout_of(0x4000, 0x6000, 0x6400, 0x4000),
        layout_of(0x4000, 0x4000, 0x4400, 0x6000),
        layout_of(0x8000, 0x8000, 0x8400, 0xa000),
    };
    return layouts;
}

const std::vector<vic_bank>& all_vic_layouts()
{
    static const std::vector<vic_bank> layouts = [] {
        std::vector<vic_bank> list = first_vic_layouts();
        for (int base = 0; base < 0x10000; base += bank_size)
            for (const int bitmap : {base, base + bitmap_half})
                add_layouts(base, bitmap, list);
        return list;
    }();
    return layouts;
}

std::string vic_layout_text(const vic_bank& bank)
{
    return "bank " + std::to_string(3 - bank.bank_bits) + " (screens at " + hex_address(bank.screen) + " and " +
           hex_address(bank.screen_b) + ", bitmap at " + hex_address(bank.bitmap) + ")";
}
