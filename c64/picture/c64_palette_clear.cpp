#include "c64/picture/c64_palette_clear.h"

#include <array>
#include <cmath>

nearest_two nearest_two_in(const palette_channels& palette, const pixel_rgb& colour)
{
    std::array<int, 2> number{-1, -1};
    std::array<int, 2> squared{};
    for (int n = 0; n < 16; ++n) {
        const std::size_t i = static_cast<std::size_t>(n);
        const int red = colour.red - palette.red[i];
        const int green = colour.green - palette.green[i];
        const int blue = colour.blue - palette.blue[i];
        const int square = red * red + green * green + blue * blue;
        if (number[0] < 0 || square < squared[0]) {
            number[1] = number[0];
            squared[1] = squared[0];
            number[0] = n;
            squared[0] = square;
        } else if (number[1] < 0 || square < squared[1]) {
            number[1] = n;
            squared[1] = square;
        }
    }
    return {{static_cast<std::uint8_t>(number[0]), std::sqrt(static_cast<double>(squared[0]))},
            {static_cast<std::uint8_t>(number[1]), std::sqrt(static_cast<double>(squared[1]))}};
}

bool clearly_nearest(const nearest_two& nearest)
{
    // Within the tolerance a colour is never in doubt (c64_palettes.h).
    const double distance = nearest.first.distance;
    return distance <= colour_tolerance ||
           (distance <= clear_ceiling && distance <= clear_margin * nearest.second.distance);
}

clear_verdict judge_unknown_palette(const area_colours& area, const palette_channels& palette,
                                    std::vector<doubtful_colour>& doubtful)
{
    doubtful.clear();
    if (area.distinct.size() > clear_most_colours)
        return clear_verdict::beyond;
    std::vector<nearest_two> nearest(area.distinct.size());
    for (std::size_t i = 0; i < area.distinct.size(); ++i) {
        nearest[i] = nearest_two_in(palette, unpacked(area.distinct[i]));
        if (nearest[i].first.distance > clear_ceiling)
            return clear_verdict::beyond;
    }
    // Who holds each C64 colour: the first colour met that lies nearest to it.
    std::array<std::optional<std::size_t>, 16> holder{};
    for (std::size_t i = 0; i < area.distinct.size(); ++i) {
        std::optional<std::size_t>& held = holder[nearest[i].first.number];
        if (held) {
            doubtful.push_back({area.distinct[i], nearest[i], area.distinct[*held]});
            continue;
        }
        held = i;
        if (!clearly_nearest(nearest[i]))
            doubtful.push_back({area.distinct[i], nearest[i], std::nullopt});
    }
    return doubtful.empty() ? clear_verdict::clear : clear_verdict::doubtful;
}
