#include "library/thumbnails/PictureThumbnails.h"

#include "library/PictureLibrary.h"

#include <QBuffer>

namespace {

// Decoded thumbnails kept for drawing, in KiB: several screens of the grid.
constexpr int kDecodedKiB = 24 * 1024;

// A thumbnail as it is kept: JPEG for an opaque picture, PNG where it is transparent; nothing for
// a picture that cannot be read.
QByteArray encode(const PictureDecoder::Picture& decoded) {
    const QImage& picture = decoded.image;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool opaque = !picture.hasAlphaChannel();
    if (picture.isNull() || !picture.save(&buffer, opaque ? "JPG" : "PNG", opaque ? 85 : -1))
        return {};
    return bytes;
}

} // namespace

PictureThumbnails::PictureThumbnails(PictureLibrary& library, int side)
    : m_library(library), m_side(side),
      m_kept(library, {PictureStore::FileValues::Thumbnails, QStringLiteral("@%1").arg(side), QSize(side, side), encode}),
      m_decoded(kDecodedKiB) {
    connect(&m_kept, &KeptPerFile::madeFor, this, [this](const QString& fileName) {
        m_decoded.remove(fileName);
        emit thumbnailMade(fileName);
    });
    connect(&m_kept, &KeptPerFile::progress, this, &PictureThumbnails::progress);
}

QImage PictureThumbnails::thumbnail(int n) {
    const QString fileName = m_library.fileName(n);
    if (const QImage* decoded = m_decoded.object(fileName))
        return *decoded;
    const QByteArray* kept = m_kept.valueOf(fileName);
    if (!kept || kept->isEmpty())
        return {};
    // A few kilobytes that this program wrote itself: decoding one takes well under a millisecond.
    QImage image = PictureDecoder::decode(*kept, QSize(m_side, m_side)).image;
    if (!image.isNull())
        m_decoded.insert(fileName, new QImage(image), int(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
    return image;
}

bool PictureThumbnails::unreadable(int n) const {
    const QByteArray* kept = m_kept.valueOf(m_library.fileName(n));
    return kept && kept->isEmpty();
}
