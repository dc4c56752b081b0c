// Real-window tests: the built dusklet runs under its own Xvfb and is driven
// as a user would drive it, through the X server: xdotool for keys, buttons,
// wheel and motion, a window-manager close request, screenshots read back as
// pixels, and the process's standard output and exit status.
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

class window_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts dusklet on this test's display and waits until its main screen shows.
    void start_editor(const std::vector<std::string>& args);
    // What a failed wait saw: the last screenshot, whether the editor still runs, its output.
    std::string describe_state(const screenshot& last_shot);
    // Waits until the editor has used no CPU for a while: it sits in its event wait.
    void wait_until_idle();
    // Starts dusklet without waiting for anything.
    void launch_editor(const std::vector<std::string>& args);

    // Finds a top-level window whose title contains title, waiting up to timeout; 0 when none.
    Window find_window(const std::string& title, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Waits for the editor's window to be mapped, looking every millisecond, and makes it
    // editor_window; 0 when it did not map within timeout.
    Window wait_for_map(std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // Runs xdotool with the given arguments on this display; true when it succeeded.
    bool xdotool(const std::string& arguments);

    // Keys (xdotool key names, one after another with a pause) and mouse input, sent to the
    // editor window after focusing it.
    void press(const std::string& keys);
    void move_mouse(int x, int y);
    void button_down(int button);
    void button_up(int button);
    void click(int button);

    // Asks a window to close, as a window manager's close button does.
    void request_close(Window window);

    screenshot shoot(Window window);
    screenshot shoot() { return shoot(editor_window); }

    // Takes screenshots until check passes or timeout runs out; the last one is returned in shot.
    bool wait_for_screen(const std::function<bool(const screenshot&)>& check, screenshot& shot,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool wait_for_screen(const std::function<bool(const screenshot&)>& check,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Waits for the editor to end; its exit status, or -1 when it had to be killed.
    int wait_for_exit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool editor_running();

    // Everything the editor has written to standard output so far, and to standard error.
    std::string editor_output();
    std::string editor_errors();

    // Whether the mouse cursor shows anything (false while an application hides it).
    bool cursor_visible();

    // Whether the window carries an icon for the desktop.
    bool has_icon(Window window);

    // Answers a message box (found by title) with a key; false when no such box appeared.
    bool answer_box(const std::string& title, const std::string& key);

    // Presses Return in the dialog titled title until it closes: the first Return may only take
    // the completion GTK offers for a typed path, and a loaded machine may be slow to act.
    // False when it is still open after 20 s.
    bool confirm_dialog(const std::string& title);

    // Answers the open save dialog (after s) with path typed into its name field; false when no
    // dialog came or it did not close.
    bool answer_save_dialog(const std::string& path);

    // Waits until the editor's output holds text; false when it does not within timeout.
    bool wait_for_output(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // The size and depth of the X screen; a test of a larger window sets it before SetUp.
    std::string screen_geometry = "1024x768x24";
    std::string display_name;
    // SDL_RENDER_DRIVER for the editor ("software", ...); empty: the renderer SDL picks.
    std::string render_driver;
    _XDisplay* display = nullptr;
    Window editor_window = 0;
    pid_t editor_pid = -1;

private:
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
