// A .d64 disk image with one program on it, written by Debian's cc1541 run
// as a process: the disk's name and id and the file's name are checked here
// and given to cc1541 in lower case, which it writes as PETSCII capitals.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct disk_names {
    std::string disk_name;  // up to 16 characters
    std::string disk_id;    // 2 characters
    std::string file_name;  // up to 16 characters
};

// Whether path names a disk image (ends in .d64, in any case).
bool is_disk_image_path(std::string_view path);

// The names by default for a disk image at path: its file name without .d64, up to 16
// characters of it (lower case; characters that cannot be in a name become '-'), and the
// id of its first two characters.
disk_names default_disk_names(std::string_view path);

// Why name cannot be a disk or file name of at most max_length characters, or "" when it can:
// letters, digits, space and !$%&'()*+-./:;<=>? only.
std::string disk_name_problem(std::string_view name, std::size_t max_length);

// Writes the disk image at path holding prg under names.file_name; false with a message when
// cc1541 is missing or fails (a file that was at path is then untouched).
[[nodiscard]] bool write_disk_image(const std::string& path, std::span<const std::uint8_t> prg,
                                    const disk_names& names, std::string& error);
