// Starts a program and prints the seconds from its start until its window titled TITLE is first
// drawn on the X server: the damage the server reports for that window, i.e. the first paint a
// person could see, not just the window being mapped. Then closes the window as a user does (the
// window manager's WM_DELETE_WINDOW), so that the program ends as it does after a use, and stops
// it if it has not ended within 10 seconds.
//   first-paint TITLE PROGRAM [ARGUMENTS...]
// Exit code 1, with a word on stderr, when no such window is drawn within 20 seconds.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// The window's title as the program set it (_NET_WM_NAME, UTF-8), or WM_NAME.
std::string titleOf(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// Errors for windows that are gone by the time they are asked about are expected.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Asks `window` to close and waits up to 10 seconds for `child` to end (and reaps it); false when
// it has not ended.
bool closeAsAUserDoes(Display* display, Window window, pid_t child) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return true;
        usleep(10'000);
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first-paint TITLE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const std::string wanted = argv[1];
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "first-paint: no X display\n");
        return 1;
    }
    Display* d = display.get();
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first-paint: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    // Top-level windows are watched from their creation, so that no drawing comes before the watch.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "first-paint: cannot start %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    const auto deadline = start + std::chrono::seconds(20);
    double seconds = -1;
    Window drawn = None;
    while (seconds < 0 && std::chrono::steady_clock::now() < deadline) {
        if (!XPending(d)) {
            pollfd fd{ConnectionNumber(d), POLLIN, 0};
            poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == CreateNotify) {
            XDamageCreate(d, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (titleOf(d, damage.drawable) == wanted) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                drawn = damage.drawable;
            }
        }
    }
    if (drawn == None || !closeAsAUserDoes(d, drawn, child)) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    if (seconds < 0) {
        std::fprintf(stderr, "first-paint: no window \"%s\" was drawn within 20 s\n", wanted.c_str());
        return 1;
    }
    std::printf("%.6f\n", seconds);
    return 0;
}
