#include "PictureFileCache.h"

#include "FileOps.h"

#include <QFileInfo>

PictureDecoder::Picture PictureFileCache::load(const QString& path, QSize box) {
    const QFileInfo info(path);
    const QByteArray bytes = FileOps::readWholeFile(path);
    if (bytes.isEmpty()) {
        m_path.clear();
        return {};
    }
    if (path == m_path && info.size() == m_size && info.lastModified() == m_modified && box == m_box)
        return m_picture;
    m_path = path;
    m_size = info.size();
    m_modified = info.lastModified();
    m_box = box;
    m_picture = PictureDecoder::decode(bytes, box);
    return m_picture;
}
