// The program of `dusklet-fade show`: several Koala pictures, each fading in,
// held and fading out, with one tune through (c64/program/picture_show.asm).
// Each picture is kept crunched as blocks: its bitmap and, for each of its
// two fade players (c64/player/fade_player.h, built at the plan's player
// places for the VIC-II slot the picture shows from), the player's code,
// tables and colour data.  A block made twice lies once, a player's code that
// differs from the show's first player's in a few bytes is that code's block
// and a plain patch list, and a block too big for any free range lies in
// linked chunks.  The show decrunches the next
// picture while the current one is held (c64/program/picture_show_plan.h
// says where everything lies).  The slots take turns, so a looping show of
// an odd number of pictures holds each picture twice, once for each slot.
#pragma once

#include "c64/fade/c64_fade.h"
#include "c64/machine/memory_map.h"
#include "c64/picture/c64_picture.h"
#include "c64/tune/psid.h"
#include "c64/tune/tune_footprint.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr int max_show_entries = 20;  // the show table's entries

struct show_picture {
    c64_picture picture;  // a Koala picture
    fade_grid fade_in{};
    fade_grid fade_out{};  // played as a fade-out
    int hold_seconds = 0;  // 0: until a key
    std::string name;      // for the map
};

enum class show_ending { loop, last_picture, black };

struct picture_show_settings {
    int delay_ms = 40;
    c64_fade_settings fade;                    // the fade table (the modes are the show's)
    const psid_tune* tune = nullptr;           // none: silent
    const tune_footprint* footprint = nullptr; // the tune's, measured
    int song = 1;
    int zero_page = 0xf0;                      // the fade players' 5 bytes
    show_ending ending = show_ending::black;
};

struct picture_show_program {
    std::vector<std::uint8_t> prg;     // load address first, not crunched
    std::vector<memory_range> map;     // everything placed (on a refusal: so far)
    int entries = 0;                   // the show table's entries
    int crunched_bytes = 0;            // the pictures' blocks together
};

// The entries the show table holds for count pictures (twice count for a looping show of an
// odd number).
int show_entry_count(int count, show_ending ending);

// Builds the show. False with a plain reason naming the piece that does not fit, or the
// picture whose player cannot be built; program.map then holds what was placed.
[[nodiscard]] bool build_picture_show(std::span<const show_picture> pictures, const picture_show_settings& settings,
                                      picture_show_program& program, std::string& reason);
