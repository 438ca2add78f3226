/*
 * Has gdk-pixbuf decode a picture and scale it with its proportions kept, then drops the result.
 */
#include "GdkPixbufLoad.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

bool loadWithGdkPixbuf(const char* path, int width, int height) {
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_scale(path, width, height, TRUE, &error);
    if (error)
        g_error_free(error);
    if (!pixbuf)
        return false;
    g_object_unref(pixbuf);
    return true;
}
