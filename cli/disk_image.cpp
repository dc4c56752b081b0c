// The disk image: the program is written to a temporary folder, cc1541
// makes a fresh image there from it (spawned with its arguments, no shell),
// and the image is moved to its place.  The names are lowered so that
// cc1541's ASCII-to-PETSCII mapping gives the capitals a C64's directory
// shows; the characters allowed are those it maps to themselves.
#include "cli/disk_image.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#define DUSKLET_CAN_SPAWN 1
#endif

namespace {

constexpr std::string_view name_punctuation = " !$%&'()*+-./:;<=>?";
constexpr std::size_t name_length = 16;

bool name_character(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || name_punctuation.find(c) != std::string_view::npos;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

#ifdef DUSKLET_CAN_SPAWN
// Runs cc1541 with args; its exit status, 127 when it cannot be started; errors gets its messages.
int run_cc1541(const std::vector<std::string>& args, const std::filesystem::path& log)
{
    std::vector<char*> argv;
    std::vector<std::string> owned = args;
    owned.insert(owned.begin(), "cc1541");
    for (std::string& arg : owned)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "cc1541", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return 127;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
#endif

}  // namespace

bool is_disk_image_path(std::string_view path)
{
    return path.size() > 4 && lowered(path.substr(path.size() - 4)) == ".d64";
}

disk_names default_disk_names(std::string_view path)
{
    std::string stem = std::filesystem::path(std::string(path)).filename().string();
    if (is_disk_image_path(stem))
        stem.resize(stem.size() - 4);
    stem = lowered(stem.substr(0, std::min(stem.size(), name_length)));
    for (char& c : stem)
        if (!name_character(c))
            c = '-';
    if (stem.empty())
        stem = "dusklet";
    std::string id = stem.substr(0, 2);
    while (id.size() < 2)
        id += '0';
    return {stem, id, stem};
}

std::string disk_name_problem(std::string_view name, std::size_t max_length)
{
    if (name.empty() || name.size() > max_length)
        return "must have 1 to " + std::to_string(max_length) + " characters";
    if (!std::all_of(name.begin(), name.end(), name_character))
        return "may hold letters, digits, space and " + std::string(name_punctuation.substr(1)) + " only";
    return "";
}

bool write_disk_image(const std::string& path, std::span<const std::uint8_t> prg, const disk_names& names,
                      std::string& error)
{
#ifndef DUSKLET_CAN_SPAWN
    (void)prg;
    (void)names;
    error = path + ": this build cannot run cc1541, which writes .d64 disk images";
    return false;
#else
    namespace fs = std::filesystem;
    error.clear();
    std::error_code code;
    std::string folder_template = (fs::temp_directory_path(code) / "dusklet-disk-XXXXXX").string();
    if (code || !mkdtemp(folder_template.data())) {
        error = path + ": no temporary folder for the disk image";
        return false;
    }
    const fs::path folder = folder_template;
    const fs::path program = folder / "program.prg";
    const fs::path image = folder / "disk.d64";
    const fs::path log = folder / "cc1541.log";
    bool written = false;
    {
        std::ofstream out(program, std::ios::binary);
        out.write(reinterpret_cast<const char*>(prg.data()), static_cast<std::streamsize>(prg.size()));
        written = static_cast<bool>(out);
    }
    const int status = written ? run_cc1541({"-q", "-n", lowered(names.disk_name), "-i", lowered(names.disk_id), "-f",
                                             lowered(names.file_name), "-w", program.string(), image.string()},
                                            log)
                               : -1;
    if (!written) {
        error = path + ": cannot write the program for the disk image";
    } else if (status == 127) {
        error = path + ": writing a .d64 disk image needs cc1541 (Debian's package cc1541), which was not found";
    } else if (status != 0) {
        std::ifstream in(log);
        std::string said((std::istreambuf_iterator<char>(in)), {});
        while (!said.empty() && std::isspace(static_cast<unsigned char>(said.back())))
            said.pop_back();
        error = path + ": cc1541 failed" + (said.empty() ? std::string() : ": " + said);
    } else {
        fs::rename(image, path, code);
        if (code) {
            fs::copy_file(image, path, fs::copy_options::overwrite_existing, code);
            if (code)
                error = path + ": " + code.message();
        }
    }
    fs::remove_all(folder, code);
    return error.empty();
#endif
}
