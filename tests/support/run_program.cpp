#include "tests/support/run_program.h"

#include "tests/support/scratch.h"
#include "tests/support/user_folders.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int status_of(int wait_status)
{
    if (WIFEXITED(wait_status))
        return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status))
        return 128 + WTERMSIG(wait_status);
    return -1;
}

program_result run(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                   std::chrono::milliseconds timeout, bool system_tool)
{
    static int run_number = 0;
    const std::string base = scratch_dir() + "/run" + std::to_string(++run_number);
    const std::string in_path = base + ".in";
    const std::string out_path = base + ".out";
    const std::string err_path = base + ".err";
    std::ofstream(in_path, std::ios::binary | std::ios::trunc) << input;
    const std::string home = private_home();
    std::vector<std::string> copies{program};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        use_private_user_folders(home);
        if (system_tool)
            unsetenv("LD_PRELOAD");
        const int in = open(in_path.c_str(), O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    program_result result;
    if (pid < 0)
        return result;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int wait_status = 0;
    while (waitpid(pid, &wait_status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wait_status, 0);
            result.output = file_text(out_path);
            result.errors = file_text(err_path);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.exit_status = status_of(wait_status);
    result.output = file_text(out_path);
    result.errors = file_text(err_path);
    return result;
}

}  // namespace

program_result run_program(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input, std::chrono::milliseconds timeout)
{
    return run(program, args, input, timeout, false);
}

program_result run_system_tool(const std::string& program, const std::vector<std::string>& args,
                               const std::string& input, std::chrono::milliseconds timeout)
{
    return run(program, args, input, timeout, true);
}
