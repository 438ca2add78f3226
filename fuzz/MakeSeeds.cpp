// Writes the small seed corpus of every fuzz target into the folder given: one picture of each
// format the decoder reads, category files, description lines and texts with numbers.
#include "PictureEncoding.h"
#include "library/likeness/PictureLikeness.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <cstdio>

namespace {

// True only when every byte was taken. The folder must exist already, as opening does not create
// one, and write-only mode empties an existing file, so a second run replaces a seed instead of
// adding to it.
bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A store of 20 records, a few of them with a description longer than a page, thumbnails and
// picks: its bytes, empty when it cannot be made.
QByteArray storeFile(const QString& path) {
    const QString password = storePassword();
    if (!PictureStore::create(path, password, PictureStore::pictureFields()))
        return {};
    {
        PictureStore store;
        if (!store.open(path, password))
            return {};
        for (int n = 1; n <= 20; ++n) {
            const QString name = QString::number(n) + QStringLiteral(".jpg");
            if (!store.appendRecord({QString::number(n), name, QString::number(n % 3),
                                     QStringLiteral("描述").repeated(n % 7 == 0 ? 600 : 5), n % 4 == 0}) ||
                !store.keepForFile(PictureStore::FileValues::Thumbnails,
                                   {name, QStringLiteral("1:2:3:4@104"), QByteArray(500, char(n))}) ||
                !store.notePicked(name))
                return {};
        }
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The writer reaches `bytes` through the buffer, which has to be open before the writer uses it.
QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A 24-bit run-length encoded PCX of the picture.
QByteArray pcx(const QImage& image) {
    // The 128-byte header; what is not set below stays zero, the left and top edges among it.
    QByteArray bytes(128, '\0');
    // Points into the array as it is now: the appends below may move the data, so every header
    // field is set before the first of them.
    auto* h = reinterpret_cast<uchar*>(bytes.data());
    h[0] = 0x0A, h[1] = 5, h[2] = 1, h[3] = 8, h[65] = 3;
    // The edges are inclusive, hence the minus one: 12 x 9 pixels give 11 and 8.
    qToLittleEndian<quint16>(quint16(image.width() - 1), h + 8);
    qToLittleEndian<quint16>(quint16(image.height() - 1), h + 10);
    // Bytes in one plane's row, one for each pixel. The loops must append exactly this many values
    // per plane, or a reader loses its place.
    qToLittleEndian<quint16>(quint16(image.width()), h + 66);
    // Each row is stored as its red values, then its green, then its blue, not pixel by pixel.
    // Alpha is dropped.
    for (int y = 0; y < image.height(); ++y)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                const int value = plane == 0 ? qRed(p) : plane == 1 ? qGreen(p) : qBlue(p);
                // The two top bits mark a run and the low six hold its length, so 0xC1 is a run of
                // one. Writing every value this way keeps large ones from being taken for a run: a
                // bare 220 (0xDC) would read as a run of 28.
                bytes.append(char(0xC1)).append(char(value));
            }
    return bytes;
}

// The JPEG with an Exif block whose orientation tag says "turn a quarter clockwise".
QByteArray withExifOrientation(const QByteArray& jpeg) {
    // The length is given because the block is full of zero bytes; without it the array would end
    // after "Exif".
    const QByteArray payload =
        QByteArray("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 32);
    QByteArray segment("\xFF\xE1");
    // The segment length counts its own two bytes: 32 + 2 = 34. Only the low byte is computed, so
    // the payload must stay at 253 bytes or fewer.
    segment.append(char(0)).append(char(payload.size() + 2)).append(payload);
    // The segment goes right behind the two-byte start marker, and the rest of the JPEG follows
    // unchanged.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-fuzz-seeds FOLDER\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (const char* target : {"picture_decoder", "picture_judging", "text_reading", "profile", "import_csv",
                               "text_rules", "shown_text", "matcher", "store", "fingerprint"})
        root.mkpath(QString::fromLatin1(target));
    QImage picture(12, 9, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 20, y * 28, 90, 200));
    const QString pictures = root.filePath("picture_decoder/");
    bool ok =
        write(pictures + "baseline.jpg", encoded(picture, "jpeg")) &&
        write(pictures + "progressive.jpg", encoded(picture, "jpeg", true)) &&
        write(pictures + "alpha.png", encoded(picture, "png")) &&
        write(pictures + "picture.bmp", encoded(picture, "bmp")) &&
        write(pictures + "picture.ico", encoded(picture, "ico")) &&
        write(pictures + "picture.gif",
              QByteArray::fromHex("4749463839610200010080000000ff000000000021f904000a0000002c00000000020001"
                                  "000002024401003b")) &&
        write(pictures + "picture.pcx", pcx(picture)) &&
        write(pictures + "oriented.jpg", withExifOrientation(encoded(picture, "jpeg")));
    QImage wide = picture;
    wide.setColorSpace(QColorSpace::AdobeRgb);
    // A BMP header that claims 20000 x 20000 pixels, and nothing after it.
    QByteArray hugeBmp(54, '\0');
    hugeBmp[0] = 'B', hugeBmp[1] = 'M', hugeBmp[10] = 54, hugeBmp[14] = 40, hugeBmp[26] = 1, hugeBmp[28] = 32;
    for (const int at : {18, 22})
        hugeBmp[at] = char(20000 & 0xff), hugeBmp[at + 1] = char(20000 >> 8);
    // The same claiming 65535 x 65535, and a picture cut off after its header.
    QByteArray largestBmp = hugeBmp;
    for (const int at : {18, 22})
        largestBmp[at] = char(0xff), largestBmp[at + 1] = char(0xff);
    ok = ok && write(pictures + "huge.bmp", hugeBmp) && write(pictures + "largest.bmp", largestBmp) &&
         write(pictures + "truncated.bmp", encoded(picture, "bmp").left(70)) &&
         write(pictures + "profile.png", encoded(wide, "png")) &&
         write(pictures + "profile.jpg", encoded(wide, "jpeg")) &&
         write(pictures + "deep.png", encoded(picture.convertToFormat(QImage::Format_RGBA64), "png"));
    // The JPEG and the PNG claiming 65535 x 65535 before their own few pixels, and cut off halfway.
    const QByteArray jpeg = encoded(picture, "jpeg"), png = encoded(picture, "png");
    ok = ok && write(pictures + "largest.jpg", jpegClaiming(jpeg, 65535, 65535)) &&
         write(pictures + "truncated.jpg", jpeg.left(jpeg.size() / 2)) &&
         write(pictures + "largest.png", pngClaiming(png, 65535, 65535)) &&
         write(pictures + "truncated.png", png.left(png.size() / 2));
    // Each type decoded by its own library: a picture, one claiming 65535 x 65535 (a WebP header
    // before the same picture; a JPEG XL header alone) and one cut off halfway; HEIC turned, AVIF
    // with alpha, TIFF of two pages, JPEG XL turned.
    QImage glass = picture.convertToFormat(QImage::Format_ARGB32);
    glass.fill(qRgba(200, 40, 120, 128));
    const QList<std::pair<const char*, QByteArray>> owned{{"webp", losslessWebp(picture)},
                                                          {"heic", heifPicture(picture, HeifCoding::Hevc, 6)},
                                                          {"avif", heifPicture(glass, HeifCoding::Av1)},
                                                          {"tiff", tiffPicture(picture, 1, 2)},
                                                          {"jxl", jxlPicture(picture, 8)}};
    for (const auto& [type, bytes] : owned) {
        const QString extension = QString::fromLatin1(type);
        QByteArray largest = webpHeaderClaiming(65535, 65535) + bytes.mid(12);
        if (extension == "heic" || extension == "avif")
            largest = heifClaiming(bytes, 65535, 65535);
        else if (extension == "tiff")
            largest = tiffClaiming(bytes, 65535, 65535);
        else if (extension == "jxl")
            largest = jxlHeaderClaiming(65535);
        ok = ok && !bytes.isEmpty() && write(pictures + "picture." + extension, bytes) &&
             write(pictures + "largest." + extension, largest) &&
             write(pictures + "truncated." + extension, bytes.left(bytes.size() / 2));
    }
    // An animated WebP played twice, whole and cut off in its second frame.
    const QByteArray animated = animatedWebp({picture, glass, picture.mirrored()}, 40, 2);
    ok = ok && !animated.isEmpty() && write(pictures + "animated.webp", animated) &&
         write(pictures + "truncated-animated.webp", animated.left(animated.size() * 2 / 3));
    const QString profiles = root.filePath("profile/");
    ok = ok &&
         write(profiles + "categories.ini",
               "[       风景       ]\r\n项目文本=       风景       \r\n"
               "[ Cats ]\r\n项目文本 = many \r\n; note\r\n[cats]\r\nother=1\r\n") &&
         write(profiles + "gb18030.ini",
               QByteArray::fromHex("5bb7e7beb05d0d0acfeed4c4cec4b1be3db7e7beb00d0a")) &&
         // Cut off inside a two-byte character of its last value, with no line end.
         write(profiles + "truncated.ini", QByteArray::fromHex("5bb7e7beb05d0d0acfeed4c4cec4b1be3db7"));
    const QString csv = root.filePath("import_csv/");
    ok = ok && write(csv + "plain.csv", "a.jpg,湖边的日落") &&
         write(csv + "quoted.csv", "\"b,c.png\",\"他说\"\"好\"\"\"\r");
    ok = ok && write(csv + "titles.csv", "file name,description,category,favourite\r\na.jpg,夕阳,2,true\r\n");
    const QString names = root.filePath("shown_text/");
    ok = ok && write(names + "latin1.txt", "caf\xe9.jpg") &&
         write(names + "line-break.txt", "a\nb\tc\\d.png") &&
         write(names + "escape.txt", "\x1b[2J\xe2\x80\xae.png") &&
         write(names + "chinese.txt", "夕阳\xf0\x9f\x8c\x85.jpg") &&
         write(names + "password.txt", QByteArray("pass\0word", 9));
    const QString texts = root.filePath("text_rules/");
    ok = ok && write(texts + "number.txt", "  -2147483649") &&
         write(texts + "full-width.txt", "\xef\xbc\x91\xef\xbc\x92") &&
         write(texts + "path.txt", "C:\\图片\\夕阳.JPEG");
    // A description, a line break, then what was typed.
    const QString searches = root.filePath("matcher/");
    ok = ok && write(searches + "initials.txt", "笑话大全\nxh") &&
         write(searches + "words.txt", "开心的猫 Happy\n猫 ＨＡＰＰＹ kaix") &&
         write(searches + "traditional.txt", "恭喜發財\nfacai 发财") &&
         write(searches + "apostrophe.txt", "晚安\xf0\x9f\x98\x80\xf0\xa0\x80\x80\nwan'an\xf0\x9f\x98\x80") &&
         write(searches + "polyphonic.txt", "重重重重重庆\nzhongchongq");
    // A plain SQLite header that claims pages of 64 KiB and 2^32 - 1 of them, with nothing after it.
    QByteArray hugeHeader(100, '\0');
    hugeHeader.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    hugeHeader[16] = 0, hugeHeader[17] = 1; // 1 stands for 65536
    for (const int at : {28, 29, 30, 31})
        hugeHeader[at] = char(0xff);
    // A store whole, cut off halfway, one of its last pages zeroed, and its first page alone.
    const QString stores = root.filePath("store/");
    QFile::remove(stores + "store.edb"); // a store is never made over a file
    const QByteArray store = storeFile(stores + "store.edb");
    if (store.size() < 4 * 1024)
        return 1;
    QByteArray damaged = store;
    damaged.replace(damaged.size() - 3 * 1024 - 600, 200, QByteArray(200, '\0'));
    ok = ok && write(stores + "truncated.edb", store.left(store.size() / 2)) &&
         write(stores + "damaged.edb", damaged) && write(stores + "first-page.edb", store.left(1024)) &&
         write(stores + "huge-header.edb", hugeHeader);
    // A picture's fingerprint as the store keeps it, the same claiming 65535 x 65535 (its last
    // eight bytes), and cut off halfway.
    const QString fingerprints = root.filePath("fingerprint/");
    const QByteArray fingerprint = PictureLikeness::toBytes(PictureLikeness::fingerprintOf(picture));
    QByteArray huge = fingerprint;
    for (qsizetype at = huge.size() - 8; at < huge.size(); at += 4)
        qToBigEndian(quint32(65535), huge.data() + at);
    ok = ok && write(fingerprints + "picture.bin", fingerprint) && write(fingerprints + "huge.bin", huge) &&
         write(fingerprints + "truncated.bin", fingerprint.left(fingerprint.size() / 2));
    // The pictures again as files to judge and to read: every type whole, claiming 65535 x 65535
    // and cut off; for the reading also pictures one pixel thin, each way.
    for (const char* target : {"picture_judging/", "text_reading/"})
        for (const QString& name : QDir(pictures).entryList(QDir::Files)) {
            QFile::remove(root.filePath(target + name));
            ok = ok && QFile::copy(pictures + name, root.filePath(target + name));
        }
    const QImage thin = picture.scaled(96, 1);
    ok = ok && write(root.filePath("text_reading/wide-line.png"), encoded(thin, "png")) &&
         write(root.filePath("text_reading/tall-line.png"),
               encoded(thin.transformed(QTransform().rotate(90)), "png"));
    return ok ? 0 : 1;
}
