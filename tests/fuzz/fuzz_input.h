// Shared by the fuzz targets: the readers take file names, so each input is
// written to a scratch file first, as the program would find it on disk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

// Writes the input to this process's scratch file and returns its name.
inline const std::string& input_as_file(const std::uint8_t* data, std::size_t size, const char* extension)
{
    static const std::string name = "/tmp/dusklet-fuzz-" + std::to_string(getpid()) + extension;
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file != nullptr) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return name;
}

// The readers write progress lines; a fuzzer runs them millions of times.
inline void silence_console() { (void)!std::freopen("/dev/null", "w", stdout); }

// One input for a C64 picture reader: it decodes to opaque pixels, or fails with its
// "Cannot read" error; anything else stops the fuzzer.
template <typename picture_type, typename reader_type, typename decoder_type>
int fuzz_c64_reader(const std::uint8_t* data, std::size_t size, const char* extension, reader_type reader,
                    decoder_type decoder, std::string_view expected_error)
{
    static const bool silenced = (silence_console(), true);
    (void)silenced;
    picture_type picture;
    std::string error;
    if (reader(picture, input_as_file(data, size, extension), error)) {
        auto pixels = std::make_unique<std::array<std::uint32_t, 64000>>();
        decoder(picture, *pixels);
        for (const std::uint32_t p : *pixels)
            if ((p >> 24) != 0xFF)
                __builtin_trap();
    } else if (!std::string_view(error).starts_with(expected_error)) {
        __builtin_trap();
    }
    return 0;
}
