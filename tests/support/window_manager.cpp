/*
 * A minimal window manager for the tests, on its own connection to the display. The constructor
 * claims substructure redirect on the root window, so map and configure requests from other
 * clients come here, and starts a thread whose serve loop grants them exactly as asked. It also
 * answers _NET_WM_STATE full-screen requests by covering the screen and later restoring the
 * remembered geometry, counting each change in changes_. The destructor sets stop_, joins the
 * thread and only then closes the display.
 */
#include "tests/support/window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/select.h>

#include <map>

namespace {

struct geometry {
    int x, y;
    unsigned width, height;
};

// XPending comes first because events Xlib has already read into its queue leave nothing on the
// socket for select to see. The wait stays short so serve rechecks stop_ often.
bool wait_readable(Display* display, int milliseconds)
{
    if (XPending(display) > 0)
        return true;
    const int fd = ConnectionNumber(display);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval wait{0, milliseconds * 1000};
    return select(fd + 1, &readable, nullptr, nullptr, &wait) > 0 || XPending(display) > 0;
}

}  // namespace

// Min and max sizes are copied even when their flag is unset; only has_min and has_max tell
// whether they mean anything.
size_hints window_size_hints(Display* display, Window window)
{
    XSizeHints hints{};
    long supplied = 0;
    size_hints result;
    if (!XGetWMNormalHints(display, window, &hints, &supplied))
        return result;
    result.has_min = (hints.flags & PMinSize) != 0;
    result.min_width = hints.min_width;
    result.min_height = hints.min_height;
    result.has_max = (hints.flags & PMaxSize) != 0;
    result.max_width = hints.max_width;
    result.max_height = hints.max_height;
    return result;
}

int window_height(Display* display, Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return -1;
    return attributes.height;
}

stand_in_window_manager::stand_in_window_manager(const std::string& display_name)
{
    display_ = XOpenDisplay(display_name.c_str());
    // Without a display, no thread starts and the destructor has nothing to join.
    if (display_ == nullptr)
        return;
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureRedirectMask | SubstructureNotifyMask);
    // The sync sends the redirect request to the server before the serving thread begins waiting
    // for events.
    XSync(display_, False);
    thread_ = std::thread([this] { serve(); });
}

stand_in_window_manager::~stand_in_window_manager()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

void stand_in_window_manager::serve()
{
    Display* display = display_;
    const Atom wm_state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const int screen_width = DisplayWidth(display, DefaultScreen(display));
    const int screen_height = DisplayHeight(display, DefaultScreen(display));
    std::map<Window, geometry> before_full_screen;
    while (!stop_) {
        if (!wait_readable(display, 50))
            continue;
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapRequest) {
            XMapWindow(display, event.xmaprequest.window);
        } else if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent& request = event.xconfigurerequest;
            XWindowChanges changes{request.x,     request.y,       request.width, request.height,
                                   request.border_width, request.above, request.detail};
            // value_mask limits the change to the fields the client asked for, so the other
            // members of changes are ignored.
            XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask), &changes);
        } else if (event.type == ClientMessage && event.xclient.message_type == wm_state &&
                   (static_cast<Atom>(event.xclient.data.l[1]) == full_screen ||
                    static_cast<Atom>(event.xclient.data.l[2]) == full_screen)) {
            const Window window = event.xclient.window;
            const long action = event.xclient.data.l[0];  // 0 remove, 1 add, 2 toggle
            // A window counts as full screen exactly while it has an entry in before_full_screen.
            // For example, a toggle (action 2) on a window without an entry saves its geometry and
            // fills the screen, while an add (action 1) on a window that already has one changes
            // nothing.
            const bool is_full = before_full_screen.count(window) != 0;
            const bool make_full = action == 1 || (action == 2 && !is_full);
            if (make_full && !is_full) {
                XWindowAttributes attributes{};
                XGetWindowAttributes(display, window, &attributes);
                before_full_screen[window] = {attributes.x, attributes.y, static_cast<unsigned>(attributes.width),
                                              static_cast<unsigned>(attributes.height)};
                XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(screen_width),
                                  static_cast<unsigned>(screen_height));
                const unsigned long state = full_screen;
                XChangeProperty(display, window, wm_state, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&state), 1);
                ++changes_;
            } else if (!make_full && is_full) {
                const geometry old = before_full_screen[window];
                before_full_screen.erase(window);
                XMoveResizeWindow(display, window, old.x, old.y, old.width, old.height);
                // The whole property is deleted, since full screen is the only state ever written
                // into it.
                XDeleteProperty(display, window, wm_state);
                ++changes_;
            }
        }
        // The flush sends out the requests made for this event without waiting for the next one.
        XFlush(display);
    }
    // Selecting no events gives up the redirect before the destructor closes the connection.
    XSelectInput(display, DefaultRootWindow(display), NoEventMask);
    XSync(display, False);
}
