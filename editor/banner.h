// The program's name line and its usage text.
#pragma once

#include <array>
#include <string>
#include <string_view>

// Written first on every start, and the window's title.
inline constexpr std::string_view banner_text = "Dusklet v1.0 [29.01.2016] *** by Qorvane";

// The four lines written after the banner when more than two arguments are given.
inline std::array<std::string, 4> usage_lines(std::string_view program)
{
    const std::string name(program);
    return {"This program is a fade editor for c64 images.",
            "Usage: " + name + " <background image> <fadedata>",
            "Example: " + name + " image.bmp fadedata.bin",
            "Supported image types are: .koa (c64 koala) .art (c64 advanced art studio2) .ico .cur .bmp .gif .jpg "
            ".lbm .pcx .png .pnm .xcf .xpm .xv"};
}
