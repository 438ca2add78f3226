#pragma once

// How the process's allocator treats the large buffers the picture libraries use while they decode.
namespace PictureMemory {

// Buffers of a megabyte and more are given back to the system as soon as they are freed. The
// allocator's own rule raises that limit after large frees and keeps such buffers in the heaps of
// the threads that freed them: after a few HEIF decodes on the read-ahead thread and dav1d's own
// threads, hundreds of megabytes would stay with the program. Gives false when refused.
bool returnLargeBuffersToTheSystem();

} // namespace PictureMemory
