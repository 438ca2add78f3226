#include "library/thumbnails/PictureThumbnails.h"

#include "library/PictureLibrary.h"
#include "library/files/FileOps.h"
#include "library/filing/LibraryFolder.h"
#include "library/pictures/DecodeJob.h"

#include <QBuffer>
#include <QMetaObject>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Thumbnails are made while the user does other things, in this program and in others.
constexpr int kWorkerNiceness = 19;
// Decoded thumbnails kept for drawing, in KiB: several screens of the grid.
constexpr int kDecodedKiB = 24 * 1024;

// The file as a thumbnail was made of it, and the size it was made at: a thumbnail is made anew
// when either changes.
QString stampText(const FileOps::FileStamp& stamp, int side) {
    return QStringLiteral("%1:%2:%3:%4@%5")
        .arg(stamp.size)
        .arg(stamp.modifiedNs)
        .arg(stamp.changedNs)
        .arg(stamp.inode)
        .arg(side);
}

// A thumbnail as it is kept: JPEG for an opaque picture, PNG where it is transparent.
QByteArray encode(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool opaque = !picture.hasAlphaChannel();
    if (!picture.save(&buffer, opaque ? "JPG" : "PNG", opaque ? 85 : -1))
        return {};
    return bytes;
}

} // namespace

struct PictureThumbnails::Shared {
    struct File {
        QString fileName;
        QString keptStamp; // empty: none kept
    };
    std::mutex mutex;
    std::condition_variable changed;
    bool ending = false;
    // The files of the last look asked for, and its number; a newer look replaces them.
    std::vector<File> files;
    quint64 look = 0;
    bool looked = true;
    std::shared_ptr<DecodeJob> decoding;
    // Told of what the worker finds, while it is there.
    PictureThumbnails* owner = nullptr;

    // Calls `call` with the owner on the owner's thread, unless the owner is gone (or going).
    template <typename Call> void tell(Call call) {
        const std::lock_guard lock(mutex);
        if (owner)
            QMetaObject::invokeMethod(
                owner, [owner = owner, call = std::move(call)] { call(owner); }, Qt::QueuedConnection);
    }
};

PictureThumbnails::PictureThumbnails(PictureLibrary& library, int side)
    : m_library(library), m_side(side), m_decoded(kDecodedKiB), m_shared(std::make_shared<Shared>()) {
    m_shared->owner = this;
    std::thread([shared = m_shared, side] { work(shared, side); }).detach();
}

PictureThumbnails::~PictureThumbnails() {
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->ending = true;
        m_shared->owner = nullptr;
        if (m_shared->decoding)
            m_shared->decoding->abandon();
    }
    m_shared->changed.notify_all();
}

void PictureThumbnails::refresh() {
    if (!m_read) {
        m_read = true;
        for (PictureStore::Thumbnail& kept : m_library.storedThumbnails())
            m_kept.insert(kept.fileName, {kept.stamp, std::move(kept.picture)});
    }
    std::vector<Shared::File> files;
    files.reserve(size_t(m_library.RecordCount()));
    for (int n = 1; n <= m_library.RecordCount(); ++n) {
        const QString fileName = m_library.fileName(n);
        files.push_back({fileName, m_kept.value(fileName).stamp});
    }
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->files = std::move(files);
        ++m_shared->look;
        m_shared->looked = false;
        if (m_shared->decoding)
            m_shared->decoding->abandon();
    }
    m_shared->changed.notify_all();
}

QImage PictureThumbnails::thumbnail(int n) {
    const QString fileName = m_library.fileName(n);
    if (const QImage* decoded = m_decoded.object(fileName))
        return *decoded;
    const auto kept = m_kept.constFind(fileName);
    if (kept == m_kept.cend() || kept->picture.isEmpty())
        return {};
    // A few kilobytes that this program wrote itself: decoding one takes well under a millisecond.
    QImage image = PictureDecoder::decode(kept->picture, QSize(m_side, m_side)).image;
    if (!image.isNull())
        m_decoded.insert(fileName, new QImage(image), int(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
    return image;
}

bool PictureThumbnails::unreadable(int n) const {
    const auto kept = m_kept.constFind(m_library.fileName(n));
    return kept != m_kept.cend() && kept->picture.isEmpty();
}

bool PictureThumbnails::upToDate() const {
    // The look's number is written on this thread only.
    return m_read && m_lookFound == m_shared->look && m_made == m_toMake;
}

void PictureThumbnails::found(quint64 look, int toMake) {
    if (look != m_shared->look)
        return;
    m_lookFound = look;
    m_made = 0;
    m_toMake = toMake;
    emit progress(m_made, m_toMake);
}

void PictureThumbnails::take(quint64 look, const QString& fileName, const QString& stamp, const QByteArray& picture) {
    m_kept.insert(fileName, {stamp, picture});
    m_decoded.remove(fileName);
    // A store that can only be read keeps none: they are made again at the next start.
    if (!m_storeRefused) {
        QString error;
        m_storeRefused = !m_library.keepThumbnail({fileName, stamp, picture}, &error);
        if (m_storeRefused)
            qWarning("Thumbnails are not kept: %s", qUtf8Printable(error));
    }
    emit thumbnailMade(fileName);
    if (look == m_shared->look && m_made < m_toMake)
        emit progress(++m_made, m_toMake);
}

void PictureThumbnails::work(const std::shared_ptr<Shared>& shared, int side) {
    // Linux gives each thread a niceness of its own; should it refuse, the thumbnails are still made.
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), kWorkerNiceness);
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->ending || !shared->looked; });
        if (shared->ending)
            return;
        shared->looked = true;
        const quint64 look = shared->look;
        const std::vector<Shared::File> files = std::move(shared->files);
        lock.unlock();

        struct Stale {
            QString fileName, path, stamp;
        };
        std::vector<Stale> stale;
        for (const Shared::File& file : files) {
            const QString path = LibraryFolder::picturePath(file.fileName);
            const std::optional<FileOps::FileStamp> stamp = FileOps::stampOf(path);
            if (!stamp) // no picture file: the library says so where it is used
                continue;
            QString now = stampText(*stamp, side);
            if (now != file.keptStamp)
                stale.push_back({file.fileName, path, std::move(now)});
        }
        shared->tell([look, count = int(stale.size())](PictureThumbnails* owner) { owner->found(look, count); });

        for (const Stale& file : stale) {
            auto job = std::make_shared<DecodeJob>();
            {
                const std::lock_guard guard(shared->mutex);
                if (shared->ending || shared->look != look)
                    break;
                shared->decoding = job;
            }
            job->run(FileOps::readWholeFile(file.path), QSize(side, side));
            if (job->isAbandoned())
                break;
            const QByteArray picture = encode(job->picture().image);
            shared->tell([look, file, picture](PictureThumbnails* owner) {
                owner->take(look, file.fileName, file.stamp, picture);
            });
        }
        lock.lock();
        shared->decoding.reset();
    }
}
