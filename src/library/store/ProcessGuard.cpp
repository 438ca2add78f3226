/*
 * Clears the process's dumpable flag through prctl and reports whether that succeeded.
 */
#include "library/store/ProcessGuard.h"

#include <sys/prctl.h>

namespace ProcessGuard {

bool keepMemoryPrivate() {
    return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

} // namespace ProcessGuard
