#include "library/pictures/PictureMemory.h"

#include <malloc.h>

namespace PictureMemory {

bool returnLargeBuffersToTheSystem() {
    // A fixed threshold also turns off glibc's raising of it.
    return mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
}

} // namespace PictureMemory
