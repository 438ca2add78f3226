/*
 * Runs PictureLooking over the pictures and waits for it by polling, with progress lines on `err`.
 * The SIGINT handler sets an atomic flag; the polling loop sees it and asks for the stop, then
 * goes on waiting, so lookAt returns its results only once the looking has ended.
 */
#include "ImportLooking.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace ImportLooking {

namespace {

std::atomic<bool> interrupted = false;
// A signal handler may touch an atomic only when it is lock-free: a lock could be held by the very
// thread the signal interrupts.
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void stopReading(int) {
    interrupted = true;
    // A second Ctrl+C ends the tool at once, as it ends any other; the library stays whole.
    std::signal(SIGINT, SIG_DFL);
}

// Ctrl+C stops the reading while this lives; the tool's own answer to it comes back after.
class StopOnInterrupt {
  public:
    StopOnInterrupt() : m_before(std::signal(SIGINT, stopReading)) { interrupted = false; }
    ~StopOnInterrupt() { std::signal(SIGINT, m_before); }
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

  private:
    void (*m_before)(int);
};

} // namespace

std::vector<PictureLooking::Looked> lookAt(const QStringList& paths, const QList<bool>& readText, QTextStream& err,
                                           bool* stopped) {
    using namespace std::chrono_literals;
    const StopOnInterrupt stopOnInterrupt;
    PictureLooking looking(paths, readText);
    auto said = std::chrono::steady_clock::now();
    while (!looking.isDone()) {
        std::this_thread::sleep_for(50ms);
        if (interrupted)
            looking.stopReading();
        // `said` starts with the wait, so a reading that ends within a second shows no progress,
        // and none is shown once Ctrl+C has come.
        if (looking.toRead() > 0 && !interrupted && std::chrono::steady_clock::now() - said >= 1s) {
            said = std::chrono::steady_clock::now();
            err << "picture-store: reading the text in the pictures: " << looking.textsRead() << " of "
                << looking.toRead() << Qt::endl;
        }
    }
    if (!looking.engineError().isEmpty())
        err << "picture-store: " << looking.engineError() << Qt::endl;
    if (interrupted)
        err << "picture-store: stopped reading text after " << looking.textsRead() << " of " << looking.toRead()
            << " pictures" << Qt::endl;
    if (stopped)
        *stopped = interrupted;
    return looking.looked();
}

} // namespace ImportLooking
