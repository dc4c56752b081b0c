// Shared by the fuzz targets: each input is the whole content of one file,
// handed to the core's parser as the program hands it the bytes it read.
// Nothing touches the disk or the console, so a target runs at the speed of
// its parser; the checks are cheap enough to run on every input.
#pragma once

#include "c64/picture/c64_formats.h"
#include "c64/picture/c64_picture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// For the targets' own checks that loop over a whole grid or picture: their branches tell
// the fuzzer nothing (they never fail unless there is a finding), and coverage hooks in
// them cost more than the loop itself. The sanitizers still check them. Not inlined, or
// the caller's coverage would cover the loop again.
#if defined(__clang__)
#define FUZZ_NO_COVERAGE __attribute__((noinline, no_sanitize("coverage")))
#else
#define FUZZ_NO_COVERAGE
#endif

// For the plain loops of the checks below over whole buffers whose bounds they establish
// first: without the sanitizers too, so that they vectorize; checked byte by byte they
// would cost as much as the work they check.
#if defined(__clang__)
#define FUZZ_PLAIN_LOOP __attribute__((noinline, no_sanitize("coverage", "address", "undefined")))
#else
#define FUZZ_PLAIN_LOOP
#endif

// Counts the progress pieces a parser reports; a parser that fails reports none.
inline int fuzz_progress_pieces = 0;
inline void count_progress_piece(std::string_view) { ++fuzz_progress_pieces; }

// Stops the fuzzer (a finding) unless the condition holds.
inline void fuzz_require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// True when the input's bytes from first on begin with target. A plain loop rather than
// memcmp, whose fuzzer hook would study every such comparison as a hint.
FUZZ_PLAIN_LOOP inline bool fuzz_copied(std::span<const std::uint8_t> input, std::size_t first,
                                        std::span<const std::uint8_t> target)
{
    const std::size_t count = target.size();
    if (first > input.size() || count > input.size() - first)
        return false;
    const std::uint8_t* const from = input.data() + first;
    const std::uint8_t* const to = target.data();
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < count; ++i)
        difference |= static_cast<std::uint8_t>(from[i] ^ to[i]);
    return difference == 0;
}

// What a C64 format promises: the smallest file, the article and name in the
// short-file reason and the parser.
struct fuzz_c64_format {
    std::size_t min_size;
    std::string_view kind;  // "a koala", "an art_studio"
    bool (*parse)(std::span<const std::uint8_t>, c64_picture&, std::string&, progress_sink);
};

// One input for a C64 picture parser: a file of at least min_size bytes is accepted, its
// load address skipped, bitmap and screen copied; a shorter
// one is refused with the short-file reason, having reported no progress.
// Returns the accepted picture, or nullptr.
inline const c64_picture* fuzz_c64_parser(const fuzz_c64_format& format, std::span<const std::uint8_t> input)
{
    // The picture is not decoded here: the decoders' memory accesses do not depend on the
    // bytes (every colour index is masked), so decoding each input would find nothing that
    // the unit tests' decodes of random pictures do not, at ten times the cost of the parse.
    static c64_picture picture;
    picture = c64_picture{};
    picture.background = 0xA5;  // a parser that leaves it (a short Koala file must give 0) shows
    std::string reason;
    fuzz_progress_pieces = 0;
    const bool accepted = format.parse(input, picture, reason, count_progress_piece);
    fuzz_require(accepted == (input.size() >= format.min_size));
    if (!accepted) {
        fuzz_require(fuzz_progress_pieces == 0);
        fuzz_require(reason == "it holds " + std::to_string(input.size()) + " bytes, " + std::string(format.kind) +
                                   " image needs at least " + std::to_string(format.min_size));
        return nullptr;
    }
    fuzz_require(reason.empty() && fuzz_progress_pieces > 0);
    fuzz_require(fuzz_copied(input, 2, picture.bitmap) && fuzz_copied(input, 8002, picture.screen));
    return &picture;
}
