// The floor of the dusklet-fade commands: the least a program does to read a
// fadedata file and write 1000 bytes out again the way every command writes
// its output (a new file beside the target, flushed to disk, renamed over it,
// and the folder flushed), so that the bench compares the commands' own cost
// and not the disk's.
//
//     copy_floor IN OUT
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("Usage: copy_floor IN OUT\n", stderr);
        return 2;
    }
    std::array<char, 1000> bytes{};
    std::ifstream in(argv[1], std::ios::binary);
    if (!in.read(bytes.data(), bytes.size()))
        return 1;
    const std::filesystem::path target(argv[2]);
    const std::string temp = target.string() + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 1;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
    if (close(fd) != 0 || !written || rename(temp.c_str(), argv[2]) != 0)
        return 1;
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        fsync(folder_fd);
        close(folder_fd);
    }
    return 0;
}
