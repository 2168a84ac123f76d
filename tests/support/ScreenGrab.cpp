/*
 * Copies the root window of an X display into a plain pixel array and checks rectangles of it for
 * black. Each grab opens and closes its own connection.
 */
#include "support/ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The rectangle must lie inside the grab, since at() does not check its bounds. One of zero width
// or height counts as black. The mask drops the top byte, which is not part of the colour.
bool ScreenGrab::blackIn(int x, int y, int w, int h) const
{
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            if ((at(column, row) & 0xffffffu) != 0)
                return false;
    return true;
}

ScreenGrab grabScreen(const std::string& displayName)
{
    ScreenGrab grab;
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return grab;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image != nullptr) {
        grab.width = attributes.width;
        grab.height = attributes.height;
        // XGetPixel hides the image's byte order and row padding, so the copy is made pixel by
        // pixel.
        grab.pixels.resize(static_cast<size_t>(grab.width) * grab.height);
        for (int y = 0; y < grab.height; ++y)
            for (int x = 0; x < grab.width; ++x)
                grab.pixels[static_cast<size_t>(y) * grab.width + x] = static_cast<std::uint32_t>(XGetPixel(image, x, y));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return grab;
}
