// The mark of the build a module comes from, compiled into each one: the program reads it from the
// module's file before loading it, and loads only modules of its own build.
#include "library/pictures/ModuleLoading.h"

extern "C" __attribute__((visibility("default"), used)) const char picture_module_build[] =
    PICTURE_MODULE_MARK;
