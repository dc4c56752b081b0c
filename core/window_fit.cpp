#include "core/window_fit.h"

#include <algorithm>

namespace {

// Division that rounds toward minus infinity, so that the ground left of and above the screen
// stays negative instead of folding onto column and row 0.
int floor_div(int value, int divisor)
{
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

window_fit fit_screen(int window_width, int window_height, int screen_width, int screen_height)
{
    window_fit fit;
    if (screen_width <= 0 || screen_height <= 0)
        return fit;
    fit.scale = std::max(1, std::min(window_width / screen_width, window_height / screen_height));
    fit.x = std::max(0, (window_width - fit.scale * screen_width) / 2);
    fit.y = std::max(0, (window_height - fit.scale * screen_height) / 2);
    return fit;
}

screen_point window_to_screen(const window_fit& fit, int x, int y)
{
    const int scale = std::max(1, fit.scale);
    return {floor_div(x - fit.x, scale), floor_div(y - fit.y, scale)};
}

bool fit_fills_window(const window_fit& fit, int window_width, int window_height, int screen_width,
                      int screen_height)
{
    return fit.scale == 1 && fit.x == 0 && fit.y == 0 && window_width == screen_width &&
           window_height == screen_height;
}
