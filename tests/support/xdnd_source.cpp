#include "tests/support/xdnd_source.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/select.h>


namespace {

using steady = std::chrono::steady_clock;

constexpr long xdnd_version = 5;

struct xdnd_atoms {
    Atom aware, enter, position, status, drop, finished, leave, selection, action_copy, uri_list;
};

xdnd_atoms atoms_of(Display* display)
{
    auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
    return {atom("XdndAware"),    atom("XdndEnter"),     atom("XdndPosition"),  atom("XdndStatus"),
            atom("XdndDrop"),     atom("XdndFinished"),  atom("XdndLeave"),     atom("XdndSelection"),
            atom("XdndActionCopy"), atom("text/uri-list")};
}

void send_message(Display* display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// Waits for the next event of the display until the deadline; false when none came.
bool next_event(Display* display, XEvent& event, steady::time_point deadline)
{
    while (XPending(display) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - steady::now());
        if (left.count() <= 0)
            return false;
        const int fd = ConnectionNumber(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    XNextEvent(display, &event);
    return true;
}

// Answers the target's request for the selection with the URI list.
void hand_over(Display* display, const XSelectionRequestEvent& request, const std::string& uri_list)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.property != None) {
        XChangeProperty(display, request.requestor, request.property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uri_list.data()), static_cast<int>(uri_list.size()));
        reply.xselection.property = request.property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

}  // namespace

std::string file_uri(const std::string& path)
{
    std::string uri = "file://";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            constexpr char digits[] = "0123456789ABCDEF";
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        }
    }
    return uri;
}

bool accepts_drops(Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, window, XInternAtom(display, "XdndAware", False), 0, 1, False,
                                          XA_ATOM, &type, &format, &count, &after, &data) == Success &&
                       type == XA_ATOM && count == 1;
    if (data != nullptr)
        XFree(data);
    return found;
}

std::string drop_files(Display* display, Window target, const std::vector<std::string>& paths, int x, int y,
                       std::chrono::milliseconds timeout)
{
    if (!accepts_drops(display, target))
        return "the window does not accept drops (no XdndAware)";
    const xdnd_atoms a = atoms_of(display);
    const Window root = DefaultRootWindow(display);
    const Window source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, a.selection, source, CurrentTime);
    if (XGetSelectionOwner(display, a.selection) != source) {
        XDestroyWindow(display, source);
        return "cannot own the XdndSelection";
    }
    std::string uri_list;
    for (const std::string& path : paths)
        uri_list += file_uri(path) + "\r\n";

    int root_x = 0;
    int root_y = 0;
    Window child = 0;
    XTranslateCoordinates(display, target, root, x, y, &root_x, &root_y, &child);
    const long source_id = static_cast<long>(source);
    send_message(display, target, a.enter, source_id, xdnd_version << 24, static_cast<long>(a.uri_list), None, None);
    send_message(display, target, a.position, source_id, 0, (static_cast<long>(root_x) << 16) | root_y, CurrentTime,
                 static_cast<long>(a.action_copy));

    const auto deadline = steady::now() + timeout;
    std::string outcome = "the target did not answer the drop";
    bool dropped = false;
    XEvent event;
    while (next_event(display, event, deadline)) {
        if (event.type == SelectionRequest && event.xselectionrequest.selection == a.selection) {
            hand_over(display, event.xselectionrequest, uri_list);
        } else if (event.type == ClientMessage && event.xclient.message_type == a.status && !dropped) {
            if ((event.xclient.data.l[1] & 1) == 0) {
                send_message(display, target, a.leave, source_id, 0, 0, 0, 0);
                outcome = "the target refused the drop";
                break;
            }
            send_message(display, target, a.drop, source_id, 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (event.type == ClientMessage && event.xclient.message_type == a.finished) {
            outcome.clear();
            break;
        }
    }
    XDestroyWindow(display, source);
    XFlush(display);
    return outcome;
}
