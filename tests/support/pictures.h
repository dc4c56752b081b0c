// The C64 pictures the tests read. The project's own are made by
// tools/build/make-fixtures into tests/fixtures/ from rules simple enough to be
// restated here, so that a test can say what every pixel must be without
// decoding the file. The real pictures in the samples folder beside the
// project (the DUSKLET_SAMPLES_DIR cache variable) are an extra: a user's
// clone has none, so the tests that read them skip themselves, saying why,
// when the folder is missing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// The fixtures of tests/fixtures/.
inline constexpr std::string_view multicolour_fixture = "multicolour.koa";                  // 10003 bytes
inline constexpr std::string_view no_background_fixture = "multicolour-no-background.koa";  // 10002 bytes
inline constexpr std::string_view hires_fixture = "hires.art";                              // 9009 bytes
inline constexpr std::string_view short_hires_fixture = "hires-short.art";                  // 9002 bytes

// The background colour number of multicolour.koa (its background byte holds $F6).
inline constexpr int multicolour_fixture_background = 6;

// Absolute path of a fixture.
std::string fixture_path(std::string_view name);

// Colour number (0..15) of pixel (x, y), 320x200, of multicolour.koa by the rules it was made
// by; with_background false gives multicolour-no-background.koa, whose background is black.
int multicolour_fixture_colour(int x, int y, bool with_background = true);

// Colour number of pixel (x, y) of hires.art and hires-short.art by their rules.
int hires_fixture_colour(int x, int y);

// The folder of real sample pictures, absolute; it may be missing.
std::string samples_dir();

// Absolute path of a real sample picture.
std::string sample_path(std::string_view name);

// Path of a picture a table of test cases names: "samples/NAME" is the real sample NAME, any
// other name a fixture.
std::string case_picture_path(std::string_view name);

// True when a case's picture name is a real sample's.
bool is_sample_name(std::string_view name);

// True when the samples folder is there.
bool samples_present();

// Why the tests of real pictures did not run: the folder they looked for.
std::string samples_missing_reason();

// Ends the running test as skipped, with the reason, when the samples folder is missing.
#define SKIP_WITHOUT_SAMPLES()     \
    if (samples_present()) {       \
    } else                         \
        GTEST_SKIP() << samples_missing_reason()
