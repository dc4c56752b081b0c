// Shared by the fuzz targets: the readers take file names, so each input is
// written to a scratch file first, as the program would find it on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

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
