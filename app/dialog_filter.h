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
// What the picture dialog offers: the picture filter with the other names of C64 picture files
// that the editor reads (.kla Koala, .aas and .hpi Art Studio) among its patterns, and then a
// choice of C64 picture files alone. The description of the first choice and the order of the
// first two stay as they are.
inline constexpr std::string_view picture_dialog_filter =
    "image (*.koa;*.art;*.bmp;*.ico;*.cur;*.bmp;*.gif;*.jpg;*.lbm;*.pcx;*.png;*.pnm;*.xcf;*.xpm;*.xv)"
    "|*.koa;*.art;*.bmp;*.ico;*.cur;*.bmp;*.gif;*.jpg;*.lbm;*.pcx;*.png;*.pnm;*.xcf;*.xpm;*.xv;*.kla;*.aas;*.hpi"
    "|all files (*)|*"
    "|C64 pictures (*.koa;*.kla;*.art;*.aas;*.hpi)|*.koa;*.kla;*.art;*.aas;*.hpi";
inline constexpr std::string_view fadedata_filter = "fade data (*.fade;*.bin)|*.fade;*.bin|all files (*)|*";
inline constexpr std::string_view program_filter = "C64 program (*.prg)|*.prg|all files (*)|*";

// The choices of a filter string in their order; a description without patterns is dropped.
std::vector<filter_choice> parse_dialog_filter(std::string_view filter);
