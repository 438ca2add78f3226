#pragma once

#include "library/pictures/DecodeBudget.h"
#include "library/pictures/PictureDecoder.h"
#include "library/pictures/PictureSource.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// One decode that nobody waits for. Whoever wants its picture asks whether it is done, or is
// called when it is; a decode no longer wanted is abandoned: told to stop where its library lets
// it, and its picture dropped when it ends. Nothing ever blocks on a job but the job's own end.
class DecodeJob {
  public:
    // Decodes `source` for `box` on a thread of the decoding pool, in the order they were started;
    // a file is read there too.
    static std::shared_ptr<DecodeJob> start(const PictureSource& source, QSize box);
    // The same, and `andThen` is called with the picture on that thread, before the job is done,
    // unless it was abandoned meanwhile; what it leaves of the picture is the job's picture.
    static std::shared_ptr<DecodeJob> start(const PictureSource& source, QSize box,
                                            std::function<void(PictureDecoder::Picture& picture)> andThen);

    // A job for a thread of its owner's (the read-ahead's) to run.
    DecodeJob() = default;
    DecodeJob(const DecodeJob&) = delete;
    DecodeJob& operator=(const DecodeJob&) = delete;

    // Decodes on the calling thread within a budget of its own; a job abandoned first just ends.
    void run(const QByteArray& bytes, QSize box);

    // Whether the job has ended: decoded, or abandoned and stopped (at its turn, when it was
    // abandoned before it began).
    bool isDone() const;
    bool isAbandoned() const;
    // The picture once done; null before, and for an abandoned job.
    PictureDecoder::Picture picture() const;
    // `ready` is called once the job is done, on the thread that ran it (at once, on this one, when
    // it is done already); it replaces any set before, and null calls nothing. It is called with
    // the job locked: once whenDone() or abandon() returns, the function it replaced is not called.
    void whenDone(std::function<void()> ready);
    // From any thread.
    void abandon();

    // At the program's end: abandons every job still running and gives them `within` to stop;
    // false when one still runs (a library that cannot be stopped mid-decode).
    static bool stopAll(std::chrono::milliseconds within);

  private:
    mutable std::mutex m_mutex;
    bool m_abandoned = false;
    bool m_done = false;
    PictureDecoder::Picture m_picture;
    std::function<void()> m_ready;
    // Set before the job runs.
    std::function<void(PictureDecoder::Picture& picture)> m_andThen;
    // Made when the decode begins: the time a job waits for its turn is not the decode's.
    std::optional<DecodeBudget> m_budget;
};
