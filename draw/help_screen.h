// The help page shown by F1: the key list, the picture types, the help
// picture and the logo, until a key or a mouse button is pressed.
#pragma once

#include <array>
#include <span>
#include <string_view>

struct help_key_type {
    std::string_view key;
    std::string_view description;
};

inline constexpr std::array<help_key_type, 16> help_keys{{
    {"F1", "help"},
    {"o", "open fadedata"},
    {"s", "save fadedata"},
    {"b", "open background image"},
    {"g", "grid on/off toggle"},
    {"tab", "values visible on/off toggle"},
    {"up / down", "increase / decrease value"},
    {"left / right", "increase / decrease value by 16"},
    {"space", "preview fade-in"},
    {"enter", "preview fade-out"},
    {"p", "preview scale 1x/2x toggle"},
    {"+ / -", "increase / decrease preview speed"},
    {"delete key", "clear all fadedata !BE CAREFUL!"},
    {"left / right mouse button", "set / erase value"},
    {"mouse wheel", "increase / decrease value"},
    {"ESC", "exit"},
}};

inline constexpr std::array<std::string_view, 4> help_picture_types{
    "Supported image types are:",
    " .koa (c64 koala: 8000bytes bitmap + 1000bytes screen + 1000bytes colorram + 1byte $d021)",
    " .art (c64 advanced art studio 2: 8000bytes bitmap + 1000bytes screen)",
    " .ico .cur .bmp .gif .jpg .lbm .pcx .png .pnm .xcf .xpm .xv",
};

// Draws a page in the help page's style: the key rows, the note lines from (notes_x, notes_y)
// one every 12 pixels, the help picture and the logo.
void draw_help_style_page(std::span<const help_key_type> keys, std::span<const std::string_view> notes, int notes_x,
                          int notes_y);

// Shows the page draw_page draws, with the mouse cursor hidden until a key or button is pressed,
// then composes the main screen again.
void show_help_style_page(void (*draw_page)());

// Draws the help page without presenting it (the part of show_help that tests can look at).
void draw_help_page();

// Shows the help page with the mouse cursor hidden until a key or button is pressed,
// then composes the main screen again.
void show_help();
