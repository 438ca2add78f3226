/*
 * Reads, copies, renames, writes, deletes and lists files, reporting failure through the return
 * value and, in some calls, a text in `error`. Copied data is forced to the disk before success is
 * reported, and the functions that rename a file into place sync its folder as well.
 */
#include "FileOps.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace FileOps {

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// Makes a rename inside `folder` survive a power cut.
void syncFolder(const QString& folder) {
    // A new name is an entry of the folder, not of the file, so the folder needs its own fsync.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// An empty file and an unreadable one give the same result.
QByteArray readWholeFile(const QString& path) {
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool copyFile(const QString& from, const QString& to, QString* error) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        setError(error, source.errorString());
        return false;
    }
    QFile target(to);
    // Opened only after the source, since Truncate empties an existing target at once.
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(error, target.errorString());
        return false;
    }
    char buffer[1 << 16];
    for (;;) {
        const qint64 got = source.read(buffer, sizeof buffer);
        if (got < 0) {
            setError(error, source.errorString());
            return false;
        }
        if (got == 0)
            break;
        if (target.write(buffer, got) != got) {
            setError(error, target.errorString());
            return false;
        }
    }
    // flush() must come first: fsync reaches only data that has already left QFile's own buffer.
    if (!target.flush() || ::fsync(target.handle()) != 0) {
        setError(error, target.errorString());
        return false;
    }
    return true;
}

bool deleteFile(const QString& path) {
    return QFile::remove(path);
}

bool moveReplacing(const QString& from, const QString& to, QString* error) {
    // rename() works within one file system only; across two it fails, and false is returned.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, so `path` keeps its old content until commit()
    // succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

QStringList listFiles(const QString& folder) {
    // System adds entries such as broken links and sockets. The order is unspecified.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Unsorted);
}

} // namespace FileOps
