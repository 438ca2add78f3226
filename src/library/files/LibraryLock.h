#pragma once

#include <QString>

// Who may change a library: the program while it runs, or one maintenance command of the store
// tool at a time. The lock sits on the library folder itself (no file is added to it) and goes with
// the process, so a killed holder never leaves the library locked.
class LibraryLock {
  public:
    LibraryLock() = default;
    ~LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    enum class Result {
        Held,   // the lock is this process's now
        InUse,  // another process holds it
        Failed, // the folder cannot be opened or locked (missing, no permission, ...)
    };
    // Takes the lock without waiting; the reason for the user in `error` when it is not held.
    Result acquire(const QString& folder, QString* error);
    bool isHeld() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
};
