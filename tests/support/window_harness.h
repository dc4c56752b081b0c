// Real-window tests: the built dusklet runs under its own Xvfb and is driven
// as a user would drive it, through the X server: xdotool for keys, buttons,
// wheel and motion, a window-manager close request, screenshots read back as
// pixels, and the process's standard output and exit status. Nothing waits a
// fixed time: input goes out once the editor is idle (it drops what queues up
// while it handles a key), checks wait for what they look for, and a check
// that something did not happen looks once the editor is idle; every wait
// has a long deadline that only fails the test.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/pictures.h"
#include "tests/support/pixel_index.h"

#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

// Kept apart from <X11/Xlib.h>, whose macros clash with GoogleTest's names.
struct _XDisplay;
using Window = unsigned long;

struct rgb {
    unsigned char r, g, b;
    bool operator==(const rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const rgb& p);

struct screenshot {
    int width = 0;
    int height = 0;
    std::vector<rgb> pixels;
    rgb at(int x, int y) const { return pixels[pixel_index(x, y, width, height)]; }
    bool operator==(const screenshot&) const = default;
};

// How long a wait for something that should come goes on before the test fails. Long, as a
// machine with every core busy can be slow; a passing test never waits that long.
inline constexpr std::chrono::seconds patience{60};

struct process_result {
    int exit_status = -1;  // -1 when it had to be killed, 128 + the signal when a signal ended it
    std::string output;    // standard output
    std::string errors;    // standard error, to explain a failure
};

// Path of the built editor.
std::string dusklet_binary();

// Runs dusklet without any display (SDL's offscreen driver) until it ends. With running_after,
// an editor whose output shows that text is left running a moment longer and then stopped;
// exit_status -1 then means it was still running.
process_result run_without_display(const std::vector<std::string>& args, std::chrono::seconds timeout,
                                   const std::string& running_after = "");

// True when the picture areas (640x400 at 20,80) of two shots are the same.
bool same_picture_area(const screenshot& a, const screenshot& b);

// True when both channels differ by at most tolerance.
bool near(const rgb& a, const rgb& b, int tolerance);

// When input goes out to the editor. when_idle waits first until the editor has handled
// everything sent before and waits for more, as the handling of a key drops whatever queued up
// behind it; at_once sends it straight away: for input meant for a run in progress (the preview
// plays, and takes input as it comes) or for the window's very first moment.
enum class input_timing { when_idle, at_once };

class window_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts dusklet on this test's display and waits until its main screen shows.
    void start_editor(const std::vector<std::string>& args);
    // What a failed wait saw: the last screenshot, whether the editor still runs, its output.
    std::string describe_state(const screenshot& last_shot);
    // Waits until the editor has handled all input sent so far and waits for more: each of its
    // processes (the editor, a message box it forked) sleeps waiting for input or for its child,
    // and the X server sleeps too, with nothing unread; false when that did not come within
    // patience (or the editor ended, true then).
    bool wait_until_idle();
    // Whether a top-level window whose title contains title is open, looked at once the editor is
    // idle: for checking that something did not come.
    bool window_open(const std::string& title);
    // Starts dusklet without waiting for anything.
    void launch_editor(const std::vector<std::string>& args);

    // Finds a top-level window whose title contains title, waiting up to timeout; 0 when none.
    Window find_window(const std::string& title, std::chrono::milliseconds timeout = patience);

    // Waits for the editor's window to be mapped, looking every millisecond, and makes it
    // editor_window; 0 when it did not map within timeout.
    Window wait_for_map(std::chrono::milliseconds timeout = patience);

    // Runs xdotool with the given arguments on this display once the editor is idle; true when
    // it succeeded.
    bool xdotool(const std::string& arguments);

    // Keys (xdotool key names, one after another) and mouse input, sent to the editor window
    // after focusing it; each waits for the editor to be idle first unless timing says at_once.
    void press(const std::string& keys, input_timing timing = input_timing::when_idle);
    void move_mouse(int x, int y, input_timing timing = input_timing::when_idle);
    void button_down(int button);
    void button_up(int button);
    void click(int button, input_timing timing = input_timing::when_idle);

    // Asks a window to close, as a window manager's close button does.
    void request_close(Window window);

    screenshot shoot(Window window);
    screenshot shoot() { return shoot(editor_window); }

    // Takes screenshots until check passes or timeout runs out; the last one is returned in shot.
    bool wait_for_screen(const std::function<bool(const screenshot&)>& check, screenshot& shot,
                         std::chrono::milliseconds timeout = patience);
    bool wait_for_screen(const std::function<bool(const screenshot&)>& check,
                         std::chrono::milliseconds timeout = patience);

    // Waits for the editor to end; its exit status, or -1 when it had to be killed.
    int wait_for_exit(std::chrono::milliseconds timeout = patience);
    bool editor_running();

    // Everything the editor has written to standard output so far, and to standard error.
    std::string editor_output();
    std::string editor_errors();

    // Whether the mouse cursor shows anything (false while an application hides it).
    bool cursor_visible();

    // Whether the window carries an icon for the desktop.
    bool has_icon(Window window);

    // Answers a message box (found by title) with a key and waits until it has gone; false when
    // no such box appeared or it stayed.
    bool answer_box(const std::string& title, const std::string& key);

    // Presses Return in the dialog titled title until it closes: the first Return may only take
    // the completion GTK offers for a typed path, which shows as the dialog still open once the
    // editor is idle. False when it is still open after patience.
    bool confirm_dialog(const std::string& title);

    // Answers the open save dialog (after s) with path typed into its name field; false when no
    // dialog came or it did not close.
    bool answer_save_dialog(const std::string& path);

    // Waits until the editor's output holds text; false when it does not within timeout.
    bool wait_for_output(const std::string& text, std::chrono::milliseconds timeout = patience);

    // The size and depth of the X screen; a test of a larger window sets it before SetUp.
    std::string screen_geometry = "1024x768x24";
    std::string display_name;
    // SDL_RENDER_DRIVER for the editor ("software", ...); empty: the renderer SDL picks.
    std::string render_driver;
    _XDisplay* display = nullptr;
    Window editor_window = 0;
    pid_t editor_pid = -1;

private:
    // Runs xdotool at once.
    bool run_xdotool(const std::string& arguments);
    // Waits for idle input (or not, by timing) and sends a key, keys or mouse action by xdotool.
    void send(const std::string& arguments, input_timing timing);
    // One look at the editor, the X server and this process's other threads: true when the
    // editor waits for input with nothing left unread.
    bool editor_waits();

    pid_t xvfb_pid = -1;
    std::string output_file;
    int exit_status = -1;
};

// Whether text in the built-in font shows at (x, y): its ink pixels white, all other pixels
// of its cells something else. Returns a description of the first mismatch, or an empty string.
std::string text_mismatch(const screenshot& shot, int x, int y, std::string_view text);

// The title of the editor's window.
inline constexpr const char* editor_title = "Dusklet v1.0 [29.01.2016]";

// The grey of the main screen's ground and of the status line's erase boxes.
inline constexpr rgb screen_grey{128, 128, 128};
