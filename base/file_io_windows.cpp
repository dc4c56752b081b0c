// The Windows side of base/file_io.h.  Names arrive as UTF-8 and reach the
// system as UTF-16 through the wide calls (_wfopen, CreateFileW, MoveFileExW).
// Replacing a file writes a new hidden file beside it, flushes it and moves
// it over the old one with MoveFileExW(MOVEFILE_REPLACE_EXISTING), so a failed
// save leaves the old file as it was.  A lock is the lock file opened without
// sharing: nobody else can open it while this process holds it, and Windows
// closes it when the process ends, however it ends.  Reasons use the C
// library's texts for the usual cases, as on Linux.
#include "base/file_io.h"

#include "base/utf8_path.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <windows.h>

namespace {

std::string errno_reason() { return std::strerror(errno); }

// A system error code in the words the C library uses for the same case.
std::string windows_reason(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return std::strerror(EACCES);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::strerror(EEXIST);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::strerror(ENOSPC);
    case ERROR_WRITE_PROTECT:
        return std::strerror(EROFS);
    default:
        return "system error " + std::to_string(code);
    }
}

std::string last_reason() { return windows_reason(GetLastError()); }

DWORD attributes_of(const std::string& name) { return GetFileAttributesW(wide_from_utf8(name).c_str()); }

// The folder part of name ("." when there is none), and the name within it.
void split_name(const std::string& name, std::string& folder, std::string& leaf)
{
    const std::size_t cut = name.find_last_of("\\/");
    if (cut == std::string::npos) {
        folder = ".";
        leaf = name;
    } else {
        folder = name.substr(0, cut == 0 || (cut == 2 && name[1] == ':') ? cut + 1 : cut);
        leaf = name.substr(cut + 1);
    }
}

// Writes all bytes to a new file name, flushed to disk; false with the reason on the first error
// (and name_taken set when a file of that name was there already).
bool write_new_file(const std::wstring& name, std::span<const std::uint8_t> bytes, std::string& reason,
                    bool& name_taken)
{
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        name_taken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
        reason = windows_reason(code);
        return false;
    }
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) != 0;
        done += written;
    }
    ok = ok && FlushFileBuffers(file) != 0;
    if (!ok)
        reason = last_reason();
    CloseHandle(file);
    if (!ok)
        DeleteFileW(name.c_str());
    return ok;
}

}  // namespace

bool file_exists(const std::string& name)
{
    const DWORD attributes = attributes_of(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool read_file_start(const std::string& name, std::size_t max_bytes, std::vector<std::uint8_t>& bytes,
                     std::string& reason)
{
    // A folder opens on Linux and fails at the read; Windows refuses to open it. Same words for both.
    const DWORD attributes = attributes_of(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = std::strerror(EISDIR);
        return false;
    }
    std::FILE* file = _wfopen(wide_from_utf8(name).c_str(), L"rb");
    if (file == nullptr) {
        reason = errno_reason();
        return false;
    }
    bytes.assign(max_bytes, 0);
    const std::size_t done = std::fread(bytes.data(), 1, max_bytes, file);
    const bool failed = std::ferror(file) != 0;
    if (failed)
        reason = errno_reason();
    std::fclose(file);
    bytes.resize(done);
    return !failed;
}

bool replace_file_contents(const std::string& name, std::span<const std::uint8_t> bytes, std::string& reason)
{
    const DWORD old_attributes = attributes_of(name);
    if (old_attributes != INVALID_FILE_ATTRIBUTES && (old_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = "it is a folder";
        return false;
    }
    std::string folder;
    std::string leaf;
    split_name(name, folder, leaf);
    std::wstring temp_name;
    bool written = false;
    bool name_taken = true;
    for (unsigned attempt = 0; attempt < 100 && name_taken && !written; ++attempt) {
        std::string hidden = folder;
        if (hidden.back() != '\\' && hidden.back() != '/')
            hidden += '\\';
        hidden += '.';
        hidden += leaf;
        hidden += '.';
        hidden += std::to_string(GetCurrentProcessId());
        hidden += '-';
        hidden += std::to_string(attempt);
        temp_name = wide_from_utf8(hidden);
        name_taken = false;
        written = write_new_file(temp_name, bytes, reason, name_taken);
    }
    if (!written)
        return false;
    // The new file takes the old one's place; a read-only old file stays read-only.
    const std::wstring target = wide_from_utf8(name);
    if (old_attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(temp_name.c_str(), old_attributes & ~FILE_ATTRIBUTE_HIDDEN);
    else
        SetFileAttributesW(temp_name.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (MoveFileExW(temp_name.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        reason = last_reason();
        SetFileAttributesW(temp_name.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(temp_name.c_str());
        return false;
    }
    return true;
}

path_kind path_kind_at(const std::string& path)
{
    const DWORD attributes = attributes_of(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return path_kind::nothing;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return path_kind::link;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return path_kind::folder;
    return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? path_kind::other : path_kind::plain_file;
}

bool make_private_folder(const std::string& folder, std::string& reason)
{
    // The folders of a user's profile are the user's own already; nothing more to restrict.
    std::error_code ec;
    std::filesystem::create_directories(path_from_utf8(folder), ec);
    if (path_kind_at(folder) != path_kind::folder) {
        reason = "\"" + folder + "\": " + (ec ? ec.message() : std::string("it is not a folder"));
        return false;
    }
    return true;
}

int lock_file(const std::string& path)
{
    int fd = -1;
    if (_wsopen_s(&fd, wide_from_utf8(path).c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT, _SH_DENYRW,
                  _S_IREAD | _S_IWRITE) != 0)
        return -1;
    return fd;
}

void unlock_file(int lock)
{
    if (lock >= 0)
        _close(lock);
}

rename_outcome rename_without_replacing(const std::string& from, const std::string& to, std::string& reason)
{
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken.
    if (MoveFileExW(wide_from_utf8(from).c_str(), wide_from_utf8(to).c_str(), 0) != 0)
        return rename_outcome::renamed;
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
        return rename_outcome::target_exists;
    reason = windows_reason(code);
    return rename_outcome::failed;
}
