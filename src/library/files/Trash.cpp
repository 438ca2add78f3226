#include "library/files/Trash.h"

#include "library/files/FileOps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Trash {

namespace {

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

std::optional<dev_t> deviceOf(const QString& path) {
    struct stat info {};
    if (::lstat(nativePath(path).constData(), &info) != 0)
        return std::nullopt;
    return info.st_dev;
}

// The highest folder above `path` on the same file system: where its own trash lies.
QString topOfFileSystem(const QString& path, dev_t device) {
    QString top = QFileInfo(path).absolutePath();
    for (QString parent = QFileInfo(top).path(); parent != top; parent = QFileInfo(top).path()) {
        if (deviceOf(parent) != device)
            break;
        top = parent;
    }
    return top;
}

// Whether the trash folder `folder` may take the user's pictures: made (0700) when missing; one that
// is there must be a folder of the user's own, no link, and, when `ownerOnly`, closed to others.
// Another user who made it first would otherwise receive, read and remove what the user deletes.
bool trustedFolder(const QString& folder, bool ownerOnly, QString* error) {
    struct stat info {};
    bool found = ::lstat(nativePath(folder).constData(), &info) == 0;
    if (!found && errno == ENOENT) {
        if (!FileOps::makeFolder(folder, FileOps::kOwnerOnlyFolder, error))
            return false;
        found = ::lstat(nativePath(folder).constData(), &info) == 0;
    }
    if (found && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
        (!ownerOnly || (info.st_mode & 077) == 0))
        return true;
    if (error)
        *error =
            QStringLiteral("回收站文件夹“%1”不是你自己的文件夹（或是链接，或别人也能写入），图片没有放进去")
                .arg(QDir::toNativeSeparators(folder));
    return false;
}

bool makeTrashFolders(const QString& trash, bool ownerOnly, QString* error) {
    for (const QString& folder : {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")})
        if (!trustedFolder(folder, ownerOnly, error))
            return false;
    return true;
}

// The trash that takes a file of `device`: the home trash when it is on that file system, else
// .Trash-UID at the top of the file's own.
std::optional<QString> trashFor(const QString& path, dev_t device, QString* error) {
    const QString home = homeTrash();
    const QString homeBase = QFileInfo(home).absolutePath();
    if (FileOps::makeFolder(homeBase, FileOps::kOwnerOnlyFolder, error) && deviceOf(homeBase) == device)
        return makeTrashFolders(home, false, error) ? std::optional(home) : std::nullopt;
    // Beside other users' files: only a folder of the user's own that nobody else may enter.
    const QString own =
        topOfFileSystem(path, device) + QStringLiteral("/.Trash-") + QString::number(::getuid());
    return makeTrashFolders(own, true, error) ? std::optional(own) : std::nullopt;
}

// Whether the trash record `infoPath` names the original path of `pathLine`.
bool recordsPath(const QString& infoPath, const QByteArray& pathLine) {
    QFile info(infoPath);
    return info.open(QIODevice::ReadOnly) && info.read(64 * 1024).split('\n').contains(pathLine);
}

// Creates info/NAME.trashinfo for a name not yet taken in the trash; gives the name.
std::optional<QString> reserveName(const QString& trash, const QString& wanted, const QString& originalPath,
                                   QString* error) {
    const QByteArray pathLine = "Path=" + QUrl::toPercentEncoding(originalPath, "/");
    const QByteArray info = "[Trash Info]\n" + pathLine + "\nDeletionDate=" +
                            QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toUtf8() + "\n";
    const QFileInfo name(wanted);
    for (int n = 1; n < 10000; ++n) {
        const QString candidate =
            n == 1 ? wanted
                   : name.completeBaseName() + QStringLiteral(".") + QString::number(n) +
                         (name.suffix().isEmpty() ? QString() : QStringLiteral(".") + name.suffix());
        const QString infoPath = trash + QStringLiteral("/info/") + candidate + QStringLiteral(".trashinfo");
        if (QFileInfo::exists(trash + QStringLiteral("/files/") + candidate))
            continue;
        const int fd =
            ::open(nativePath(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int failure = errno;
            // A record of this very file whose file never arrived is left from a move that was cut
            // short (the record is written first): the move is finished under that name.
            if (failure == EEXIST && recordsPath(infoPath, pathLine))
                return candidate;
            if (failure == EEXIST)
                continue;
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(failure));
            return std::nullopt;
        }
        const bool written = ::write(fd, info.constData(), size_t(info.size())) == info.size();
        const bool closed = ::close(fd) == 0;
        if (written && closed)
            return candidate;
        QFile::remove(infoPath);
        if (error)
            *error = QStringLiteral("the trash's record of the file could not be written");
        return std::nullopt;
    }
    if (error)
        *error = QStringLiteral("the trash holds too many files of this name");
    return std::nullopt;
}

} // namespace

QString homeTrash() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/Trash");
}

bool moveToTrash(const QString& path, const QString& originalPath, QString* error, Entry* entry) {
    const std::optional<dev_t> device = deviceOf(path);
    if (!device) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const std::optional<QString> trash = trashFor(path, *device, error);
    if (!trash)
        return false;
    const std::optional<QString> name =
        reserveName(*trash, QFileInfo(originalPath).fileName(), originalPath, error);
    if (!name)
        return false;
    const QString infoPath = *trash + QStringLiteral("/info/") + *name + QStringLiteral(".trashinfo");
    const QString filePath = *trash + QStringLiteral("/files/") + *name;
    if (!FileOps::moveReplacing(path, filePath, error)) {
        QFile::remove(infoPath);
        return false;
    }
    if (entry)
        *entry = {filePath, infoPath};
    return true;
}

bool restore(const Entry& entry, const QString& path, QString* error) {
    if (!FileOps::isFileNotLink(entry.file)) {
        if (error)
            *error = QStringLiteral("回收站里已经没有这个文件了");
        return false;
    }
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("已经有同名的文件：") + path;
        return false;
    }
    // A rename within one file system: the trash for a file is on the file system it came from.
    if (::rename(QFile::encodeName(entry.file).constData(), QFile::encodeName(path).constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    QFile::remove(entry.info);
    return true;
}

} // namespace Trash
