/*
 * Under the X11 video driver, makes a picture the window's background pixmap, which the server
 * paints when it maps the window, and can take it off again; other builds answer false and do
 * nothing. find_x11_window gets the Display and Window from SDL and refuses non-X11 windows.
 * set_window_backdrop converts the ARGB values to the visual's pixel layout, wraps them in an
 * XImage, copies that into a pixmap and attaches it, while a temporary error handler catches any
 * refusal until XSync.
 */
#include "editor/window_backdrop.h"

#include <SDL_syswm.h>

#include <bit>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

struct x11_window {
    Display* display = nullptr;
    Window window = 0;
};

bool find_x11_window(SDL_Window* window, x11_window& found)
{
    // SDL_GetWindowWMInfo answers only when info.version has first been stamped with the compiled
    // SDL version, so SDL_VERSION must come first.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    found = {info.info.x11.display, info.info.x11.window};
    return true;
}

// One 8-bit channel placed in the bits of a visual's channel mask.
unsigned long place_channel(std::uint32_t value, unsigned long mask)
{
    // The mask's lowest set bit gives the shift and its count of set bits the width, and the 8-bit
    // value is cut or widened to that width. Example: 0xFF into the 5-bit mask 0xF800 has shift 11
    // and bits 5, so 0xFF >> 3 = 31 becomes 0xF800.
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8) : value >> (8 - bits);
    return (scaled << shift) & mask;
}

// Set by note_x_error while it is installed; reset before the requests and read after XSync in
// set_window_backdrop.
bool x_request_refused = false;

int note_x_error(Display*, XErrorEvent*)
{
    x_request_refused = true;
    return 0;
}

}  // namespace

bool window_takes_backdrop(SDL_Window* window)
{
    x11_window x11;
    return find_x11_window(window, x11);
}

bool set_window_backdrop(SDL_Window* window, std::span<std::uint32_t> pixels, int width, int height)
{
    x11_window x11;
    // The span must hold at least width * height values, 307200 for 640 x 480.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height ||
        !find_x11_window(window, x11))
        return false;
    XWindowAttributes attributes{};
    // Only TrueColor and DirectColor visuals describe pixels by channel masks, which place_channel
    // needs; palette-based visuals are refused.
    if (!XGetWindowAttributes(x11.display, x11.window, &attributes) || attributes.visual == nullptr ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor))
        return false;
    const Visual& visual = *attributes.visual;
    // With no data and bytes_per_line 0, Xlib only works out the row layout for this depth; the
    // data is attached below.
    XImage* image = XCreateImage(x11.display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                                 nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (image == nullptr)
        return false;
    // Drops the alpha byte and places R, G and B into the visual's masks. Example on a 5-6-5
    // visual: 0xFF336699 gives 0x3000 | 0x0320 | 0x0013 = 0x3333.
    auto x_pixel = [&](std::uint32_t argb) {
        return place_channel((argb >> 16) & 0xff, visual.red_mask) |
               place_channel((argb >> 8) & 0xff, visual.green_mask) | place_channel(argb & 0xff, visual.blue_mask);
    };
    std::vector<char> converted;
    if (image->bits_per_pixel == 32 && image->bytes_per_line == 4 * width) {
        // The usual case: 32-bit pixels the picture's own values can become in place, lent to
        // Xlib in this machine's byte order (XPutImage reorders them for the server if needed).
        if (visual.red_mask != 0xff0000 || visual.green_mask != 0xff00 || visual.blue_mask != 0xff)
            for (std::uint32_t& value : pixels)
                value = static_cast<std::uint32_t>(x_pixel(value));
        image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        image->data = reinterpret_cast<char*>(pixels.data());
    } else {
        // Any other layout, such as 16- or 24-bit pixels or padded rows, gets a buffer sized by
        // Xlib's own row length, and XPutPixel writes each converted value in that layout.
        converted.resize(static_cast<std::size_t>(image->bytes_per_line) * height);
        image->data = converted.data();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                XPutPixel(image, x, y, x_pixel(pixels[static_cast<std::size_t>(y) * width + x]));
    }
    // A request the server refuses must not end the program through Xlib's default handler.
    x_request_refused = false;
    auto* previous_handler = XSetErrorHandler(note_x_error);
    const Pixmap pixmap = XCreatePixmap(x11.display, x11.window, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), static_cast<unsigned>(attributes.depth));
    GC gc = XCreateGC(x11.display, pixmap, 0, nullptr);
    XPutImage(x11.display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(x11.display, gc);
    // The window keeps its own reference: the pixmap can go at once.
    XSetWindowBackgroundPixmap(x11.display, x11.window, pixmap);
    XFreePixmap(x11.display, pixmap);
    // Waits until the server has handled every request above, so any refusal reaches note_x_error
    // before the previous handler is restored.
    XSync(x11.display, False);
    XSetErrorHandler(previous_handler);
    image->data = nullptr;  // the pixels are not Xlib's to free
    XDestroyImage(image);
    return !x_request_refused;
}

void clear_window_backdrop(SDL_Window* window)
{
    x11_window x11;
    if (!find_x11_window(window, x11))
        return;
    // With None, parts of the window that come into view are not painted by the server; XFlush
    // sends the request without waiting.
    XSetWindowBackgroundPixmap(x11.display, x11.window, None);
    XFlush(x11.display);
}

#else

bool window_takes_backdrop(SDL_Window*) { return false; }
bool set_window_backdrop(SDL_Window*, std::span<std::uint32_t>, int, int) { return false; }
void clear_window_backdrop(SDL_Window*) {}

#endif
