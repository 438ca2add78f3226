#include "library/background/KeptPerFile.h"

#include "library/PictureLibrary.h"
#include "library/files/FileOps.h"
#include "library/filing/LibraryFolder.h"
#include "library/pictures/DecodeJob.h"

#include <QMetaObject>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The background work is done while the user does other things, in this program and in others.
constexpr int kWorkerNiceness = 19;
// What is made is written at most this often, or once this many are waiting; the rest of a look
// when it ends. A value not written yet when the program is killed is made again next time.
constexpr int kStoreAfterMs = 1000;
constexpr qsizetype kStoreBatch = 50;

// The file as a value was made of it, and how it was made: the value is made anew when either changes.
QString stampText(const FileOps::FileStamp& stamp, const QString& version) {
    return stamp.text() + version;
}

} // namespace

struct KeptPerFile::Shared {
    explicit Shared(Making making) : making(std::move(making)) {}
    const Making making;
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
    KeptPerFile* owner = nullptr;

    // Calls `call` with the owner on the owner's thread, unless the owner is gone (or going).
    template <typename Call> void tell(Call call) {
        const std::lock_guard lock(mutex);
        if (owner)
            QMetaObject::invokeMethod(
                owner, [owner = owner, call = std::move(call)] { call(owner); }, Qt::QueuedConnection);
    }
};

KeptPerFile::KeptPerFile(PictureLibrary& library, Making making)
    : m_library(library), m_kind(making.kind), m_shared(std::make_shared<Shared>(std::move(making))) {
    m_shared->owner = this;
    std::thread([shared = m_shared] { work(shared); }).detach();
    m_storeMade.setSingleShot(true);
    m_storeMade.setInterval(kStoreAfterMs);
    connect(&m_storeMade, &QTimer::timeout, this, &KeptPerFile::storeMade);
    m_lookAgain.setSingleShot(true);
    connect(&m_lookAgain, &QTimer::timeout, this, [this] {
        if (m_made == m_toMake)
            refresh();
        else
            lookAgainSoon();
    });
    connect(&library, &PictureLibrary::recordInserted, this, &KeptPerFile::lookAgainSoon);
}

KeptPerFile::~KeptPerFile() {
    storeMade();
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->ending = true;
        m_shared->owner = nullptr;
        if (m_shared->decoding)
            m_shared->decoding->abandon();
    }
    m_shared->changed.notify_all();
}

void KeptPerFile::refresh() {
    if (!m_read) {
        m_read = true;
        for (PictureStore::KeptForFile& kept : m_library.keptForFiles(m_kind))
            m_kept.insert(kept.fileName, {kept.stamp, std::move(kept.value)});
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

const QByteArray* KeptPerFile::valueOf(const QString& fileName) const {
    const auto kept = m_kept.constFind(fileName);
    return kept == m_kept.cend() ? nullptr : &kept->value;
}

std::optional<QString> KeptPerFile::stampOf(const QString& path, const QString& version) {
    const std::optional<FileOps::FileStamp> stamp = FileOps::stampOf(path);
    if (!stamp)
        return std::nullopt;
    return stampText(*stamp, version);
}

void KeptPerFile::keep(const QString& fileName, const QByteArray& value) {
    if (const std::optional<QString> stamp = stampOf(LibraryFolder::picturePath(fileName), m_shared->making.version)) {
        remember(fileName, *stamp, value);
        storeMade();
    }
}

bool KeptPerFile::upToDate() const {
    // The look's number is written on this thread only.
    return m_read && m_lookFound == m_shared->look && m_made == m_toMake;
}

void KeptPerFile::found(quint64 look, int toMake) {
    if (look != m_shared->look)
        return;
    m_lookFound = look;
    m_made = 0;
    m_toMake = toMake;
    emit progress(m_made, m_toMake);
}

void KeptPerFile::take(quint64 look, const QString& fileName, const QString& stamp, const QByteArray& value) {
    remember(fileName, stamp, value);
    if (look == m_shared->look && m_made < m_toMake)
        emit progress(++m_made, m_toMake);
    if (m_unstored.size() >= kStoreBatch || m_made == m_toMake)
        storeMade();
    else if (!m_storeMade.isActive())
        m_storeMade.start();
}

void KeptPerFile::remember(const QString& fileName, const QString& stamp, const QByteArray& value) {
    m_kept.insert(fileName, {stamp, value});
    m_unstored.append({fileName, stamp, value});
    emit madeFor(fileName);
}

void KeptPerFile::storeMade() {
    m_storeMade.stop();
    // The store keeps values of the library's files as they are: one whose file changed or went
    // since it was made (its record removed while it waited, say) is left out.
    m_unstored.removeIf([this](const PictureStore::KeptForFile& kept) {
        return stampOf(LibraryFolder::picturePath(kept.fileName), m_shared->making.version) != kept.stamp;
    });
    // A store that can only be read keeps none: they are made again at the next start.
    if (!m_unstored.isEmpty() && !m_storeRefused) {
        QString error;
        m_storeRefused = !m_library.keepForFiles(m_kind, m_unstored, &error);
        if (m_storeRefused)
            qWarning("What is made of the pictures is not kept: %s", qUtf8Printable(error));
    }
    m_unstored.clear();
}

void KeptPerFile::work(const std::shared_ptr<Shared>& shared) {
    // Linux gives each thread a niceness of its own; should it refuse, the work is still done.
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), kWorkerNiceness);
    const Making& making = shared->making;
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
            QString now = stampText(*stamp, making.version);
            if (now != file.keptStamp)
                stale.push_back({file.fileName, path, std::move(now)});
        }
        shared->tell([look, count = int(stale.size())](KeptPerFile* owner) { owner->found(look, count); });

        for (const Stale& file : stale) {
            auto job = std::make_shared<DecodeJob>();
            {
                const std::lock_guard guard(shared->mutex);
                if (shared->ending || shared->look != look)
                    break;
                shared->decoding = job;
            }
            job->run(FileOps::readWholeFile(file.path), making.box);
            if (job->isAbandoned())
                break;
            const QByteArray value = making.make(job->picture());
            shared->tell([look, file, value](KeptPerFile* owner) { owner->take(look, file.fileName, file.stamp, value); });
        }
        lock.lock();
        shared->decoding.reset();
    }
}
