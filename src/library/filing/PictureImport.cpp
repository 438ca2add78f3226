#include "library/filing/PictureImport.h"

#include "library/files/FileOps.h"
#include "library/filing/PictureFiling.h"
#include "library/pictures/PictureDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <memory>

#include <dirent.h>

namespace PictureImport {

namespace {

// The bytes a header lies in, for the formats Qt's readers do not know.
constexpr qint64 kHeaderBytes = 4096;

// The size a picture file's header claims; invalid when the header does not parse.
QSize claimedSize(const QString& path) {
    QFile file(path);
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(kHeaderBytes) : QByteArray();
    switch (PictureDecoder::detectFormat(header)) {
    case PictureDecoder::Format::Webp:
    case PictureDecoder::Format::Jxl:
        return PictureDecoder::claimedSize(header);
    case PictureDecoder::Format::Heif:
    case PictureDecoder::Format::Tiff: {
        // Their headers may lie anywhere in the file: the whole file is read (as the preview
        // would read it) when the first bytes do not hold one.
        const QSize size = PictureDecoder::claimedSize(header);
        return size.isValid() ? size : PictureDecoder::claimedSize(FileOps::readWholeFile(path));
    }
    default:
        break;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(0); // the size of a huge picture is wanted, not refused
    // Qt's BMP reader refuses a header past its own limits without telling the size: the size is
    // read from the header then.
    QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid())
        size = PictureDecoder::bmpClaimedSize(header);
    return size;
}

} // namespace

Verdict judgeFile(const QString& path) {
    const QFileInfo entry(path);
    if (entry.fileName().startsWith(u'.'))
        return {Verdict::Hidden, {}};
    if (entry.isDir())
        return {Verdict::Folder, {}};
    if (!entry.isFile())
        return {Verdict::NotRegularFile, {}};
    if (!PictureFiling::hasPictureExtension(path))
        return {Verdict::NotPictureType, {}};
    const QSize size = claimedSize(path);
    if (size.isEmpty())
        return {Verdict::HeaderUnreadable, {}};
    if (!PictureDecoder::fitsMemoryBudget(size.width(), size.height()))
        return {Verdict::TooLarge, size};
    return {};
}

Verdict judgeEntry(const QString& folder, const QByteArray& rawName) {
    const QString name = QFile::decodeName(rawName);
    if (QFile::encodeName(name) != rawName)
        return {Verdict::NameNotUtf8, {}};
    return judgeFile(QDir(folder).filePath(name));
}

QList<QByteArray> entryNames(const QString& folder) {
    QList<QByteArray> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(folder).constData()),
                                                  ::closedir);
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
        return QFile::decodeName(a) < QFile::decodeName(b);
    });
    return names;
}

} // namespace PictureImport
