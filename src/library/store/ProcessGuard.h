#pragma once

// The password of the store passes through this process: no core file is written of it and other
// processes of the user may not attach to it or read its memory.
namespace ProcessGuard {

// Gives false when the system refused; the program runs on all the same.
bool keepMemoryPrivate();

} // namespace ProcessGuard
