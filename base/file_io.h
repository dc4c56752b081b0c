// Small file-system helpers shared by the picture readers, the fadedata
// file and the recovery copies: an existence test, reading the start of a
// file, replacing a file's content so that a failed write never damages the
// old file, and the few folder, lock and rename steps of the recovery copies.
// Names are UTF-8.  file_io.cpp is the POSIX side, file_io_windows.cpp the
// Windows side (wide API calls, MoveFileExW for the replacing rename).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// True when name names something that exists and is not a directory.
bool file_exists(const std::string& name);

// Reads at most max_bytes from the start of the file into bytes (fewer when the file is shorter).
// Returns false with a plain reason when the file cannot be opened or read.
bool read_file_start(const std::string& name, std::size_t max_bytes, std::vector<std::uint8_t>& bytes,
                     std::string& reason);

// Makes bytes the whole content of the file name: writes a new file in the same folder, flushes it
// to disk and renames it over name, keeping the permission bits of a file that was there.
// Returns false with a plain reason on failure; the old file is then untouched.
bool replace_file_contents(const std::string& name, std::span<const std::uint8_t> bytes, std::string& reason);

enum class path_kind { nothing, plain_file, link, folder, other };

// What is at path, not following a link.
path_kind path_kind_at(const std::string& path);

// Makes folder (and the folders above it) when missing, the last one readable by its owner
// alone. False with a plain reason when it is not a folder afterwards.
bool make_private_folder(const std::string& folder, std::string& reason);

// Opens (making it when missing) and locks the file path for this process alone, until
// unlock_file or the end of the process however it ends. -1 when another process holds it
// or it cannot be made.
int lock_file(const std::string& path);

// Gives a lock of lock_file up.
void unlock_file(int lock);

enum class rename_outcome { renamed, target_exists, failed };

// Renames from to to unless something is at to already; failed comes with a plain reason.
rename_outcome rename_without_replacing(const std::string& from, const std::string& to, std::string& reason);
