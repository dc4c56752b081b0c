#include "base/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string system_reason() { return std::strerror(errno); }

mode_t mode_for_new_file()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes all bytes, going on after short writes; false on the first error.
bool write_all(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool file_exists(const std::string& name)
{
    struct stat info {};
    return stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool read_file_start(const std::string& name, std::size_t max_bytes, std::vector<std::uint8_t>& bytes,
                     std::string& reason)
{
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = system_reason();
        return false;
    }
    bytes.assign(max_bytes, 0);
    std::size_t done = 0;
    while (done < max_bytes) {
        const ssize_t n = read(fd, bytes.data() + done, max_bytes - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            reason = system_reason();
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(done);
    return true;
}

bool replace_file_contents(const std::string& name, std::span<const std::uint8_t> bytes, std::string& reason)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(name);
    // Saving through a symbolic link replaces the file it points to, not the link.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    if (fs::is_directory(target, ec)) {
        reason = "it is a folder";
        return false;
    }
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    // A hidden name beside the target; built by appending (g++ 12 at -O3 warns falsely on "." + name).
    std::string hidden_name = ".";
    hidden_name += target.filename().string();
    hidden_name += ".XXXXXX";
    std::string temp_name = (folder / hidden_name).string();
    const int fd = mkstemp(temp_name.data());
    if (fd < 0) {
        reason = system_reason();
        return false;
    }
    struct stat old_info {};
    const mode_t mode = stat(target.c_str(), &old_info) == 0 ? (old_info.st_mode & 07777) : mode_for_new_file();

    bool ok = write_all(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    if (!ok)
        reason = system_reason();
    if (close(fd) != 0 && ok) {
        ok = false;
        reason = system_reason();
    }
    if (ok && rename(temp_name.c_str(), target.c_str()) != 0) {
        ok = false;
        reason = system_reason();
    }
    if (!ok) {
        unlink(temp_name.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here no longer risks the data.
    const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        fsync(folder_fd);
        close(folder_fd);
    }
    return true;
}

path_kind path_kind_at(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return path_kind::nothing;
    if (S_ISREG(info.st_mode))
        return path_kind::plain_file;
    if (S_ISLNK(info.st_mode))
        return path_kind::link;
    return S_ISDIR(info.st_mode) ? path_kind::folder : path_kind::other;
}

bool make_private_folder(const std::string& folder, std::string& reason)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = "\"" + folder + "\": " + system_reason();
        return false;
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        reason = "\"" + folder + "\" is not a folder";
        return false;
    }
    return true;
}

int lock_file(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void unlock_file(int lock)
{
    if (lock >= 0)
        close(lock);
}

rename_outcome rename_without_replacing(const std::string& from, const std::string& to, std::string& reason)
{
#ifdef __EMSCRIPTEN__
    errno = EINVAL;  // no renameat2: the web build's file systems belong to one program
#else
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return rename_outcome::renamed;
#endif
    if (errno == EEXIST)
        return rename_outcome::target_exists;
    // A file system without RENAME_NOREPLACE: callers hold a lock that keeps others from adding to.
    if (errno == EINVAL && path_kind_at(to) == path_kind::nothing && std::rename(from.c_str(), to.c_str()) == 0)
        return rename_outcome::renamed;
    reason = system_reason();
    return rename_outcome::failed;
}
