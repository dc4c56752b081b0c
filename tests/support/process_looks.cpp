#include "tests/support/process_looks.h"

#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The file's text, or what could be read of it: a /proc file of a process or thread that ends
// while it is read fails with ESRCH, which the stream library would throw.
std::string read_text(const std::string& path)
{
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return text;
}

bool is_input_wait(long call)
{
    for (const long wait : {
#ifdef SYS_poll
             static_cast<long>(SYS_poll),
#endif
#ifdef SYS_select
             static_cast<long>(SYS_select),
#endif
#ifdef SYS_epoll_wait
             static_cast<long>(SYS_epoll_wait),
#endif
#ifdef SYS_epoll_pwait2
             static_cast<long>(SYS_epoll_pwait2),
#endif
             static_cast<long>(SYS_ppoll), static_cast<long>(SYS_pselect6), static_cast<long>(SYS_epoll_pwait)})
        if (call == wait)
            return true;
    return false;
}

bool is_child_wait(long call)
{
    return
#ifdef SYS_wait4
        call == SYS_wait4 ||
#endif
        call == SYS_waitid;
}

// The state letter of /proc/.../stat, after the command name in parentheses; 0 when unreadable.
char thread_state(const std::string& folder)
{
    const std::string stat = read_text(folder + "/stat");
    const std::size_t end = stat.rfind(") ");
    return end == std::string::npos || end + 2 >= stat.size() ? '\0' : stat[end + 2];
}

thread_look look_at_thread(const std::string& folder, pid_t id, bool with_call)
{
    thread_look look;
    look.id = id;
    look.asleep = thread_state(folder) == 'S';
    look.runs = read_text(folder + "/schedstat");
    if (look.asleep && with_call) {
        // "running" while it runs; else the number of the system call it sleeps in, then its arguments.
        std::istringstream call(read_text(folder + "/syscall"));
        long number = -1;
        if (call >> number) {
            look.waits_for_input = is_input_wait(number);
            look.waits_for_child = is_child_wait(number);
        }
    }
    return look;
}

}  // namespace

thread_look look_at_process(pid_t pid)
{
    const std::string id = std::to_string(pid);
    return look_at_thread("/proc/" + id + "/task/" + id, pid, true);
}

std::vector<thread_look> look_at_tree(pid_t pid)
{
    std::vector<thread_look> looks{look_at_process(pid)};
    const std::string id = std::to_string(pid);
    std::istringstream children(read_text("/proc/" + id + "/task/" + id + "/children"));
    pid_t child = 0;
    while (children >> child) {
        const std::vector<thread_look> below = look_at_tree(child);
        looks.insert(looks.end(), below.begin(), below.end());
    }
    return looks;
}

bool other_threads_asleep()
{
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    std::error_code error;  // a thread that ends meanwhile is simply not seen
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const pid_t id = static_cast<pid_t>(std::stol(entry.path().filename().string()));
        if (id != self && !look_at_thread(entry.path().string(), id, false).asleep)
            return false;
    }
    return true;
}
