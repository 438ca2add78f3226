#include "library/pictures/PictureReadAhead.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Reading ahead gives way to everything the user waits for, in this program and in others.
constexpr int kWorkerNiceness = 10;

} // namespace

PictureReadAhead::PictureReadAhead() : m_worker([this](const std::stop_token& stop) { work(stop); }) {}

PictureReadAhead::~PictureReadAhead() = default;

const PictureReadAhead::Decoded* PictureReadAhead::find(const QString& path, QSize box) const {
    for (const Decoded& decoded : m_decoded)
        if (decoded.path == path && decoded.box == box)
            return &decoded;
    return nullptr;
}

QString PictureReadAhead::nextToDecode() const {
    for (const QString& path : m_ahead)
        if (!find(path, m_box))
            return path;
    return {};
}

std::optional<PictureDecoder::Picture> PictureReadAhead::take(const QString& path, QSize box,
                                                              const FileOps::FileStamp& stamp) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_decodingPath != path || m_decodingBox != box; });
    const Decoded* decoded = find(path, box);
    if (!decoded || decoded->stamp != stamp)
        return std::nullopt;
    return decoded->picture;
}

void PictureReadAhead::want(const QString& shown, const QStringList& ahead, QSize box) {
    {
        std::lock_guard lock(m_mutex);
        m_shown = shown;
        m_ahead = ahead;
        m_box = box;
        std::erase_if(m_decoded, [&](const Decoded& decoded) {
            const bool wanted = decoded.box == box && (decoded.path == shown || ahead.contains(decoded.path));
            // A file changed since it was decoded is decoded again.
            return !wanted || FileOps::stampOf(decoded.path) != decoded.stamp;
        });
    }
    m_changed.notify_all();
}

void PictureReadAhead::work(const std::stop_token& stop) {
    // Linux gives each thread a niceness of its own; should it refuse, reading ahead at the usual
    // priority still shows the right pictures.
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), kWorkerNiceness);
    std::unique_lock lock(m_mutex);
    while (!stop.stop_requested()) {
        if (!m_changed.wait(lock, stop, [this] { return !nextToDecode().isEmpty(); }))
            break;
        const QString path = nextToDecode();
        const QSize box = m_box;
        m_decodingPath = path;
        m_decodingBox = box;
        lock.unlock();
        // The stamp is taken before the read, as the reader of the shown bytes takes it: should
        // the file change in between, the stamps differ, and the picture is not handed out.
        Decoded decoded{path, box, FileOps::stampOf(path), {}};
        if (decoded.stamp)
            decoded.picture = PictureDecoder::decode(FileOps::readWholeFile(path), box);
        lock.lock();
        m_decodingPath.clear();
        if (box == m_box && m_ahead.contains(path))
            m_decoded.push_back(std::move(decoded));
        m_changed.notify_all();
    }
}
