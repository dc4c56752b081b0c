// The floor of the dusklet-fade commands: the least a program does to read a
// fadedata file and write 1000 bytes out again the way every command writes
// its output (a new file beside the target, flushed to disk, renamed over it,
// and the folder flushed), so that the bench compares the commands' own cost
// and not the disk's.  With --size, the floor of a command that reads several
// files and writes a larger one (prg with a tune): every input read whole,
// SIZE bytes written; with --measure, the tune TUNE is also measured as prg
// must before it places anything (c64/tune/tune_footprint.h).
//
//     copy_floor IN OUT
//     copy_floor --size SIZE [--measure TUNE] IN... OUT
#include "c64/tune/psid.h"
#include "c64/tune/tune_footprint.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const bool sized = argc >= 5 && std::string(argv[1]) == "--size";
    if (argc != 3 && !sized) {
        std::fputs("Usage: copy_floor IN OUT | copy_floor --size SIZE [--measure TUNE] IN... OUT\n", stderr);
        return 2;
    }
    std::vector<char> bytes;
    if (!sized) {
        bytes.resize(1000);
        std::ifstream in(argv[1], std::ios::binary);
        if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            return 1;
    } else {
        int first = 3;
        if (argc >= 7 && std::string(argv[3]) == "--measure") {
            std::ifstream in(argv[4], std::ios::binary);
            const std::vector<std::uint8_t> tune_bytes{std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>()};
            psid_tune tune;
            tune_footprint footprint;
            std::string reason;
            if (!parse_psid(tune_bytes, tune, reason) || !measure_tune(tune, tune.start_song, footprint, reason))
                return 1;
            first = 5;
        }
        for (int i = first; i < argc - 1; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            if (!in)
                return 1;
            bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        bytes.resize(static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10)));
    }
    const char* out = argv[argc - 1];
    const std::filesystem::path target(out);
    const std::string temp = target.string() + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 1;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
    if (close(fd) != 0 || !written || rename(temp.c_str(), out) != 0)
        return 1;
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        fsync(folder_fd);
        close(folder_fd);
    }
    return 0;
}
