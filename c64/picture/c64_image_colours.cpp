#include "c64/picture/c64_image_colours.h"

namespace {

// The slot of colour in area's table: its own, or the free one where it goes.
area_colours::slot& colour_slot(area_colours& area, std::uint32_t colour)
{
    const std::size_t mask = area.slots.size() - 1;
    std::size_t at = (colour * 0x9E3779B1u) >> (32 - area.slot_bits);
    while (area.slots[at].fill == area.fill && area.slots[at].colour != colour)
        at = (at + 1) & mask;
    return area.slots[at];
}

// The index of colour among area's distinct colours, which it joins when it is new.
std::uint32_t distinct_index(area_colours& area, std::uint32_t colour)
{
    area_colours::slot& slot = colour_slot(area, colour);
    if (slot.fill == area.fill)
        return slot.index;
    const auto index = static_cast<std::uint32_t>(area.distinct.size());
    slot = {colour, index, area.fill};
    area.distinct.push_back(colour);
    area.count.push_back(0);
    if (2 * area.distinct.size() > area.slots.size()) {
        area.slots.assign(2 * area.slots.size(), {});
        ++area.slot_bits;
        for (std::size_t i = 0; i < area.distinct.size(); ++i)
            colour_slot(area, area.distinct[i]) = {area.distinct[i], static_cast<std::uint32_t>(i), area.fill};
    }
    return index;
}

}  // namespace

void colours_of_area(const rgb_image& image, const image_form& form, const cell_area& cells, area_colours& area)
{
    const int width = 8 * cells.columns * form.scale;
    const int height = 8 * cells.rows * form.scale;
    area.distinct.clear();
    area.count.clear();
    area.index.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (area.slots.empty()) {
        area.slot_bits = 10;
        area.slots.resize(std::size_t{1} << area.slot_bits);
    }
    if (++area.fill == 0) {  // the fill numbers went round: no slot may look in use
        area.slots.assign(area.slots.size(), {});
        area.recent.fill({});
        area.fill = 1;
    }
    // Plain pointers: under the fuzz build's sanitizers the containers' accessors are calls,
    // pixel by pixel. A new colour may move the counts.
    area_colours::recent_pixel* const recent = area.recent.data();
    std::uint32_t* const indices = area.index.data();
    long* counts = area.count.data();
    std::size_t out = 0;
    for (int y = form.top; y < form.top + height; ++y) {
        const std::uint32_t* row =
            image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
        for (int x = form.left; x < form.left + width; ++x) {
            const std::uint32_t pixel = row[x];
            area_colours::recent_pixel& slot = recent[(pixel * 0x9E3779B1u) >> 24];
            if (slot.pixel != pixel || slot.fill != area.fill) {
                slot = {pixel, distinct_index(area, packed(rgb_of(pixel))), area.fill};
                counts = area.count.data();
            }
            ++counts[slot.index];
            indices[out++] = slot.index;
        }
    }
}
