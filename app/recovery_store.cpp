#include "app/recovery_store.h"

#include "base/file_io.h"
#include "core/state_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int slot_count = 8;
constexpr std::size_t largest_copy = 64 * 1024;  // far above any valid copy

std::string system_reason() { return std::strerror(errno); }

// Opens and locks a lock file; -1 when another editor holds it or it cannot be made.
int lock_file(const std::string& lock_path)
{
    const int fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string local_time_stamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y%m%d-%H%M%S");
    return out.str();
}

}  // namespace

std::string make_state_folder(std::string& reason)
{
    const char* state_home = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    const std::string folder = state_folder_for(state_home ? state_home : "", home ? home : "", "dusklet");
    if (folder.empty()) {
        reason = "neither XDG_STATE_HOME nor HOME names a folder";
        return {};
    }
    std::error_code ec;
    fs::create_directories(fs::path(folder).parent_path(), ec);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = "\"" + folder + "\": " + system_reason();
        return {};
    }
    if (!fs::is_directory(folder, ec)) {
        reason = "\"" + folder + "\" is not a folder";
        return {};
    }
    return folder;
}

recovery_slot take_recovery_slot(const std::string& folder)
{
    recovery_slot free_slot;
    for (int n = 1; n <= slot_count; ++n) {
        const std::string copy_path = folder + "/recovery-" + std::to_string(n);
        const int fd = lock_file(copy_path + ".lock");
        if (fd < 0)
            continue;
        if (something_at(copy_path)) {
            release_recovery_slot(free_slot);
            return {copy_path, fd};
        }
        if (free_slot.lock_fd < 0)
            free_slot = {copy_path, fd};
        else
            close(fd);
    }
    return free_slot;
}

void release_recovery_slot(recovery_slot& slot)
{
    if (slot.lock_fd >= 0)
        close(slot.lock_fd);
    slot = {};
}

bool something_at(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::string set_aside(const std::string& path, std::string_view label, std::string& reason)
{
    const std::string stamp = local_time_stamp();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::string target = path + "." + std::string(label) + "-" + stamp;
        if (attempt > 1) {
            target += '-';
            target += std::to_string(attempt);
        }
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        // A file system without RENAME_NOREPLACE: the slot is locked, so nobody adds target meanwhile.
        if (errno == EINVAL && !something_at(target) && std::rename(path.c_str(), target.c_str()) == 0)
            return target;
        reason = system_reason();
        return {};
    }
    reason = "too many files set aside already";
    return {};
}

bool read_recovery_copy(const std::string& path, recovery_record& record, std::string& reason)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        reason = system_reason();
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISLNK(info.st_mode) ? "it is a symbolic link" : "it is not a plain file";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!read_file_start(path, largest_copy + 1, bytes, reason))
        return false;
    if (bytes.size() > largest_copy) {
        reason = "it is far too large";
        return false;
    }
    return parse_recovery(bytes, record, reason);
}

bool write_recovery_copy(const std::string& path, const recovery_record& record, std::string& reason)
{
    // replace_file_contents writes through a link to what it points at: never here.
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        reason = "something else is in its place";
        return false;
    }
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    return replace_file_contents(path, encode_recovery(record), reason);
}
