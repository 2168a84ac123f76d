/*
 * Finds a window by its title and asks it to close, over a connection opened for this one call.
 * The search runs from the root window down, and the message is sent only if the window lists the
 * matching protocol. The caller gets an empty string once the request is sent, or else a
 * description of the problem.
 */
#include "support/WindowCloseRequest.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

// Looks at a window before its children and goes depth first, so the first exact match in that
// order wins. Returns 0 when no title matches.
Window findWindowNamed(Display* display, Window parent, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) != 0 && name != nullptr) {
        // Compared before XFree, because `name` points into the memory being freed.
        const bool match = title == name;
        XFree(name);
        if (match)
            return parent;
    }
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = findWindowNamed(display, children[i], title);
        if (children != nullptr)
            XFree(children);
    }
    return found;
}

}  // namespace

// What a window manager does when the user closes a window: a WM_PROTOCOLS client message
// carrying WM_DELETE_WINDOW, sent to a window that announced it understands it.
std::string requestWindowClose(const std::string& displayName, const std::string& windowTitle)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return "cannot open " + displayName;
    std::string problem;
    const Window window = findWindowNamed(display, DefaultRootWindow(display), windowTitle);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // These stay null and zero when no window was found, so the clean-up frees only a list that
    // Xlib handed out.
    Atom* announced = nullptr;
    int announcedCount = 0;
    if (window == 0) {
        problem = "no window titled \"" + windowTitle + "\"";
    } else if (XGetWMProtocols(display, window, &announced, &announcedCount) == 0 ||
               std::find(announced, announced + announcedCount, deleteWindow) == announced + announcedCount) {
        problem = "the window does not take WM_DELETE_WINDOW";
    } else {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        // Format 32 means the data is read as longs, which is why the atom goes into data.l.
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the event to the client that created the
        // window.
        XSendEvent(display, window, False, NoEventMask, &event);
        // Sends the queued request and waits until the server has processed it, before the
        // connection closes. It does not wait for the program to react.
        XSync(display, False);
    }
    if (announced != nullptr)
        XFree(announced);
    XCloseDisplay(display);
    return problem;
}

