#include "library/files/FileOps.h"

#include "library/files/Descriptor.h"
#include "library/text/ErrorWording.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOps {

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// Records the current system error as the reason; always false, so a failure can return it.
bool failWithSystemError(QString* error) {
    // errno must still be that of the failed call, so nothing that could change it may run in
    // between.
    setError(error, ErrorWording::forSystemError(errno));
    return false;
}


QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// Writes all of `size` bytes, going on after interruptions and short writes.
bool writeAll(int fd, const char* data, qint64 size) {
    // With 10 bytes to write and a write() that takes 4, the next round starts 4 bytes further on
    // with 6 left.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

int openFolder(const QString& folder) {
    return ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void flushFolder(const QString& folder) {
    // Done as far as possible: callers aren't told when the folder cannot be opened or flushed.
    const Descriptor fd(openFolder(folder));
    if (fd.valid())
        ::fsync(fd.get());
}

bool flushFileSystemOf(const QString& folder, QString* error) {
    const Descriptor fd(openFolder(folder));
    // One syncfs() covers all files written with Flush::Later on that file system, which is
    // cheaper than an fsync() for each.
    if (!fd.valid() || ::syncfs(fd.get()) != 0)
        return failWithSystemError(error);
    return true;
}

namespace {

struct ReadObserver {
    std::mutex mutex;
    std::function<void(const QString&)> observer;
};

ReadObserver& readObserver() {
    static ReadObserver observer;
    return observer;
}

} // namespace

void setReadObserver(std::function<void(const QString& path)> observer) {
    const std::lock_guard lock(readObserver().mutex);
    readObserver().observer = std::move(observer);
}

namespace {

// At most `most` bytes from the start of a regular file (links followed) of at most kReadLimit
// bytes, or all of it when `most` is negative; empty, with the reason in `error`, for anything else.
QByteArray readFile(const QString& path, qint64 most, QString* error) {
    if (path.isEmpty()) {
        setError(error, ErrorWording::forSystemError(ENOENT));
        return {};
    }
    // Not blocking: opening a pipe with no writer would wait for ever.
    const Descriptor fd(::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        failWithSystemError(error);
        return {};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        failWithSystemError(error);
        return {};
    }
    if (S_ISDIR(info.st_mode)) {
        setError(error, ErrorWording::forSystemError(EISDIR));
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        setError(error, QStringLiteral("这不是一个普通文件"));
        return {};
    }
    if (info.st_size > kReadLimit) {
        setError(error, QStringLiteral("文件太大（超过 %1 MB）").arg(kReadLimit >> 20));
        return {};
    }
    const qint64 size = most < 0 ? info.st_size : std::min<qint64>(most, info.st_size);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failWithSystemError(error);
            return {};
        }
        if (n == 0)
            break; // the file shrank while it was read
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

} // namespace

QByteArray readWholeFile(const QString& path, QString* error) {
    {
        const std::lock_guard lock(readObserver().mutex);
        if (readObserver().observer)
            readObserver().observer(path);
    }
    return readFile(path, -1, error);
}

QByteArray readFileStart(const QString& path, qint64 most, QString* error) {
    return readFile(path, std::max<qint64>(most, 0), error);
}

bool copyFile(const QString& from, const QString& to, QString* error, Flush flush) {
    const Descriptor source(::open(nativePath(from).constData(), O_RDONLY | O_CLOEXEC));
    if (!source.valid())
        return failWithSystemError(error);
    // Written in place, not beside the target, so a copy that fails midway leaves the target
    // incomplete. The mode applies to a new file only; an existing one keeps its own.
    const Descriptor target(
        ::open(nativePath(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly));
    if (!target.valid())
        return failWithSystemError(error);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failWithSystemError(error);
        }
        if (got == 0)
            break;
        if (!writeAll(target.get(), buffer, got))
            return failWithSystemError(error);
    }
    // A full disk may show itself only here, when the data is really written.
    if (flush == Flush::Now && ::fsync(target.get()) != 0)
        return failWithSystemError(error);
    return true;
}

bool deleteFile(const QString& path) {
    return QFile::remove(path);
}

bool moveReplacing(const QString& from, const QString& to, QString* error, Flush flush) {
    // rename() works within one file system; across two it fails and `from` stays where it was.
    if (std::rename(nativePath(from).constData(), nativePath(to).constData()) != 0)
        return failWithSystemError(error);
    if (flush == Flush::Now)
        flushFolder(QFileInfo(to).absolutePath());
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error) {
    // The new content goes to a file of its own beside the old one and replaces it in one step.
    QByteArray temporary = nativePath(path) + ".XXXXXX";
    // mkostemp() replaces the X's in `temporary` with a unique ending, so the buffer holds the
    // real name for the rename and the unlink below.
    const Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid())
        return failWithSystemError(error);
    // The order matters: content and mode are on the disk before the rename, so the name never
    // leads to a half-written file. The chain stops at the first failure, which leaves that call's
    // errno.
    if (!writeAll(fd.get(), content.constData(), content.size()) || ::fchmod(fd.get(), kOwnerOnly) != 0 ||
        ::fsync(fd.get()) != 0 || std::rename(temporary.constData(), nativePath(path).constData()) != 0) {
        // unlink() may change errno, so the reason is kept across it.
        const int reason = errno;
        ::unlink(temporary.constData());
        errno = reason;
        return failWithSystemError(error);
    }
    flushFolder(QFileInfo(path).absolutePath());
    return true;
}

bool createEmptyFile(const QString& path, Mode mode, QString* error) {
    // O_EXCL makes the check for an existing file and the creation one step; of two callers, one
    // gets the file.
    const Descriptor fd(::open(nativePath(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode));
    // The umask may have taken bits away: the mode is set as asked.
    if (!fd.valid() || ::fchmod(fd.get(), mode) != 0)
        return failWithSystemError(error);
    return true;
}

bool isFileNotLink(const QString& path) {
    struct stat info {};
    return !path.isEmpty() && ::lstat(nativePath(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QString FileStamp::text() const {
    return QStringLiteral("%1:%2:%3:%4").arg(size).arg(modifiedNs).arg(changedNs).arg(inode);
}

std::optional<FileStamp> stampOf(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::lstat(nativePath(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5'000'000'020.
    return FileStamp{info.st_size, qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                     qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec,
                     quint64(info.st_ino)};
}

int lookUpError(const QString& path) {
    struct stat info {};
    // stat() follows links, so a link whose target is gone gives ENOENT.
    return ::stat(nativePath(path).constData(), &info) == 0 ? 0 : errno;
}

std::optional<Mode> modeOf(const QString& path) {
    struct stat info {};
    if (::stat(nativePath(path).constData(), &info) != 0)
        return std::nullopt;
    // The mask drops the file type and keeps the permission bits: 0100600 becomes 0600.
    return Mode(info.st_mode & 07777);
}

bool makeFolder(const QString& path, Mode mode, QString* error) {
    if (QFileInfo(path).isDir())
        return true;
    // The path is cleaned first because a closing slash would count as a level: the parent of
    // "/a/b/" must be "/a", not "/a/b".
    const QString parent = QFileInfo(QDir::cleanPath(QDir(path).absolutePath())).path();
    if (!QDir().mkpath(parent))
        return failWithSystemError(error);
    // mkdir() is subject to the umask; chmod() then sets the exact mode.
    if (::mkdir(nativePath(path).constData(), mode) != 0 || ::chmod(nativePath(path).constData(), mode) != 0)
        return failWithSystemError(error);
    return true;
}

namespace {

// Names of the entries directly inside `folder` that are no folder (nor, when links are
// followed, a link to one) and that `wanted` takes. Only the folder's own entries are read: the
// type each entry carries is enough, but for links and where the file system does not tell it.
template <typename Wanted>
QStringList nonFolderEntries(const QString& folder, bool followLinks, Wanted wanted) {
    QStringList names;
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(QFile::encodeName(folder).constData()),
                                                      ::closedir);
    if (!entries)
        return names;
    while (const dirent* entry = ::readdir(entries.get())) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || !wanted(name))
            continue;
        bool folderEntry = entry->d_type == DT_DIR;
        struct stat status;
        if ((entry->d_type == DT_UNKNOWN || (followLinks && entry->d_type == DT_LNK)) &&
            ::fstatat(::dirfd(entries.get()), name, &status, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0)
            folderEntry = S_ISDIR(status.st_mode);
        if (!folderEntry)
            names.append(QFile::decodeName(name));
    }
    return names;
}

} // namespace

QStringList listFiles(const QString& folder) {
    return nonFolderEntries(folder, true, [](const char*) { return true; });
}

QStringList listHiddenFiles(const QString& folder) {
    return nonFolderEntries(folder, false, [](const char* name) { return name[0] == '.'; });
}

} // namespace FileOps
