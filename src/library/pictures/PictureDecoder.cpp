#include "library/pictures/PictureDecoder.h"

#include "library/pictures/DecodeBudget.h"
#include "library/pictures/PictureCodecs.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QtEndian>

#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

namespace PictureCodecs {

bool budgetSpent() {
    const DecodeBudget* budget = DecodeBudget::current();
    return budget && budget->spent();
}

void setColourProfile(QImage& image, const QByteArray& iccProfile) {
    if (iccProfile.isEmpty())
        return;
    const QColorSpace space = QColorSpace::fromIccProfile(iccProfile);
    if (space.isValid())
        image.setColorSpace(space);
}

} // namespace PictureCodecs

namespace PictureDecoder {

namespace {

// A GIF's pixels come from LZW codes of at least 3 bits, and n codes make at most n(n+1)/2
// pixels, the string table growing by one pixel a code: more pixels than that is a forgery.
bool gifCanHold(qint64 bytes, QSize size) {
    const qint64 codes = bytes * 8 / 3;
    return qint64(size.width()) * size.height() <= codes * (codes + 1) / 2;
}

QImage readWithQt(const QByteArray& bytes, const char* format, bool* animated) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Qt's readers decode at full size: the whole picture has to fit the budget.
    reader.setAllocationLimit(int(PictureDecoder::kMemoryBudget >> 20));
    const QSize size = reader.size();
    if (!size.isValid() || !fitsMemoryBudget(size.width(), size.height()))
        return QImage();
    if (qstrcmp(format, "gif") == 0 && !gifCanHold(bytes.size(), size))
        return QImage();
    *animated = reader.supportsAnimation() && reader.imageCount() > 1;
    return reader.read();
}

// Qt's BMP reader shows a truncated file as far as it goes; a cut-off file is a damaged one here.
bool bmpIsComplete(const QByteArray& bytes) {
    if (bytes.size() < 54)
        return false;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 declaredSize = qFromLittleEndian<quint32>(data + 2);
    if (declaredSize != 0 && declaredSize > quint64(bytes.size()))
        return false;
    const quint32 pixelsAt = qFromLittleEndian<quint32>(data + 10);
    const QSize claimed = bmpClaimedSize(bytes);
    const qint64 width = claimed.width(), height = claimed.height();
    const int bitsPerPixel = qFromLittleEndian<quint16>(data + 28);
    const quint32 compression = qFromLittleEndian<quint32>(data + 30);
    if (compression != 0 || width <= 0 || !fitsMemoryBudget(width, height))
        return true; // left to Qt's reader, which checks the rest
    const qint64 stride = (width * bitsPerPixel + 31) / 32 * 4;
    // Divided, not multiplied: a forged header's stride times its height overflows.
    return pixelsAt <= bytes.size() && stride <= (bytes.size() - pixelsAt) / height;
}

// An ISO base media file whose file type box names a HEIF brand among its own and its compatible ones.
bool isHeif(const QByteArray& bytes) {
    if (bytes.size() < 16 || bytes.mid(4, 4) != "ftyp")
        return false;
    const qint64 boxSize = qFromBigEndian<quint32>(bytes.constData());
    const qint64 end = std::min<qint64>(boxSize, bytes.size());
    static const char* const brands[] = {"heic", "heix", "heim", "heis", "hevc",
                                         "hevx", "mif1", "msf1", "avif", "avis"};
    // The major brand at 8, the minor version at 12, the compatible brands from 16.
    for (qint64 at = 8; at + 4 <= end; at += at == 8 ? 8 : 4)
        for (const char* brand : brands)
            if (std::equal(brand, brand + 4, bytes.constData() + at))
                return true;
    return false;
}

} // namespace

Format detectFormat(const QByteArray& bytes) {
    const auto starts = [&bytes](const char* magic, qsizetype size) {
        return bytes.size() >= size && std::equal(magic, magic + size, bytes.constData());
    };
    if (starts("\xFF\xD8\xFF", 3))
        return Format::Jpeg;
    if (starts("\x89PNG\r\n\x1A\n", 8))
        return Format::Png;
    if (starts("RIFF", 4) && bytes.size() >= 12 && bytes.mid(8, 4) == "WEBP")
        return Format::Webp;
    if (isHeif(bytes))
        return Format::Heif;
    if (starts("II*\0", 4) || starts("MM\0*", 4) || starts("II+\0", 4) || starts("MM\0+", 4))
        return Format::Tiff;
    if (starts("\xFF\x0A", 2) || starts("\0\0\0\x0CJXL \r\n\x87\n", 12))
        return Format::Jxl;
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return Format::Gif;
    if (starts("BM", 2))
        return Format::Bmp;
    if (starts("\0\0\1\0", 4))
        return Format::Ico;
    if (starts("\0\0\2\0", 4))
        return Format::Cur;
    if (bytes.size() >= 4 && bytes[0] == '\x0A' && bytes[2] == '\x01')
        return Format::Pcx;
    return Format::Unknown;
}

QSize bmpClaimedSize(const QByteArray& bytes) {
    if (bytes.size() < 26 || detectFormat(bytes) != Format::Bmp)
        return QSize();
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 height = std::abs(qint64(qFromLittleEndian<qint32>(data + 22)));
    return QSize(qFromLittleEndian<qint32>(data + 18), int(std::min<qint64>(height, INT_MAX)));
}

QSize claimedSize(const QByteArray& bytes) {
    switch (detectFormat(bytes)) {
    case Format::Webp:
        return PictureCodecs::webpSize(bytes);
    case Format::Heif:
        return PictureCodecs::heifSize(bytes);
    case Format::Tiff:
        return PictureCodecs::tiffSize(bytes);
    case Format::Jxl:
        return PictureCodecs::jxlSize(bytes);
    default:
        return QSize();
    }
}

bool fitsMemoryBudget(qint64 width, qint64 height) {
    // Each side is bounded first, so that the product cannot overflow.
    const qint64 pixels = kMemoryBudget / 4;
    return width > 0 && height > 0 && width <= pixels && height <= pixels && width * height <= pixels;
}

QSize fitInside(QSize picture, QSize box) {
    if (!box.isValid() || (picture.width() <= box.width() && picture.height() <= box.height()))
        return picture;
    return picture.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

namespace {

// The files that gave no picture within their time, told by their size and a hash of their bytes:
// they are not decoded again, for as long as the program runs, however often they are stepped to.
class OutOfTimeFiles {
  public:
    bool contains(const QByteArray& bytes) {
        const std::lock_guard lock(m_mutex);
        return !m_files.empty() && m_files.count(keyOf(bytes)) > 0;
    }
    void add(const QByteArray& bytes) {
        const std::lock_guard lock(m_mutex);
        m_files.insert(keyOf(bytes));
    }

  private:
    static std::pair<qsizetype, size_t> keyOf(const QByteArray& bytes) { return {bytes.size(), qHash(bytes)}; }

    std::mutex m_mutex;
    std::set<std::pair<qsizetype, size_t>> m_files;
};

OutOfTimeFiles& outOfTimeFiles() {
    // Never destroyed: a decode abandoned at the program's end may still finish after main().
    static auto* files = new OutOfTimeFiles;
    return *files;
}

Picture decodeInFull(const QByteArray& bytes, QSize box);

} // namespace

Picture decode(const QByteArray& bytes, QSize box) {
    const DecodeBudget budget;
    return decode(bytes, box, budget);
}

Picture decode(const QByteArray& bytes, QSize box, const DecodeBudget& budget) {
    if (outOfTimeFiles().contains(bytes))
        return {};
    Picture picture;
    {
        const DecodeBudget::Scope scope(budget);
        picture = decodeInFull(bytes, box);
    }
    if (!budget.spent())
        return picture;
    // A decode stopped because it was no longer wanted may be wanted again and finish then.
    if (!budget.cancelled())
        outOfTimeFiles().add(bytes);
    return {};
}

namespace {

Picture decodeInFull(const QByteArray& bytes, QSize box) {
    Picture picture;
    bool animated = false;
    switch (detectFormat(bytes)) {
    case Format::Jpeg:
        picture.image = PictureCodecs::decodeJpeg(bytes, box);
        break;
    case Format::Png:
        picture.image = PictureCodecs::decodePng(bytes, box);
        break;
    case Format::Webp:
        picture.image = PictureCodecs::decodeWebp(bytes, box);
        animated = PictureCodecs::webpIsAnimated(bytes);
        break;
    case Format::Heif:
        picture.image = PictureCodecs::decodeHeif(bytes, box);
        break;
    case Format::Tiff:
        picture.image = PictureCodecs::decodeTiff(bytes);
        break;
    case Format::Jxl:
        picture.image = PictureCodecs::decodeJxl(bytes);
        break;
    case Format::Pcx:
        picture.image = PictureCodecs::decodePcx(bytes);
        break;
    case Format::Bmp:
        if (bmpIsComplete(bytes))
            picture.image = readWithQt(bytes, "bmp", &animated);
        break;
    case Format::Gif:
        picture.image = readWithQt(bytes, "gif", &animated);
        break;
    case Format::Ico:
    case Format::Cur:
        picture.image = readWithQt(bytes, "ico", &animated);
        break;
    case Format::Unknown:
        break;
    }
    if (picture.image.isNull())
        return {};
    if (animated)
        picture.animation = bytes;
    const QSize shown = fitInside(picture.image.size(), box);
    if (shown != picture.image.size())
        picture.image = picture.image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Colours of an embedded profile are shown as meant, converted on the shrunk picture.
    const QColorSpace space = picture.image.colorSpace();
    if (space.isValid() && space != QColorSpace::SRgb)
        picture.image.convertToColorSpace(QColorSpace::SRgb);
    return picture;
}

} // namespace

} // namespace PictureDecoder
