#include "app/recovery_store.h"

#include "base/file_io.h"
#include "base/system.h"
#include "base/utf8_path.h"

#include <ctime>
#include <iomanip>
#include <sstream>

namespace {

constexpr int slot_count = 8;
constexpr std::size_t largest_copy = 64 * 1024;  // far above any valid copy

std::string local_time_stamp()
{
    const std::tm local = local_time_now();
    std::ostringstream out;
    out << std::put_time(&local, "%Y%m%d-%H%M%S");
    return out.str();
}

// A name in folder, joined as the system writes it.
std::string in_folder(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    path += path_separator;
    path += name;
    return path;
}

}  // namespace

std::string make_state_folder(std::string& reason)
{
    const std::string folder = user_state_folder(reason);
    if (folder.empty() || !make_private_folder(folder, reason))
        return {};
    return folder;
}

recovery_slot take_recovery_slot(const std::string& folder)
{
    recovery_slot free_slot;
    for (int n = 1; n <= slot_count; ++n) {
        const std::string copy_path = in_folder(folder, "recovery-" + std::to_string(n));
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
            unlock_file(fd);
    }
    return free_slot;
}

void release_recovery_slot(recovery_slot& slot)
{
    unlock_file(slot.lock_fd);
    slot = {};
}

bool something_at(const std::string& path)
{
    return path_kind_at(path) != path_kind::nothing;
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
        const rename_outcome outcome = rename_without_replacing(path, target, reason);
        if (outcome == rename_outcome::renamed)
            return target;
        if (outcome == rename_outcome::failed)
            return {};
    }
    reason = "too many files set aside already";
    return {};
}

bool read_recovery_copy(const std::string& path, recovery_record& record, std::string& reason)
{
    // Nothing there: the read below says why.
    const path_kind kind = path_kind_at(path);
    if (kind != path_kind::nothing && kind != path_kind::plain_file) {
        reason = kind == path_kind::link ? "it is a symbolic link" : "it is not a plain file";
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
    const path_kind kind = path_kind_at(path);
    if (kind != path_kind::nothing && kind != path_kind::plain_file) {
        reason = "something else is in its place";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path_from_utf8(path).parent_path(), ec);
    return replace_file_contents(path, encode_recovery(record), reason);
}
