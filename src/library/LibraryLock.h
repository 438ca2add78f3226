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

    // Takes the lock without waiting. False when another process holds it, with the reason for the
    // user in `error`; false too when the folder cannot be opened.
    bool acquire(const QString& folder, QString* error);
    bool isHeld() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
};
