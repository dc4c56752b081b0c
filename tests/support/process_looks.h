// What processes are doing, as Linux's /proc tells it: whether a thread
// sleeps, whether it sleeps in a wait for input (poll, select, epoll) or for a
// child process, and its scheduler counters, which change whenever it runs.
// Two looks with the same counters mean the thread did not run in between.
// The real-window tests decide from these when the editor has handled all the
// input sent to it, instead of guessing a time.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct thread_look {
    pid_t id = 0;
    bool waits_for_input = false;  // asleep in poll, select or epoll
    bool waits_for_child = false;  // asleep in wait4 or waitid
    bool asleep = false;           // in an interruptible sleep of any kind
    std::string runs;              // its scheduler counters
    bool operator==(const thread_look&) const = default;
};

// The main thread of process pid.
thread_look look_at_process(pid_t pid);

// The main threads of pid and of each of its descendants, parents before children.
std::vector<thread_look> look_at_tree(pid_t pid);

// Whether every thread of this process but the calling one sleeps.
bool other_threads_asleep();
