#include "tests/support/window_harness.h"

#include "artwork.h"
#include "draw/text_format.h"
#include "tests/support/process_looks.h"
#include "tests/support/scratch.h"
#include "tests/support/user_folders.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <ostream>
#include <poll.h>
#include <sstream>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef DUSKLET_BINARY
#error "DUSKLET_BINARY must name the built editor"
#endif

std::ostream& operator<<(std::ostream& out, const rgb& p)
{
    return out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ")";
}

std::string dusklet_binary() { return DUSKLET_BINARY; }

bool same_picture_area(const screenshot& a, const screenshot& b)
{
    for (int y = 80; y < 480; ++y)
        for (int x = 20; x < 660; ++x)
            if (!(a.at(x, y) == b.at(x, y)))
                return false;
    return true;
}

bool near(const rgb& a, const rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

// Starts the editor with stdout (and stderr) going to files; the environment is set in the child.
pid_t spawn_editor(const std::vector<std::string>& args, const std::string& display, const std::string& out_path,
                   const std::string& err_path, const std::string& render_driver = "")
{
    // Emptied here, not only in the child: a caller that reads the output at once must not see
    // what an earlier run left in the same file.
    std::ofstream(out_path, std::ios::trunc);
    std::ofstream(err_path, std::ios::trunc);
    const std::string home = private_home();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    use_private_user_folders(home);
    if (display.empty()) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    } else {
        setenv("DISPLAY", display.c_str(), 1);
    }
    unsetenv("SDL_VIDEODRIVER");
    if (render_driver.empty())
        unsetenv("SDL_RENDER_DRIVER");
    else
        setenv("SDL_RENDER_DRIVER", render_driver.c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, STDIN_FILENO);
    std::vector<char*> argv;
    std::string binary = dusklet_binary();
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
}

// The exit status of a waitpid status; 128 + the signal for a process a signal ended.
int exit_status_of(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Waits for pid to end; its exit status, or -1 after killing it when timeout ran out.
int wait_or_kill(pid_t pid, std::chrono::milliseconds timeout)
{
    if (pid <= 0)  // never waitpid(-1) or kill(-1): those reach every process there is
        std::abort();
    const auto deadline = steady::now() + timeout;
    int status = 0;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return exit_status_of(status);
        if (steady::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(20ms);
    }
}

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The items of a window property (bytes for 8-bit, longs for 32-bit properties); empty when it is absent.
template <typename item_type>
std::vector<item_type> window_property(Display* display, Window window, const char* name, Atom type,
                                       long max_items)
{
    Atom actual_type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<item_type> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, max_items, False, type,
                           &actual_type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        const auto* first = reinterpret_cast<const item_type*>(data);
        items.assign(first, first + count);
    }
    if (data != nullptr)
        XFree(data);
    return items;
}

std::string window_title(Display* display, Window window)
{
    const std::vector<char> name =
        window_property<char>(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False), 1024);
    std::string title(name.begin(), name.end());
    if (title.empty()) {
        char* old_name = nullptr;
        if (XFetchName(display, window, &old_name) && old_name != nullptr) {
            title = old_name;
            XFree(old_name);
        }
    }
    return title;
}

Window search_tree(Display* display, Window parent, const std::string& title, int depth)
{
    Window root_return = 0;
    Window parent_return = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            window_title(display, children[i]).find(title) != std::string::npos)
            found = children[i];
        else if (depth > 0)
            found = search_tree(display, children[i], title, depth - 1);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

process_result run_without_display(const std::vector<std::string>& args, std::chrono::seconds timeout,
                                   const std::string& running_after)
{
    const std::string out_path = scratch_dir() + "/stdout.txt";
    const pid_t pid = spawn_editor(args, "", out_path, scratch_dir() + "/stderr.txt");
    if (!running_after.empty()) {
        auto ended = [pid] {
            siginfo_t info{};
            return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
        };
        const auto deadline = steady::now() + timeout;
        while (steady::now() < deadline && read_text(out_path).find(running_after) == std::string::npos && !ended())
            std::this_thread::sleep_for(20ms);
        timeout = std::chrono::seconds(1);
    }
    process_result result;
    result.exit_status = wait_or_kill(pid, timeout);
    result.output = read_text(out_path);
    result.errors = read_text(scratch_dir() + "/stderr.txt");
    return result;
}

void window_test::SetUp()
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb_pid = fork();
    if (xvfb_pid == 0) {
        close(fds[0]);
        unsetenv("LD_PRELOAD");  // sanitizer runs preload their runtime for the editor, not for the X server
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen_geometry.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd waiting{fds[0], POLLIN, 0};
    while (poll(&waiting, 1, static_cast<int>(std::chrono::milliseconds(patience).count())) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_name = ":" + number;
    XSetErrorHandler(ignore_x_errors);
    display = XOpenDisplay(display_name.c_str());
    ASSERT_NE(display, nullptr) << "cannot open " << display_name;
}

void window_test::TearDown()
{
    if (editor_pid > 0) {
        kill(editor_pid, SIGKILL);
        waitpid(editor_pid, nullptr, 0);
        editor_pid = -1;
    }
    if (display != nullptr)
        XCloseDisplay(display);
    if (xvfb_pid > 0) {
        kill(xvfb_pid, SIGTERM);
        waitpid(xvfb_pid, nullptr, 0);
    }
}

void window_test::launch_editor(const std::vector<std::string>& args)
{
    output_file = scratch_dir() + "/editor-stdout.txt";
    editor_pid = spawn_editor(args, display_name, output_file, scratch_dir() + "/editor-stderr.txt", render_driver);
}

void window_test::start_editor(const std::vector<std::string>& args)
{
    launch_editor(args);
    editor_window = find_window(editor_title);
    ASSERT_NE(editor_window, 0u) << "the editor window did not appear; output: " << editor_output();
    // The left margin beside the picture is plain grey once the main screen is presented.
    screenshot shot;
    const bool shown =
        wait_for_screen([](const screenshot& s) { return s.width == 680 && s.at(5, 300) == screen_grey; }, shot);
    ASSERT_TRUE(shown) << "the main screen did not appear: " << describe_state(shot);
    // After the first screen the editor still starts its dialog toolkit; the tests that drive
    // the editor step by step begin once it sits idle in its event loop.
    ASSERT_TRUE(wait_until_idle()) << "the editor did not come to rest: " << describe_state(shot);
}

std::string window_test::describe_state(const screenshot& last_shot)
{
    std::ostringstream out;
    if (last_shot.width > 5 && last_shot.height > 300)
        out << "the window is " << last_shot.width << "x" << last_shot.height << ", pixel (5, 300) is "
            << last_shot.at(5, 300);
    else if (last_shot.width > 0)
        out << "the window is " << last_shot.width << "x" << last_shot.height;
    else
        out << "the window cannot be read";
    if (editor_running())
        out << "; the editor is still running";
    else
        out << "; the editor ended with status " << exit_status;
    out << "; output: " << editor_output() << "; errors: " << editor_errors();
    return out.str();
}

bool window_test::editor_waits()
{
    // Input on its way to the editor is in a socket of the server's or the editor's, or being
    // handled by one of them: a sleeping server has read and answered everything sent to it, and
    // an editor asleep in its wait for input before and after that look, without having run in
    // between, has read everything the server sent. Whatever the window manager thread does in
    // answer comes to the server too: the server and the thread are looked at twice.
    const std::vector<thread_look> before = look_at_tree(editor_pid);
    for (const thread_look& look : before)
        if (!look.waits_for_input && !look.waits_for_child)
            return false;
    for (int round = 0; round < 2; ++round)
        if (!other_threads_asleep() || !look_at_process(xvfb_pid).waits_for_input)
            return false;
    return look_at_tree(editor_pid) == before;
}

bool window_test::wait_until_idle()
{
    const auto deadline = steady::now() + patience;
    do {
        if (!editor_running() || editor_waits())
            return true;
        std::this_thread::sleep_for(2ms);
    } while (steady::now() < deadline);
    return false;
}

bool window_test::window_open(const std::string& title)
{
    EXPECT_TRUE(wait_until_idle()) << "the editor did not come to rest: " << describe_state(shoot());
    XSync(display, False);
    return search_tree(display, DefaultRootWindow(display), title, 2) != 0;
}

Window window_test::find_window(const std::string& title, std::chrono::milliseconds timeout)
{
    const auto deadline = steady::now() + timeout;
    do {
        if (Window found = search_tree(display, DefaultRootWindow(display), title, 2))
            return found;
        std::this_thread::sleep_for(50ms);
    } while (steady::now() < deadline);
    return 0;
}

Window window_test::wait_for_map(std::chrono::milliseconds timeout)
{
    const auto deadline = steady::now() + timeout;
    do {
        if (Window found = search_tree(display, DefaultRootWindow(display), editor_title, 2))
            return editor_window = found;
        std::this_thread::sleep_for(1ms);
    } while (steady::now() < deadline);
    return 0;
}

bool window_test::run_xdotool(const std::string& arguments)
{
    const std::string command = "env -u LD_PRELOAD DISPLAY=" + display_name + " xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool window_test::xdotool(const std::string& arguments)
{
    EXPECT_TRUE(wait_until_idle()) << "the editor did not come to rest: " << describe_state(shoot());
    return run_xdotool(arguments);
}

void window_test::send(const std::string& arguments, input_timing timing)
{
    if (timing == input_timing::when_idle) {
        ASSERT_TRUE(wait_until_idle()) << "the editor did not come to rest before xdotool " << arguments << ": "
                                       << describe_state(shoot());
    }
    ASSERT_TRUE(run_xdotool(arguments)) << "xdotool " << arguments;
}

void window_test::press(const std::string& keys, input_timing timing)
{
    // One key at a time: the editor drops whatever queued up while it handled a key.
    const std::string id = std::to_string(editor_window);
    std::istringstream names(keys);
    std::string key;
    while (names >> key)
        ASSERT_NO_FATAL_FAILURE(send("windowfocus --sync " + id + " key " + key, timing));
}

void window_test::move_mouse(int x, int y, input_timing timing)
{
    send("mousemove --sync --window " + std::to_string(editor_window) + " " + std::to_string(x) + " " +
             std::to_string(y),
         timing);
}

void window_test::button_down(int button) { send("mousedown " + std::to_string(button), input_timing::when_idle); }
void window_test::button_up(int button) { send("mouseup " + std::to_string(button), input_timing::when_idle); }
void window_test::click(int button, input_timing timing) { send("click " + std::to_string(button), timing); }

void window_test::request_close(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

screenshot window_test::shoot(Window window)
{
    screenshot shot;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return shot;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.pixels.reserve(static_cast<std::size_t>(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long value = XGetPixel(image, x, y);
            shot.pixels.push_back({static_cast<unsigned char>((value & image->red_mask) >> 16),
                                   static_cast<unsigned char>((value & image->green_mask) >> 8),
                                   static_cast<unsigned char>(value & image->blue_mask)});
        }
    XDestroyImage(image);
    return shot;
}

bool window_test::wait_for_screen(const std::function<bool(const screenshot&)>& check, screenshot& shot,
                                  std::chrono::milliseconds timeout)
{
    const auto deadline = steady::now() + timeout;
    do {
        shot = shoot();
        if (shot.width > 0 && check(shot))
            return true;
        std::this_thread::sleep_for(50ms);
    } while (steady::now() < deadline);
    return false;
}

bool window_test::wait_for_screen(const std::function<bool(const screenshot&)>& check,
                                  std::chrono::milliseconds timeout)
{
    screenshot ignored;
    return wait_for_screen(check, ignored, timeout);
}

int window_test::wait_for_exit(std::chrono::milliseconds timeout)
{
    if (editor_pid <= 0)  // already seen to end (by editor_running), its status kept
        return exit_status;
    exit_status = wait_or_kill(editor_pid, timeout);
    editor_pid = -1;
    return exit_status;
}

bool window_test::editor_running()
{
    if (editor_pid <= 0)
        return false;
    int status = 0;
    if (waitpid(editor_pid, &status, WNOHANG) == editor_pid) {
        exit_status = exit_status_of(status);
        editor_pid = -1;
        return false;
    }
    return true;
}

std::string window_test::editor_output() { return read_text(output_file); }
std::string window_test::editor_errors() { return read_text(scratch_dir() + "/editor-stderr.txt"); }

bool window_test::confirm_dialog(const std::string& title)
{
    const auto deadline = steady::now() + patience;
    while (steady::now() < deadline) {
        // Looked at once the editor has handled the Return before: still open, it took the
        // Return for something else, and needs another one.
        if (!window_open(title))
            return true;
        // The dialog may close between finding it and the key; the next round sees that.
        if (const Window dialog = find_window(title, 0ms))
            run_xdotool("windowfocus --sync " + std::to_string(dialog) + " key Return");
    }
    return !window_open(title);
}

bool window_test::answer_save_dialog(const std::string& path)
{
    const Window dialog = find_window("Save file as");
    if (dialog == 0)
        return false;
    // Typed once the dialog has taken its place and its focus.
    return xdotool("windowfocus --sync " + std::to_string(dialog) + " key ctrl+a") &&
           xdotool("type --delay 5 '" + path + "'") && confirm_dialog("Save file as");
}

bool window_test::wait_for_output(const std::string& text, std::chrono::milliseconds timeout)
{
    const auto deadline = steady::now() + timeout;
    do {
        if (editor_output().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(50ms);
    } while (steady::now() < deadline);
    return false;
}

bool window_test::answer_box(const std::string& title, const std::string& key)
{
    const Window box = find_window(title);
    if (box == 0 || !xdotool("windowfocus --sync " + std::to_string(box) + " key " + key))
        return false;
    const auto deadline = steady::now() + patience;
    while (window_open(title) && steady::now() < deadline)
        std::this_thread::sleep_for(10ms);
    return !window_open(title);
}

std::string text_mismatch(const screenshot& shot, int x, int y, std::string_view text)
{
    const std::uint8_t* font = artwork_pixels[ARTWORK_FONT];
    const rgb white{255, 255, 255};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int glyph = glyph_number(text[i]);
        for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 7; ++gx) {
                const int index = gy * 546 + glyph * 7 + gx;
                const bool ink = glyph >= 0 && (font[2 * index + 1] & 0x80) != 0;
                const int px = x + 7 * static_cast<int>(i) + gx;
                const rgb seen = shot.at(px, y + gy);
                if (ink != (seen == white)) {
                    std::ostringstream out;
                    out << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << px << ", " << y + gy
                        << ") is " << seen << (ink ? ", ink expected" : ", no ink expected");
                    return out.str();
                }
            }
    }
    return {};
}

bool window_test::has_icon(Window window)
{
    // The property starts with the icon's width and height.
    const std::vector<long> icon = window_property<long>(display, window, "_NET_WM_ICON", AnyPropertyType, 4);
    return icon.size() >= 2 && icon[0] == 128 && icon[1] == 128;
}

bool window_test::cursor_visible()
{
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr)
        return false;
    bool any = false;
    for (int i = 0; i < image->width * image->height; ++i)
        any = any || (image->pixels[i] >> 24) != 0;
    XFree(image);
    return any;
}
