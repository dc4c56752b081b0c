// A stand-in for the window manager that Xvfb lacks, for the tests of a
// window that changes its size: it reads a window's size hints, and while it
// runs (on a connection and thread of its own) it grants map and configure
// requests and answers _NET_WM_STATE full-screen requests as a desktop does,
// by covering the screen with the window and putting it back afterwards.
#pragma once

#include <atomic>
#include <string>
#include <thread>

struct _XDisplay;
using Window = unsigned long;

struct size_hints {
    bool has_min = false;
    int min_width = 0, min_height = 0;
    bool has_max = false;
    int max_width = 0, max_height = 0;
};

// The WM_NORMAL_HINTS of a window.
size_hints window_size_hints(_XDisplay* display, Window window);

// The height of a window in pixels; -1 when it cannot be read.
int window_height(_XDisplay* display, Window window);

class stand_in_window_manager {
public:
    // Starts managing the screen of display_name; running() tells whether it could.
    explicit stand_in_window_manager(const std::string& display_name);
    ~stand_in_window_manager();
    stand_in_window_manager(const stand_in_window_manager&) = delete;
    stand_in_window_manager& operator=(const stand_in_window_manager&) = delete;

    bool running() const { return display_ != nullptr; }
    // How many full-screen requests it has carried out (entering and leaving).
    int full_screen_changes() const { return changes_; }

private:
    void serve();

    _XDisplay* display_ = nullptr;
    std::atomic<bool> stop_{false};
    std::atomic<int> changes_{0};
    std::thread thread_;
};
