#include "browse/PictureFileCache.h"

QByteArray PictureFileCache::read(const QString& path) {
    // A link in the data folder is no picture of the library: it is not followed.
    const std::optional<FileOps::FileStamp> stamp = FileOps::stampOf(path);
    if (!stamp) {
        m_path.clear();
        m_bytes.clear();
        return {};
    }
    if (path == m_path && *stamp == m_stamp)
        return m_bytes;
    m_bytes = FileOps::readWholeFile(path);
    m_path = m_bytes.isEmpty() ? QString() : path;
    m_stamp = *stamp;
    return m_bytes;
}
