#pragma once

// The connection to the X server that Qt holds, null off X11 (Xlib's Display, which the X11
// headers name with macros best kept out of other headers).
struct _XDisplay;
_XDisplay* x11Display();
