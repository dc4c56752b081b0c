// SID tunes in the PSID format (header versions 1 to 4), as the High Voltage
// SID Collection describes it: a big-endian header, then the tune's bytes.
// Only what a program that plays the tune from a raster interrupt needs is
// kept: where the tune loads, its init and play routines, its songs and their
// speed.  RSID files, tunes without a play address, tunes for the Compute!
// Sidplayer and tunes that load where no program could place them are refused
// here with a plain reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t psid_v1_header_size = 0x76;
inline constexpr std::size_t psid_v2_header_size = 0x7c;
inline constexpr int psid_lowest_load = 0x0400;

struct psid_tune {
    int version = 0;
    int load = 0;        // the address of the first byte of data
    int end = 0;         // one past the last
    int init = 0;        // called with the song number - 1 in A
    int play = 0;        // called once per video frame, or at the rate of CIA 1's timer
    int songs = 1;       // 1..256
    int start_song = 1;  // 1..songs
    std::uint32_t speed = 0;  // bit n: song n + 1 (bit 31 for songs 32 and up) is timed by CIA 1
    int flags = 0;       // version 2 and up: clock, SID model; 0 for version 1
    // The header's texts as the file holds them: Latin-1, up to 32 bytes each. Print them
    // through psid_text.
    std::string name, author, released;
    std::vector<std::uint8_t> data;
};

// Reads a PSID file. False with a plain reason (no file name) for anything but a PSID file a
// program can play: RSID, a header too short or not as its version defines it, no data, a
// play address of 0, Sidplayer data, a load address below $0400, data that runs into
// $d000-$dfff or past $ffff.
[[nodiscard]] bool parse_psid(std::span<const std::uint8_t> bytes, psid_tune& tune, std::string& reason);

// Whether song (1..songs) is timed by CIA 1 instead of the video frame.
bool psid_song_uses_cia(const psid_tune& tune, int song);

// The song to play: requested (1..), or the tune's start song when requested is 0.
int psid_chosen_song(const psid_tune& tune, int requested);

// Why the tune has no song number song ("the tune has 3 songs, not 4"), or "" when it has.
std::string psid_song_count_problem(const psid_tune& tune, int song);

// A header text (Latin-1) as UTF-8 to print: each byte its own character, and each control
// byte (0x01-0x1f, 0x7f-0x9f), which must not reach a terminal, as U+FFFD, the replacement
// character.
std::string psid_text(std::string_view latin1);

// The tune's clock from its header's flags (bits 2-3): 1 PAL, 2 NTSC, 0 either or unknown.
int psid_clock(const psid_tune& tune);

// The CPU clocks of the C64s a tune is made for: PAL (985,248 Hz) and NTSC (1,022,727 Hz).
inline constexpr double psid_pal_hz = 985'248.0;
inline constexpr double psid_ntsc_hz = 1'022'727.0;

// The latch of CIA 1's timer A a PSID player leaves for a CIA-timed tune, and the tune has
// unless its init writes another: the KERNAL's 60 Hz, $4025 for a PAL tune (or one for
// either), $4295 for an NTSC tune.
int psid_default_timer_latch(const psid_tune& tune);

// The clock the tune is made for, in Hz: NTSC for an NTSC tune, else PAL.
double psid_clock_hz(const psid_tune& tune);
