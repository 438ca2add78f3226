#pragma once

// The desktop's session bus, which the accessibility bridge connects to at the window's first
// text, and the window's thread waits for that: with no bus, for libdbus's try to launch one (a
// fork and exec). Connected beforehand on a thread of its own, it is ready, or known to be
// missing, by then.
namespace SessionBus {

// Begins the connection; the application is made already.
void connectInTheBackground();

} // namespace SessionBus
