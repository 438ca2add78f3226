#pragma once

#include <QString>

#include <functional>
#include <future>

class LibraryLock;
class PictureStore;

// The first opening of the library's record store, with the password of the setting, begun on a
// worker thread as soon as the library lock is had: the key derivation, the costliest step of a
// start, then runs while the window is being built. A store found as the program last left it
// sound is not read through whole again. The store is the caller's again once finish() has
// returned.
class StoreOpening {
  public:
    // Called on the worker once the opening has ended, opened or not, with the store to itself
    // until finish() returns: what a start reads besides is read there too.
    using Alongside = std::function<void(PictureStore& store, bool opened)>;

    // Takes `lock` on the library folder and, when it is had, begins opening the folder's store,
    // then runs `alongside` (when given) on the same worker.
    StoreOpening(LibraryLock& lock, PictureStore& store, const QString& folder, Alongside alongside = {});
    ~StoreOpening(); // waits for the worker
    StoreOpening(const StoreOpening&) = delete;
    StoreOpening& operator=(const StoreOpening&) = delete;

    // Why the library is in another's hands; empty when the lock is held or none can be had.
    QString lockProblem() const { return m_lockProblem; }

    // Waits for the opening and what runs alongside it; false with the reason for the user when
    // the store did not open (or the lock was not had).
    bool finish(QString* reason);

  private:
    struct Result {
        bool opened = false;
        QString reason;
    };
    QString m_lockProblem;
    std::future<Result> m_result;
};
