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
// that the editor reads (.kla Koala, .aas and .hpi Art Studio, then the other paint programs'
// extensions of c64/picture/c64_paint_layouts.h) among its patterns, and then a choice of C64
// picture files alone. The description of the first choice and the order of the first two stay
// as they are.
#define DUSKLET_PAINT_PATTERNS \
    "*.ocp;*.mpic;*.dd;*.ddl;*.jj;*.gg;*.rpm;*.ism;*.ish;*.sar;*.bpl;*.pi;*.vid;*.a64;*.wig;*.hed;*.iph;*.ipt;*.rp;*.ami"
inline constexpr std::string_view picture_dialog_filter =
    "image (*.koa;*.art;*.bmp;*.ico;*.cur;*.bmp;*.gif;*.jpg;*.lbm;*.pcx;*.png;*.pnm;*.xcf;*.xpm;*.xv)"
    "|*.koa;*.art;*.bmp;*.ico;*.cur;*.bmp;*.gif;*.jpg;*.lbm;*.pcx;*.png;*.pnm;*.xcf;*.xpm;*.xv;*.kla;*.aas;*.hpi;"
    DUSKLET_PAINT_PATTERNS
    "|all files (*)|*"
    "|C64 pictures (*.koa;*.kla;*.art;*.aas;*.hpi;" DUSKLET_PAINT_PATTERNS ")|*.koa;*.kla;*.art;*.aas;*.hpi;"
    DUSKLET_PAINT_PATTERNS;
#undef DUSKLET_PAINT_PATTERNS
inline constexpr std::string_view fadedata_filter = "fade data (*.fade;*.bin)|*.fade;*.bin|all files (*)|*";
inline constexpr std::string_view program_filter = "C64 program (*.prg)|*.prg|all files (*)|*";

// The choices of a filter string in their order; a description without patterns is dropped.
std::vector<filter_choice> parse_dialog_filter(std::string_view filter);
