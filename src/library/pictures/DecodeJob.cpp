#include "library/pictures/DecodeJob.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <set>

namespace {

// The jobs being run now, whoever runs them.
struct RunningJobs {
    std::mutex mutex;
    std::condition_variable ended;
    std::set<DecodeJob*> jobs;
};

RunningJobs& running() {
    // Never destroyed: a job that cannot be stopped may end after main() has returned.
    static auto* jobs = new RunningJobs;
    return *jobs;
}

QThreadPool& decodingPool() {
    // Never destroyed either, so that nothing waits for its threads at the end; stopAll() does
    // what waiting there is.
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool;
        // Two threads even on a single core, so that one long decode does not hold up all the
        // others.
        threads->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return threads;
    }();
    return *pool;
}

} // namespace

std::shared_ptr<DecodeJob> DecodeJob::start(const PictureSource& source, QSize box) {
    return start(source, box, nullptr);
}

std::shared_ptr<DecodeJob> DecodeJob::start(const PictureSource& source, QSize box,
                                            std::function<void(PictureDecoder::Picture& picture)> andThen) {
    auto job = std::make_shared<DecodeJob>();
    job->m_andThen = std::move(andThen);
    decodingPool().start([job, source, box] {
        // An abandoned job's file is not read either: the job just ends.
        job->run(job->isAbandoned() ? QByteArray() : source.read(), box);
    });
    return job;
}

void DecodeJob::run(const QByteArray& bytes, QSize box) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_done || m_budget)
            return;
        // Abandoned before its turn: it ends undecoded, so that whoever holds it waits no longer.
        if (m_abandoned) {
            m_done = true;
            return;
        }
        m_budget.emplace();
    }
    {
        const std::lock_guard lock(running().mutex);
        running().jobs.insert(this);
    }
    PictureDecoder::Picture picture = PictureDecoder::decode(bytes, box, *m_budget);
    if (m_andThen && !isAbandoned())
        m_andThen(picture);
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
        if (!m_abandoned)
            m_picture = std::move(picture);
        if (m_ready)
            m_ready();
    }
    const std::lock_guard lock(running().mutex);
    running().jobs.erase(this);
    running().ended.notify_all();
}

bool DecodeJob::isAbandoned() const {
    const std::lock_guard lock(m_mutex);
    return m_abandoned;
}

bool DecodeJob::isDone() const {
    const std::lock_guard lock(m_mutex);
    return m_done;
}

PictureDecoder::Picture DecodeJob::picture() const {
    const std::lock_guard lock(m_mutex);
    return m_picture;
}

void DecodeJob::whenDone(std::function<void()> ready) {
    const std::lock_guard lock(m_mutex);
    m_ready = std::move(ready);
    if (m_done && m_ready)
        m_ready();
}

void DecodeJob::abandon() {
    const std::lock_guard lock(m_mutex);
    m_abandoned = true;
    m_ready = nullptr;
    m_picture = {};
    if (m_budget)
        m_budget->cancel();
}

bool DecodeJob::stopAll(std::chrono::milliseconds within) {
    std::unique_lock lock(running().mutex);
    // A job leaves the set under this mutex before run() returns, so the pointers are valid here.
    // The job's mutex is taken inside the set's; run() never holds both, so the two cannot
    // deadlock.
    for (DecodeJob* job : running().jobs)
        job->abandon();
    // Waiting releases the mutex, which lets the ending jobs take themselves out.
    return running().ended.wait_for(lock, within, [] { return running().jobs.empty(); });
}
