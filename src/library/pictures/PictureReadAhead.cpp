#include "library/pictures/PictureReadAhead.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Reading ahead gives way to everything the user waits for, in this program and in others, but
// for the picture a step forward would show: the user is likely to wait for that one, and Linux
// lets no thread take back the priority it gave away. So that picture has a worker of its own, of
// the usual priority.
constexpr int kWorkerNiceness = 10;

} // namespace

struct PictureReadAhead::Shared {
    struct Decode {
        QString path;
        QSize box;
        std::optional<FileOps::FileStamp> stamp; // none: there was no picture file to read
        std::shared_ptr<DecodeJob> job;          // none without a file
    };

    // For the worker of the first of `ahead`, that one, and for the other worker the first of the
    // others, when not yet decoded or under way for `box`; empty when there is none.
    QString nextToDecode(Lane lane) const {
        const qsizetype from = lane == Lane::Next ? 0 : 1;
        const qsizetype to = lane == Lane::Next ? std::min<qsizetype>(1, ahead.size()) : ahead.size();
        for (qsizetype i = from; i < to; ++i)
            if (!find(ahead[i], box))
                return ahead[i];
        return {};
    }
    const Decode* find(const QString& path, QSize size) const {
        for (const Decode& decode : decodes)
            if (decode.path == path && decode.box == size)
                return &decode;
        return nullptr;
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool ending = false;
    QString shown;
    QStringList ahead;
    QSize box;
    std::vector<Decode> decodes;
};

PictureReadAhead::PictureReadAhead() : m_shared(std::make_shared<Shared>()) {
    for (const Lane lane : {Lane::Next, Lane::Others})
        std::thread([shared = m_shared, lane] { work(shared, lane); }).detach();
}

PictureReadAhead::~PictureReadAhead() {
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->ending = true;
        for (const Shared::Decode& decode : m_shared->decodes)
            if (decode.job)
                decode.job->abandon();
        m_shared->decodes.clear();
    }
    m_shared->changed.notify_all();
}

std::shared_ptr<DecodeJob> PictureReadAhead::take(const QString& path, QSize box, const FileOps::FileStamp& stamp) {
    const std::lock_guard lock(m_shared->mutex);
    const Shared::Decode* decode = m_shared->find(path, box);
    if (!decode || decode->stamp != stamp)
        return nullptr;
    return decode->job;
}

void PictureReadAhead::want(const QString& shown, const QStringList& ahead, QSize box) {
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->shown = shown;
        m_shared->ahead = ahead;
        m_shared->box = box;
        std::erase_if(m_shared->decodes, [&](const Shared::Decode& decode) {
            const bool wanted = decode.box == box && (decode.path == shown || ahead.contains(decode.path));
            // A file changed since it was read is decoded again.
            if (wanted && FileOps::stampOf(decode.path) == decode.stamp)
                return false;
            if (decode.job)
                decode.job->abandon();
            return true;
        });
    }
    m_shared->changed.notify_all();
}

void PictureReadAhead::work(const std::shared_ptr<Shared>& shared, Lane lane) {
    // Linux gives each thread a niceness of its own; should it refuse, reading ahead at the usual
    // priority still shows the right pictures.
    if (lane == Lane::Others)
        ::setpriority(PRIO_PROCESS, id_t(::gettid()), kWorkerNiceness);
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->ending || !shared->nextToDecode(lane).isEmpty(); });
        if (shared->ending)
            return;
        const QString path = shared->nextToDecode(lane);
        const QSize box = shared->box;
        // The stamp is taken before the read, as the preview takes it for the file it shows: should
        // the file change in between, the stamps differ, and the picture is not handed out.
        Shared::Decode decode{path, box, FileOps::stampOf(path), nullptr};
        if (decode.stamp)
            decode.job = std::make_shared<DecodeJob>();
        const std::shared_ptr<DecodeJob> job = decode.job;
        shared->decodes.push_back(std::move(decode));
        if (!job)
            continue;
        lock.unlock();
        job->run(FileOps::readWholeFile(path), box);
        lock.lock();
    }
}
