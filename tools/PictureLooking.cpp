/*
 * Decodes pictures on one worker per core and fills one result slot per path with the fingerprint
 * and, where marked, the text read. Workers take indexes from a shared counter, while the calling
 * thread alone writes to the error stream. A SIGINT handler sets a flag that ends the text reading
 * but not the decoding, so fingerprints are still made after Ctrl+C.
 */
#include "PictureLooking.h"

#include "library/files/FileOps.h"
#include "library/pictures/PictureDecoder.h"
#include "library/reading/PictureTextReader.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

namespace PictureLooking {

namespace {

std::atomic<bool> interrupted = false;
// A signal handler may touch an atomic only when it is lock-free.
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void stopReading(int) {
    interrupted = true;
    // A second Ctrl+C ends the tool at once, as it ends any other; the library stays whole.
    std::signal(SIGINT, SIG_DFL);
}

// Ctrl+C stops the reading while this lives; the tool's own answer to it comes back after.
class StopOnInterrupt {
  public:
    // The flag is cleared because an interrupt in an earlier call leaves it set, which would stop
    // this reading at once.
    StopOnInterrupt() : m_before(std::signal(SIGINT, stopReading)) { interrupted = false; }
    ~StopOnInterrupt() { std::signal(SIGINT, m_before); }
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

  private:
    void (*m_before)(int);
};

} // namespace

std::vector<Looked> lookAt(const QStringList& paths, const QList<bool>& readText, QTextStream& err, bool* stopped) {
    // Sized before the workers start, so each writes its own element and needs no lock.
    std::vector<Looked> looked(size_t(paths.size()));
    const qsizetype toRead = readText.count(true);
    const StopOnInterrupt stopOnInterrupt;
    std::atomic<qsizetype> next = 0, read = 0;
    // Why the text cannot be read, set by the thread that met it first.
    std::once_flag noEngine;
    QString engineError;
    {
        // The threads join where this block ends, so engineError and the slots are complete before
        // they are read below.
        std::vector<std::jthread> workers;
        for (unsigned k = 0; k < std::max(1u, std::thread::hardware_concurrency()); ++k)
            workers.emplace_back([&] {
                for (qsizetype i; (i = next++) < paths.size();) {
                    const QImage picture = PictureDecoder::decode(FileOps::readWholeFile(paths[i])).image;
                    looked[size_t(i)].fingerprint = PictureLikeness::fingerprintOf(picture);
                    if (!readText.value(i) || interrupted)
                        continue;
                    PictureTextReader& reader = PictureTextReader::ofThisThread();
                    if (!reader.isReady()) {
                        std::call_once(noEngine, [&] { engineError = reader.error(); });
                        continue;
                    }
                    looked[size_t(i)].text = reader.read(picture, [] { return bool(interrupted); });
                    ++read;
                }
            });
        if (toRead > 0) {
            using namespace std::chrono_literals;
            auto said = std::chrono::steady_clock::now();
            // Each worker takes one index past the end before it leaves: with 10 paths and 4
            // workers, next reaches 14 once all are done.
            while (next < paths.size() + qsizetype(workers.size())) {
                std::this_thread::sleep_for(100ms);
                if (std::chrono::steady_clock::now() - said >= 1s && !interrupted) {
                    said = std::chrono::steady_clock::now();
                    err << "picture-store: reading the text in the pictures: " << read << " of " << toRead << Qt::endl;
                }
            }
        }
    }
    if (!engineError.isEmpty())
        err << "picture-store: " << engineError << Qt::endl;
    if (interrupted)
        err << "picture-store: stopped reading text after " << read << " of " << toRead << " pictures" << Qt::endl;
    if (stopped)
        *stopped = interrupted;
    return looked;
}

} // namespace PictureLooking
