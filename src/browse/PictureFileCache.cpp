#include "PictureFileCache.h"

#include "FileOps.h"

#include <QFile>

#include <sys/stat.h>

QByteArray PictureFileCache::read(const QString& path) {
    struct stat info {};
    // A link in the data folder is no picture of the library: it is not followed.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0 ||
        !S_ISREG(info.st_mode)) {
        m_path.clear();
        m_bytes.clear();
        return {};
    }
    const qint64 modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    if (path == m_path && info.st_size == m_size && modifiedNs == m_modifiedNs && info.st_ino == m_inode)
        return m_bytes;
    m_bytes = FileOps::readWholeFile(path);
    m_path = m_bytes.isEmpty() ? QString() : path;
    m_size = info.st_size;
    m_modifiedNs = modifiedNs;
    m_inode = info.st_ino;
    return m_bytes;
}
