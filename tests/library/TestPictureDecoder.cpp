/*
 * Builds picture files in memory, sound ones as well as cut, garbled and forged ones, and checks
 * what PictureDecoder and PictureAnimation make of them. Sound files come from sample() and the
 * encoders of PictureEncoding.h, mostly drawn by pattern(), whose colours can be worked out for
 * any pixel. Forged ones are sound files with a larger size written into the header, or headers
 * put together by hand. Refusals are checked for memory as well as result, by reading the
 * process's peak before and after. A decode that runs out of time is remembered for its bytes, so
 * such tests depend on the order of their calls.
 */
#include "PictureEncoding.h"
#include "library/pictures/PictureAnimation.h"
#include "library/pictures/DecodeBudget.h"
#include "library/pictures/PictureDecoder.h"

#include <QColor>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <QtTest>

using PictureDecoder::Format;

namespace {

// Red grows with the column and green with the row while blue stays at 90, so a shifted, mirrored
// or swapped picture shows in a single pixel. Both divisions round down.
QImage pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
    return image;
}

// A PCX file: 8-bit paletted (planes 1) or 24-bit (planes 3), run-length encoded.
QByteArray pcx(int width, int height, int planes) {
    // The header is 128 bytes, zero but for the fields set below; the pixel data is appended right
    // after it.
    QByteArray bytes(128, '\0');
    auto* h = reinterpret_cast<uchar*>(bytes.data());
    h[0] = 0x0A, h[1] = 5, h[2] = 1, h[3] = 8, h[65] = uchar(planes);
    // PCX stores the last column and row, not the size: a width of 64 is written as 63.
    qToLittleEndian<quint16>(quint16(width - 1), h + 8);
    qToLittleEndian<quint16>(quint16(height - 1), h + 10);
    qToLittleEndian<quint16>(quint16(width), h + 66);
    // Each row is stored plane by plane, first all its red values, then green, then blue, or one
    // plane of palette indices.
    for (int y = 0; y < height; ++y)
        for (int p = 0; p < planes; ++p)
            for (int x = 0; x < width; x += 2) {
                // Runs are two pixels long, and an odd width ends with a run of one: at width 33
                // the last starts at x 32.
                const int run = std::min(2, width - x);
                // The two top bits mark a count byte. Every value gets one, even in a run of one,
                // so a value of 0xC0 or more cannot be mistaken for a count.
                bytes.append(char(0xC0 | run));
                // The value comes from the first column of the run, so both its pixels are equal;
                // the planes lie 40 apart.
                bytes.append(char((x + y + p * 40) & 0xFF));
            }
    // The palette follows the pixels, after a marker byte of 12. Index i stands for the colour (i,
    // 255 - i, i / 2), which lets a test work out a pixel from its index.
    if (planes == 1) {
        bytes.append(char(12));
        for (int i = 0; i < 256; ++i)
            bytes.append(char(i)).append(char(255 - i)).append(char(i / 2));
    }
    return bytes;
}

// A 2 × 1 GIF with two frames, so that it animates.
QByteArray animatedGif() {
    const unsigned char frame[] = {
        0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00, // graphic control, 10/100 s
        0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00};
    const unsigned char head[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x02, 0x00, 0x01, 0x00,
                                  0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};
    QByteArray bytes(reinterpret_cast<const char*>(head), sizeof head);
    // The same frame is appended twice; the second copy is what makes the file an animation.
    bytes.append(reinterpret_cast<const char*>(frame), sizeof frame);
    bytes.append(reinterpret_cast<const char*>(frame), sizeof frame);
    bytes.append(char(0x3B));
    return bytes;
}

// Claims another size in a picture's header, leaving the rest of the file as it was.
QByteArray withClaimedSize(QByteArray bytes, Format format, quint32 width, quint32 height) {
    // The array was passed by value, and data() detaches it, so the caller's bytes keep their true
    // size.
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    switch (format) {
    case Format::Png:
        return pngClaiming(bytes, width, height);
    case Format::Jpeg:
        return jpegClaiming(bytes, quint16(width), quint16(height));
    case Format::Bmp:
        // BMP keeps both sides as little-endian 32-bit numbers, so far larger claims fit here than
        // in the 16-bit fields of JPEG and PCX.
        qToLittleEndian(width, data + 18);
        qToLittleEndian(height, data + 22);
        break;
    case Format::Pcx:
        // The same three fields that pcx() fills, with the last column and row again one less than
        // the size.
        qToLittleEndian(quint16(width - 1), data + 8);
        qToLittleEndian(quint16(height - 1), data + 10);
        qToLittleEndian(quint16(width), data + 66);
        break;
    // Any other format comes back unchanged, so a row for one needs a forging function of its own.
    default:
        break;
    }
    return bytes;
}

// A file of the hostile ones kept with the tests.
QByteArray forged(const char* name) {
    QFile file(QStringLiteral(FORGED_DATA "/") + QLatin1String(name));
    // A file that cannot be opened gives an empty array, which a caller has to check for: empty
    // bytes give no picture either, and a test of refusal would pass on them.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One small sound file per format, made anew on each call. The sizes matter to callers: icons and
// cursors are 32 x 32, the GIF is 2 x 1 and the rest are 64 x 48.
QByteArray sample(Format format) {
    switch (format) {
    case Format::Jpeg:
        return qtEncoded(pattern(64, 48), "JPG");
    case Format::Png:
        return qtEncoded(pattern(64, 48), "PNG");
    case Format::Bmp:
        return qtEncoded(pattern(64, 48), "BMP");
    case Format::Ico:
        return qtEncoded(pattern(32, 32), "ICO");
    case Format::Cur: {
        QByteArray bytes = qtEncoded(pattern(32, 32), "ICO");
        // A cursor file has the layout of an icon file, and this type byte, 2 in place of 1, tells
        // them apart.
        bytes[2] = 2;
        return bytes;
    }
    case Format::Gif:
        return animatedGif();
    case Format::Pcx:
        return pcx(64, 48, 1);
    case Format::Webp:
        return losslessWebp(pattern(64, 48));
    case Format::Heif:
        return heifPicture(pattern(64, 48), HeifCoding::Hevc);
    case Format::Tiff:
        return tiffPicture(pattern(64, 48));
    case Format::Jxl:
        return jxlPicture(pattern(64, 48));
    case Format::Unknown:
        break;
    }
    return {};
}

// Taking ints lets callers write bytes above 0x7F in hex without a narrowing error in the braces.
QByteArray fromBytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

// A 35-byte GIF that claims 10000 × 10000 pixels.
QByteArray gifBomb() {
    // Sizes are little-endian: 0x10, 0x27 is 0x2710, which is 10000.
    return QByteArray("GIF89a") +
           fromBytes({0x10, 0x27, 0x10, 0x27, 0x00, 0x00, 0x00,                   // screen, no palette
                      0x2C, 0,    0,    0,    0,    0x10, 0x27, 0x10, 0x27, 0x00, // image 10000 × 10000
                      0x02, 0x05, 0x84, 0x8F, 0xA9, 0xCB, 0xED, 0x00, 0x3B});     // a few codes, end
}

// An RLE8 BMP of about 1 KB that claims 10000 × 10000 pixels and ends its data at once.
QByteArray rleBmpBomb() {
    // 54 bytes of headers and a palette of 256 entries of four bytes each, all black.
    QByteArray bytes(54 + 1024, '\0');
    auto* h = reinterpret_cast<uchar*>(bytes.data());
    h[0] = 'B', h[1] = 'M';
    // The size field counts the two bytes of the end code, which are appended only on return.
    qToLittleEndian<quint32>(quint32(bytes.size() + 2), h + 2);
    qToLittleEndian<quint32>(54 + 1024, h + 10);
    qToLittleEndian<quint32>(40, h + 14);
    qToLittleEndian<qint32>(10000, h + 18);
    qToLittleEndian<qint32>(10000, h + 22);
    qToLittleEndian<quint16>(1, h + 26);
    qToLittleEndian<quint16>(8, h + 28);
    qToLittleEndian<quint32>(1, h + 30);    // RLE8
    return bytes + fromBytes({0x00, 0x01}); // end of bitmap
}

// A small JPEG, progressive or not, whose frame header claims `side` × `side` pixels.
QByteArray jpegBomb(bool progressive, int side) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // The kind of coding decides which marker opens the frame header, and so which one is searched
    // for below.
    writer.setProgressiveScanWrite(progressive);
    writer.write(pattern(16, 16));
    const qsizetype sof = bytes.indexOf(progressive ? "\xFF\xC2" : "\xFF\xC0");
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    // Height comes before width, both big-endian, after the marker (2 bytes), the length (2) and
    // the sample precision (1). Sixteen bits hold a side of at most 65535.
    qToBigEndian(quint16(side), data + sof + 5);
    qToBigEndian(quint16(side), data + sof + 7);
    return bytes;
}

// The memory this process has held at its peak since the last reset, in bytes.
qint64 peakResidentBytes(bool reset) {
    // Writing 5 to clear_refs sets the peak back to what the process holds now. Without it, an
    // earlier and higher peak would hide what the next decode takes.
    if (reset) {
        QFile clear("/proc/self/clear_refs");
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The line counts in kB: "VmHWM: 2048 kB" gives 2048 * 1024 = 2097152 bytes.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

} // namespace

// Makes the format enum usable as a column type in addColumn() and QFETCH; it has to stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Format)

class TestPictureDecoder : public QObject {
    Q_OBJECT
  private slots:
    void decodesEachFormat_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Format>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("jpeg") << sample(Format::Jpeg) << Format::Jpeg << QSize(64, 48);
        QTest::newRow("png") << sample(Format::Png) << Format::Png << QSize(64, 48);
        QTest::newRow("bmp") << sample(Format::Bmp) << Format::Bmp << QSize(64, 48);
        QTest::newRow("ico") << sample(Format::Ico) << Format::Ico << QSize(32, 32);
        QTest::newRow("cur") << sample(Format::Cur) << Format::Cur << QSize(32, 32);
        QTest::newRow("gif") << sample(Format::Gif) << Format::Gif << QSize(2, 1);
        QTest::newRow("pcx 8-bit") << pcx(64, 48, 1) << Format::Pcx << QSize(64, 48);
        // An odd width makes each plane's row end in a single-pixel run, and three planes check
        // that they are put back together in order.
        QTest::newRow("pcx 24-bit") << pcx(33, 7, 3) << Format::Pcx << QSize(33, 7);
        QTest::newRow("webp") << sample(Format::Webp) << Format::Webp << QSize(64, 48);
        QTest::newRow("heic") << sample(Format::Heif) << Format::Heif << QSize(64, 48);
        QTest::newRow("avif") << heifPicture(pattern(64, 48), HeifCoding::Av1) << Format::Heif
                              << QSize(64, 48);
        QTest::newRow("tiff") << sample(Format::Tiff) << Format::Tiff << QSize(64, 48);
        QTest::newRow("tiff of three pages")
            << tiffPicture(pattern(64, 48), 1, 3) << Format::Tiff << QSize(64, 48);
        // Neither side is a multiple of 16: 70 = 4 * 16 + 6 and 40 = 2 * 16 + 8, so the tiles at
        // the right and bottom edges are only partly picture.
        QTest::newRow("tiff in 16 x 16 tiles")
            << tiffPicture(pattern(70, 40), 1, 1, 16) << Format::Tiff << QSize(70, 40);
        QTest::newRow("big tiff in 16 x 16 tiles")
            << tiffPicture(pattern(1000, 900), 1, 1, 16) << Format::Tiff << QSize(1000, 900);
        QTest::newRow("alpha tiff in 16 x 16 tiles")
            << tiffPicture(pattern(100, 90).convertToFormat(QImage::Format_ARGB32), 1, 1, 16) << Format::Tiff
            << QSize(100, 90);
        // A tile is taller than the whole picture, and the second one holds only 300 - 256 = 44
        // columns of it.
        QTest::newRow("tiff in 256 x 256 tiles")
            << tiffPicture(pattern(300, 20), 1, 1, 256) << Format::Tiff << QSize(300, 20);
        QTest::newRow("jxl") << sample(Format::Jxl) << Format::Jxl << QSize(64, 48);
        QTest::newRow("odd-sized avif")
            << heifPicture(pattern(33, 7), HeifCoding::Av1) << Format::Heif << QSize(33, 7);
        // Panoramas: a side longer than the square root of the budget's pixels, within the budget.
        QTest::newRow("panorama avif")
            << heifPicture(pattern(6000, 64), HeifCoding::Av1) << Format::Heif << QSize(6000, 64);
        QTest::newRow("panorama tiff") << tiffPicture(pattern(6000, 64)) << Format::Tiff << QSize(6000, 64);
        QTest::newRow("panorama jxl") << jxlPicture(pattern(6000, 64)) << Format::Jxl << QSize(6000, 64);
    }
    void decodesEachFormat() {
        QFETCH(QByteArray, bytes);
        QFETCH(Format, format);
        QFETCH(QSize, size);
        QCOMPARE(PictureDecoder::detectFormat(bytes), format);
        const auto picture = PictureDecoder::decode(bytes);
        QCOMPARE(picture.image.size(), size);
        // Only the GIF among these rows may hand back an animation.
        QCOMPARE(picture.animation.isEmpty(), format != Format::Gif);
        if (format == Format::Gif)
            QVERIFY(PictureAnimation::open(bytes));
        // The GIF and PCX samples are not drawn by pattern(), so its colours cannot be expected of
        // them; icons and cursors are left out as well.
        if (format != Format::Gif && format != Format::Ico && format != Format::Cur &&
            format != Format::Pcx) {
            // claimedSize() answers for these four formats alone; for the JPEG, PNG and BMP rows
            // it has to give an invalid size.
            QCOMPARE(PictureDecoder::claimedSize(bytes).isValid(),
                     format == Format::Webp || format == Format::Heif || format == Format::Tiff ||
                         format == Format::Jxl);
            // The first page or picture, the colours as stored (lossy coding within a few levels).
            const QRgb expected =
                pattern(size.width(), size.height()).pixel(size.width() / 2, size.height() / 3);
            // In a 64 x 48 picture this is pixel (32, 16), whose colour is (32 * 255 / 64, 16 *
            // 255 / 48, 90) = (127, 85, 90).
            const QRgb shown = picture.image.pixel(size.width() / 2, size.height() / 3);
            const int tolerance = format == Format::Jpeg || format == Format::Heif ? 12 : 2;
            QVERIFY2(std::abs(qRed(shown) - qRed(expected)) <= tolerance &&
                         std::abs(qGreen(shown) - qGreen(expected)) <= tolerance &&
                         std::abs(qBlue(shown) - qBlue(expected)) <= tolerance,
                     qPrintable(QColor(shown).name() + " for " + QColor(expected).name()));
        }
    }

    // Animated GIFs and WebPs give their frames in turn, each for as long as the file says, and
    // play as often as it says; still pictures are no animation.
    void animationsPlayTheirFrames() {
        QImage red(24, 16, QImage::Format_RGB32), blue(24, 16, QImage::Format_RGB32);
        red.fill(qRgb(220, 0, 0));
        blue.fill(qRgb(0, 0, 220));
        const QByteArray endless = animatedWebp({red, blue}, 200);
        const PictureDecoder::Picture picture = PictureDecoder::decode(endless, QSize(374, 252));
        // The animation field carries the bytes of the file itself, ready for
        // PictureAnimation::open(), while image holds the first frame as a still.
        QCOMPARE(picture.animation, endless);
        QCOMPARE(picture.image.pixel(3, 3), red.pixel(0, 0));
        const auto animation = PictureAnimation::open(endless);
        QVERIFY(animation);
        // Three passes over two frames make six calls of next(), which must start again from red
        // after each blue.
        for (int pass = 0; pass < 3; ++pass)
            for (const QImage& expected : {red, blue}) {
                const PictureAnimation::Frame frame = animation->next();
                QCOMPARE(frame.image.size(), QSize(24, 16));
                QCOMPARE(frame.image.pixel(5, 5), expected.pixel(0, 0));
                QCOMPARE(frame.milliseconds, 200);
            }

        // Played once; frames of no time at all stay for 100 ms.
        const auto once = PictureAnimation::open(animatedWebp({red, blue, red}, 0, 1));
        QVERIFY(once);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(once->next().milliseconds, 100);
        // A null image is how next() tells that the last pass is over, here on the fourth call for
        // three frames.
        QVERIFY(once->next().image.isNull());

        // A GIF of two frames of 100 ms without a loop extension plays once.
        const auto gif = PictureAnimation::open(sample(Format::Gif));
        QVERIFY(gif);
        QCOMPARE(gif->next().milliseconds, 100);
        QVERIFY(!gif->next().image.isNull());
        QVERIFY(gif->next().image.isNull());

        // An animated WebP of one frame counts as still, and a file cut in half is refused on
        // opening, not at the frame that is missing.
        for (const QByteArray& still : {losslessWebp(red), qtEncoded(red, "PNG"), animatedWebp({red}, 100),
                                        endless.left(endless.size() / 2)})
            QVERIFY(!PictureAnimation::open(still));
        QVERIFY(PictureDecoder::decode(losslessWebp(red)).animation.isEmpty());

        // The animation decoder keeps two canvases: a canvas of 4000 x 4000 fits the budget once,
        // not twice, and is refused before it is made, as is one of 65535 x 65535.
        for (const quint32 side : {4000u, 65535u}) {
            QByteArray huge = endless;
            huge.replace(24, 6, webpHeaderClaiming(side, side).mid(24)); // VP8X's canvas size
            // The peak is set back right before the call, so the difference below is what opening
            // took. One canvas of 4000 x 4000 at four bytes a pixel is 64,000,000 bytes, already
            // more than the 32 MiB allowed.
            const qint64 before = peakResidentBytes(true);
            QVERIFY(!PictureAnimation::open(huge));
            QVERIFY(peakResidentBytes(false) - before < (qint64(32) << 20));
        }
    }

    // A half-transparent picture stays half-transparent, its colour composed as PNG's is.
    void alphaIsKept_data() {
        QTest::addColumn<QByteArray>("bytes");
        QImage glass(32, 32, QImage::Format_ARGB32);
        glass.fill(qRgba(200, 40, 120, 128));
        QTest::newRow("png") << qtEncoded(glass, "PNG");
        QTest::newRow("webp") << losslessWebp(glass);
        QTest::newRow("heic") << heifPicture(glass, HeifCoding::Hevc);
        QTest::newRow("avif") << heifPicture(glass, HeifCoding::Av1);
        QTest::newRow("tiff") << tiffPicture(glass);
        QTest::newRow("jxl") << jxlPicture(glass);
    }
    void alphaIsKept() {
        QFETCH(QByteArray, bytes);
        const QImage shown = PictureDecoder::decode(bytes, QSize(374, 252)).image;
        QVERIFY(shown.hasAlphaChannel());
        // pixelColor() gives the colour with the alpha divided out, however the image stores it.
        // If red were multiplied by the alpha and left so, it would read about 200 * 128 / 255 =
        // 100 and fail.
        const QColor colour = shown.pixelColor(16, 16);
        QVERIFY2(std::abs(colour.alpha() - 128) <= 3 && std::abs(colour.red() - 200) <= 8 &&
                     std::abs(colour.green() - 40) <= 8 && std::abs(colour.blue() - 120) <= 8,
                 qPrintable(colour.name(QColor::HexArgb)));
    }

    void pixelsSurviveDecoding() {
        const QImage png = PictureDecoder::decode(sample(Format::Png)).image;
        // Red at column 63 is 63 * 255 / 64 = 251, rounded down; PNG must give it back exactly.
        QCOMPARE(QColor(png.pixel(63, 0)).red(), 251);
        // Lossless WebP, whatever the file is called: the content tells the format.
        const QImage webp = PictureDecoder::decode(sample(Format::Webp)).image;
        QCOMPARE(webp.pixel(10, 20), pattern(64, 48).pixel(10, 20));
        const QImage pcx24 = PictureDecoder::decode(pcx(33, 7, 3)).image;
        // The run starts at x 4, so the planes hold 4 + 2 = 6, then 6 + 40 = 46 and 6 + 80 = 86.
        QCOMPARE(pcx24.pixel(5, 2), qRgb(6, 46, 86)); // runs of two: x 4..5 share the value of x 4
        const QImage pcx8 = PictureDecoder::decode(pcx(64, 48, 1)).image;
        // The index is 10 + 3 = 13, and the palette turns it into (13, 255 - 13, 13 / 2) = (13,
        // 242, 6).
        QCOMPARE(pcx8.pixel(10, 3), qRgb(13, 242, 6));
    }

    void shrinkToFit_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("twice the box") << QSize(748, 504) << QSize(374, 252) << QSize(374, 252);
        // A picture that already fits is never enlarged.
        QTest::newRow("smaller stays") << QSize(100, 50) << QSize(374, 252) << QSize(100, 50);
        // The width shrinks more (1920 / 374 is about 5.1, 1080 / 252 about 4.3), so it sets the
        // scale: 1080 * 374 / 1920 = 210.4 gives 210.
        QTest::newRow("wide") << QSize(1920, 1080) << QSize(374, 252) << QSize(374, 210);
        QTest::newRow("tall") << QSize(100, 1000) << QSize(374, 252) << QSize(25, 252);
        QTest::newRow("equal") << QSize(374, 252) << QSize(374, 252) << QSize(374, 252);
        // The height comes to 761 * 374 / 1131 = 251.6 and has to be rounded to 252, not cut to
        // 251.
        QTest::newRow("odd, three times and a bit") << QSize(1131, 761) << QSize(374, 252) << QSize(374, 252);
    }
    void shrinkToFit() {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(QSize, shown);
        // The rule is checked by itself first, then through three decoders, which all have to
        // arrive at the same size.
        QCOMPARE(PictureDecoder::fitInside(picture, box), shown);
        QCOMPARE(PictureDecoder::decode(losslessWebp(pattern(picture.width(), picture.height())), box)
                     .image.size(),
                 shown);
        for (const char* format : {"JPG", "PNG"})
            QCOMPARE(PictureDecoder::decode(qtEncoded(pattern(picture.width(), picture.height()), format), box)
                         .image.size(),
                     shown);
    }

    // A HEIF file's own small copy stands for the picture where it is large enough for the box,
    // and never where it is smaller or of another shape. The copies here are green, the picture red.
    void heifThumbnailStandsInWhereItIsLargeEnough_data() {
        QTest::addColumn<QSize>("thumbnail");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("fromThumbnail");
        // The picture of 1200 x 900 fits this box as 336 x 252, which the copy of 400 x 300
        // covers.
        QTest::newRow("preview box") << QSize(400, 300) << QSize(374, 252) << true;
        QTest::newRow("box as large") << QSize(400, 300) << QSize(400, 300) << true;
        // Here the picture would be shown as 1000 x 750, and the copy would have to be enlarged.
        QTest::newRow("box larger") << QSize(400, 300) << QSize(1000, 800) << false;
        // An invalid size means no box: the picture is wanted in full.
        QTest::newRow("whole picture") << QSize(400, 300) << QSize() << false;
        // Large enough for 200 x 150, but square where the picture is 4:3, so it would show the
        // picture distorted.
        QTest::newRow("another shape") << QSize(300, 300) << QSize(200, 150) << false;
    }
    void heifThumbnailStandsInWhereItIsLargeEnough() {
        QFETCH(QSize, thumbnail);
        QFETCH(QSize, box);
        QFETCH(bool, fromThumbnail);
        QImage red(1200, 900, QImage::Format_RGB32), green(thumbnail, QImage::Format_RGB32);
        red.fill(QColor(220, 20, 20));
        green.fill(QColor(20, 220, 20));
        const QImage shown = PictureDecoder::decode(heifPicture(red, HeifCoding::Hevc, 1, green), box).image;
        // The size follows from the main picture even where the copy supplies the pixels.
        QCOMPARE(shown.size(), box.isValid() ? PictureDecoder::fitInside(red.size(), box) : red.size());
        const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        // The two checks together make sure that exactly one of the pictures was used; 180 leaves
        // room below 220 for lossy coding.
        QCOMPARE(centre.green() > 180, fromThumbnail);
        QCOMPARE(centre.red() > 180, !fromThumbnail);
    }

    void damagedInputsGiveNoPicture_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("just some words, not a picture");
        const QList<std::pair<const char*, Format>> formats{
            {"jpeg", Format::Jpeg}, {"png", Format::Png}, {"bmp", Format::Bmp},   {"ico", Format::Ico},
            {"gif", Format::Gif},   {"pcx", Format::Pcx}, {"webp", Format::Webp}, {"heic", Format::Heif},
            {"tiff", Format::Tiff}, {"jxl", Format::Jxl}};
        for (const auto& [name, format] : formats) {
            const QByteArray bytes = sample(format);
            QTest::addRow("%s header only", name) << bytes.left(12);
            QTest::addRow("%s truncated", name) << bytes.left(bytes.size() / 2);
            QByteArray garbled = bytes;
            // The first eight bytes stay as they were, and from there every third byte is
            // overwritten, through headers and pixel data alike.
            for (qsizetype i = 8; i < garbled.size(); i += 3)
                garbled[i] = char(0xFF);
            QTest::addRow("%s garbled", name) << garbled;
        }
        QTest::newRow("huge png") << withClaimedSize(sample(Format::Png), Format::Png, 100000, 100000);
        QTest::newRow("huge jpeg") << withClaimedSize(sample(Format::Jpeg), Format::Jpeg, 65000, 65000);
        QTest::newRow("huge bmp") << withClaimedSize(sample(Format::Bmp), Format::Bmp, 200000, 200000);
        // Sides whose product overflows 64 bits when counted in bytes (the sanitizer build tells).
        QTest::newRow("bmp of 2^31 - 1 squared")
            << withClaimedSize(sample(Format::Bmp), Format::Bmp, 0x7FFFFFFF, 0x7FFFFFFF);
        QTest::newRow("huge pcx") << withClaimedSize(pcx(64, 48, 1), Format::Pcx, 60000, 60000);
        const QByteArray avif = heifPicture(pattern(64, 48), HeifCoding::Av1);
        QTest::newRow("avif truncated") << avif.left(avif.size() * 2 / 3);
        // Keeps what stands before the mdat tag, so the description of the picture is there and
        // its coded data is not.
        QTest::newRow("avif header only") << avif.left(avif.indexOf("mdat"));
    }
    void damagedInputsGiveNoPicture() {
        QFETCH(QByteArray, bytes);
        QVERIFY(PictureDecoder::decode(bytes, QSize(374, 252)).isNull());
    }

    // Tiny files that claim huge pictures are refused before their memory is taken.
    void decompressionBombsAreRefusedWithinTheBudget_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("35-byte gif of 10000 x 10000") << gifBomb();
        QTest::newRow("1 KB rle8 bmp of 10000 x 10000") << rleBmpBomb();
        QTest::newRow("progressive jpeg of 10954 x 10954") << jpegBomb(true, 10954);
        QTest::newRow("baseline jpeg of 10954 x 10954") << jpegBomb(false, 10954);
        // At four bytes a pixel this picture takes 64,000,000 bytes, so a decoder that filled it
        // before noticing how little data there is would break the memory limit of the test.
        QTest::newRow("small png of 4000 x 4000")
            << withClaimedSize(sample(Format::Png), Format::Png, 4000, 4000);
        QTest::newRow("small pcx of 4000 x 4000") << withClaimedSize(pcx(64, 48, 1), Format::Pcx, 4000, 4000);
        // A header with nothing after it; the next row puts the chunks of a real picture behind
        // the same header, less the 12 bytes that open its file.
        QTest::newRow("webp header of 65535 x 65535") << webpHeaderClaiming(65535, 65535);
        QTest::newRow("webp header of 65535 x 65535 before a picture")
            << webpHeaderClaiming(65535, 65535) + sample(Format::Webp).mid(12);
        QTest::newRow("heic claiming 65535 x 65535") << heifClaiming(sample(Format::Heif), 65535, 65535);
        QTest::newRow("avif claiming 65535 x 65535")
            << heifClaiming(heifPicture(pattern(64, 48), HeifCoding::Av1), 65535, 65535);
        QTest::newRow("tiff claiming 65535 x 65535") << tiffClaiming(sample(Format::Tiff), 65535, 65535);
        QTest::newRow("jxl header of 65535 x 65535") << jxlHeaderClaiming(65535);
        // A HEIC of 9 x 12 whose HEVC stream declares 63231 x 9481: libheif would allocate that.
        QFile forged(QStringLiteral(FORGED_DATA "/stream-larger-than-header.heic"));
        // Checked here because empty bytes would be refused as well, and the row would then pass
        // without testing anything.
        QVERIFY(forged.open(QIODevice::ReadOnly));
        QTest::newRow("heic whose stream is larger than its header") << forged.readAll();
    }
    void decompressionBombsAreRefusedWithinTheBudget() {
        QFETCH(QByteArray, bytes);
        // The header of each type decoded by its own library is read (to tell why a file is not
        // added), and refused for its size.
        const Format format = PictureDecoder::detectFormat(bytes);
        if (QByteArray(QTest::currentDataTag()).contains("65535") &&
            (format == Format::Heif || format == Format::Tiff || format == Format::Jxl ||
             (format == Format::Webp && bytes.size() < 40)))
            QCOMPARE(PictureDecoder::claimedSize(bytes), QSize(65535, 65535));
        // With a box and without one, since shrinking while decoding and decoding at full size can
        // take their memory in different places.
        for (const QSize box : {QSize(374, 252), QSize()}) {
            // Reset before each decode, or the peak of the first box would hide that of the
            // second.
            const qint64 before = peakResidentBytes(true);
            QVERIFY(PictureDecoder::decode(bytes, box).isNull());
            const qint64 taken = peakResidentBytes(false) - before;
            // The peak stays up after memory is freed, so this also catches a buffer that was
            // filled and then given back. The limit is 32 * 1048576 = 33,554,432 bytes.
            QVERIFY2(taken < (qint64(32) << 20), qPrintable(QString::number(taken >> 20) + " MB"));
        }
    }

    // Scan data that libjpeg finds missing or skips makes the picture damaged; stray bytes
    // between markers do not.
    void jpegScanDamage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shown");
        const QByteArray whole = sample(Format::Jpeg);
        const qsizetype scan = whole.indexOf("\xFF\xDA");
        // Keeps the scan marker and the 38 bytes after it, then ends the file properly, so only
        // the scan itself can tell that data is missing.
        QTest::newRow("cut in its scan, end marker after") << whole.left(scan + 40) + "\xFF\xD9" << false;
        QByteArray marked = whole;
        // Sixty bytes past the start of the scan marker lies among the coded data, where this
        // restart marker does not belong.
        marked.insert(scan + 60, "\xFF\xD0");
        QTest::newRow("a marker inside the scan") << marked << false;
        QByteArray stray = whole;
        stray.insert(scan, "\x00\x11\x22");
        QTest::newRow("stray bytes before a marker") << stray << true;
    }
    void jpegScanDamage() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shown);
        QCOMPARE(!PictureDecoder::decode(bytes, QSize(374, 252)).isNull(), shown);
    }

    // A decode that runs out of time gives no picture, and the same bytes give none at once from
    // then on; one stopped because it was no longer wanted is decoded again when asked.
    void decodeEndsWithItsBudget() {
        const QByteArray slow = forged("folded-animation.jxl");
        // An unreadable file would give empty bytes, and the refusal expected next would then
        // prove nothing.
        QVERIFY(!slow.isEmpty());
        QVERIFY(PictureDecoder::decode(slow, QSize(374, 252), DecodeBudget(std::chrono::milliseconds(300))).isNull());

        const QByteArray large = jxlPicture(pattern(1500, 1000));
        // One row shorter than the other picture, so that its bytes differ: a refusal is
        // remembered by the bytes of the file.
        const QByteArray other = jxlPicture(pattern(1500, 999));
        DecodeBudget cancelled;
        // Cancelled before the decode starts, so it stops for that reason and not for lack of
        // time.
        cancelled.cancel();
        QVERIFY(PictureDecoder::decode(other, QSize(374, 252), cancelled).isNull());
        // The cancelled decode left nothing behind. The height is 999 * 374 / 1500 = 249.1, so
        // 249.
        QCOMPARE(PictureDecoder::decode(other, QSize(374, 252)).image.size(), QSize(374, 249));
        QVERIFY(PictureDecoder::decode(large, QSize(374, 252), DecodeBudget(std::chrono::milliseconds(0))).isNull());
        // No short limit is given this time, yet there is no picture: the run before spent its
        // time on these bytes. The two calls only prove this in this order.
        QVERIFY(PictureDecoder::decode(large, QSize(374, 252)).isNull());
        // The remembered refusal covers those bytes alone; the other picture still decodes.
        QCOMPARE(PictureDecoder::decode(other, QSize(374, 252)).image.size(), QSize(374, 249));
    }

    // Each decoder that can stop where it is does so once its budget is spent.
    void decodersStopWithinTheirBudget_data() {
        // Bytes refused for time stay refused as long as the process runs, so a picture used here
        // must not be one that another test expects to see decoded.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("jpeg") << qtEncoded(pattern(2000, 1500), "JPG");
        QTest::newRow("png") << qtEncoded(pattern(2001, 1500), "PNG");
        QTest::newRow("heic") << heifPicture(pattern(640, 480), HeifCoding::Hevc);
        QTest::newRow("tiff") << tiffPicture(pattern(640, 481));
    }
    void decodersStopWithinTheirBudget() {
        QFETCH(QByteArray, bytes);
        // A budget of 0 ms is spent as soon as it is made, so a picture coming back would mean
        // that the decoder never asked about it.
        QVERIFY(PictureDecoder::decode(bytes, QSize(374, 252), DecodeBudget(std::chrono::milliseconds(0))).isNull());
    }
};

// Runs with a core application only, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(TestPictureDecoder)
#include "TestPictureDecoder.moc"
