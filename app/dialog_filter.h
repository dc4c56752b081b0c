// File-dialog filter strings: "description|patterns|description|patterns",
// each pattern list separated by ';'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct filter_choice {
    std::string description;
    std::vector<std::string> patterns;
};

inline constexpr std::string_view picture_filter =
    "image (*.koa;*.art;*.bmp;*.ico;*.cur;*.bmp;*.gif;*.jpg;*.lbm;*.pcx;*.png;*.pnm;*.xcf;*.xpm;*.xv)"
    "|*.koa;*.art;*.bmp;*.ico;*.cur;*.bmp;*.gif;*.jpg;*.lbm;*.pcx;*.png;*.pnm;*.xcf;*.xpm;*.xv|all files (*)|*";
inline constexpr std::string_view fadedata_filter = "fade data (*.fade;*.bin)|*.fade;*.bin|all files (*)|*";

// The choices of a filter string in their order; a description without patterns is dropped.
std::vector<filter_choice> parse_dialog_filter(std::string_view filter);
