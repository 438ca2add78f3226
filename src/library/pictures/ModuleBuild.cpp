// The mark of the build a module comes from, compiled into each one: the program loads only
// modules of its own build.
#include "library/pictures/ModuleLoading.h"

extern "C" __attribute__((visibility("default"))) const char PICTURE_MODULE_BUILD_SYMBOL[] =
    PICTURE_MODULE_BUILD;
