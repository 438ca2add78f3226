#pragma once

// Loads the picture file at `path` through gdk-pixbuf (the loader of GNOME's viewer, eog), scaled
// to fit width x height as eog shows it; false when it cannot. Kept apart from Qt's headers, with
// which GLib's do not mix.
bool loadWithGdkPixbuf(const char* path, int width, int height);
