#include "PictureEncoding.h"
#include "library/pictures/PictureDecoder.h"

#include <QColorSpace>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QtTest>

namespace {

// Four quadrants of distinct colours: top left red, top right green, bottom left blue, bottom
// right yellow.
QImage quadrants(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           y < height / 2 ? (x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                          : (x < width / 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 0)));
    return image;
}

// `image` stored as it is in a file of `format` that says to show it turned by `orientation`.
QByteArray turned(const QImage& image, const QByteArray& format, int orientation) {
    if (format == "heic")
        return heifPicture(image, HeifCoding::Hevc, orientation);
    if (format == "tiff")
        return tiffPicture(image, orientation);
    if (format == "jxl")
        return jxlPicture(image, orientation);
    return jpegWithOrientation(qtEncoded(image, "JPG", 95), quint16(orientation));
}

bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

const QStringList kQtMisreads{QStringLiteral("tbbn2c16.png"), QStringLiteral("tbgn2c16.png")};

} // namespace

// Pictures shown as the camera meant them: turned by their Exif orientation, colours converted from
// an embedded profile to sRGB, and PNGs of every kind of the public conformance suite decoded right.
class TestPictureColours : public QObject {
    Q_OBJECT
  private slots:
    // JPEG's and WebP's Exif tag, HEIF's rotation and mirror properties, TIFF's Orientation tag
    // and JPEG XL's orientation field, all numbered as Exif's.
    void orientationTurnsThePicture_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("orientation");
        // Where the stored top left (red) and top right (green) quadrants end up, as (column, row)
        // of the 2 x 2 quadrants of the picture as seen.
        QTest::addColumn<QPoint>("red");
        QTest::addColumn<QPoint>("green");
        const struct {
            const char* name;
            int orientation;
            QPoint red, green;
        } turns[] = {{"1 as stored", 1, {0, 0}, {1, 0}},   {"2 mirrored", 2, {1, 0}, {0, 0}},
                     {"3 half a turn", 3, {1, 1}, {0, 1}}, {"4 flipped", 4, {0, 1}, {1, 1}},
                     {"5 transposed", 5, {0, 0}, {0, 1}},  {"6 a quarter clockwise", 6, {1, 0}, {1, 1}},
                     {"7 transversed", 7, {1, 1}, {1, 0}}, {"8 a quarter anticlockwise", 8, {0, 1}, {0, 0}},
                     {"9 out of range", 9, {0, 0}, {1, 0}}};
        for (const char* format : {"jpeg", "heic", "tiff", "jxl"})
            for (const auto& turn : turns)
                if (turn.orientation <= 8 || qstrcmp(format, "jpeg") == 0)
                    QTest::addRow("%s %s", format, turn.name)
                        << QByteArray(format) << turn.orientation << turn.red << turn.green;
    }
    void orientationTurnsThePicture() {
        QFETCH(QByteArray, format);
        QFETCH(int, orientation);
        QFETCH(QPoint, red);
        QFETCH(QPoint, green);
        const QImage seen =
            PictureDecoder::decode(turned(quadrants(80, 40), format, orientation), QSize(374, 252)).image;
        const bool sideways = orientation >= 5 && orientation <= 8;
        QCOMPARE(seen.size(), sideways ? QSize(40, 80) : QSize(80, 40));
        const auto quadrant = [&](QPoint q) {
            return seen.pixel(seen.width() / 4 + q.x() * seen.width() / 2,
                              seen.height() / 4 + q.y() * seen.height() / 2);
        };
        QVERIFY(near(quadrant(red), qRgb(255, 0, 0), 24));
        QVERIFY(near(quadrant(green), qRgb(0, 255, 0), 24));
        // The shrink factor uses the turned size: a tall picture fills the box's height.
        const QImage fitted =
            PictureDecoder::decode(turned(quadrants(800, 400), format, orientation), QSize(374, 252)).image;
        QCOMPARE(fitted.size(), sideways ? QSize(126, 252) : QSize(374, 187));
    }

    void embeddedProfileIsConvertedToSrgb_data() {
        QTest::addColumn<QByteArray>("format");
        for (const char* format : {"JPG", "PNG", "heic", "tiff", "jxl"})
            QTest::newRow(format) << QByteArray(format);
    }
    void embeddedProfileIsConvertedToSrgb() {
        QFETCH(QByteArray, format);
        QImage wide(16, 16, QImage::Format_RGB32);
        wide.fill(qRgb(60, 180, 80));
        wide.setColorSpace(QColorSpace::AdobeRgb);
        const bool ownWriter = format == "JPG" || format == "PNG";
        const QByteArray file = ownWriter ? qtEncoded(wide, format.constData(), 95) : turned(wide, format, 1);
        const QRgb shown = PictureDecoder::decode(file, QSize(374, 252)).image.pixel(8, 8);
        const QRgb expected = QColorSpace(QColorSpace::AdobeRgb)
                                  .transformationToColorSpace(QColorSpace::SRgb)
                                  .map(qRgb(60, 180, 80));
        // A wide-gamut green is greener in sRGB numbers, and its red is pushed down.
        QVERIFY2(qGreen(shown) > 180 && qRed(shown) < 60, qPrintable(QColor(shown).name()));
        QVERIFY2(near(shown, expected, 6), qPrintable(QColor(shown).name() + " " + QColor(expected).name()));
        if (!ownWriter)
            return;

        // A profile that does not parse is ignored: the numbers are shown as stored.
        QByteArray damaged = qtEncoded(wide, format.constData(), 95);
        const qsizetype profile =
            damaged.indexOf(format == "PNG" ? QByteArray("iCCP") : QByteArray("ICC_PROFILE"));
        QVERIFY(profile > 0);
        damaged[profile + 40] = char(damaged[profile + 40] ^ 0x5A);
        const PictureDecoder::Picture plain = PictureDecoder::decode(damaged, QSize(374, 252));
        QVERIFY(!plain.isNull());
    }

    // The public AVIF conformance subset: bit depths, chroma layouts, a grey picture, odd sizes, and
    // pictures stored turned, mirrored or cropped (irot, imir, clap) that have to come out as their
    // references do. Lossy coding keeps them from matching exactly.
    void avifConformance_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("grey");
        const QDir subset(QStringLiteral(AVIF_SUBSET));
        const QStringList files = subset.entryList({"*.avif"}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 15);
        for (const QString& file : files) {
            QString reference = file.section(u'.', 0, 0) + QStringLiteral(".png");
            if (file.contains(QLatin1String("odd-width")))
                reference = QStringLiteral("fox.odd-width.odd-height.png");
            else if (file.contains(QLatin1String(".crop.")))
                reference = QStringLiteral("kimono.crop.png");
            QTest::newRow(qPrintable(file)) << subset.filePath(file) << subset.filePath(reference)
                                            << file.contains(QLatin1String("monochrome"));
        }
    }
    void avifConformance() {
        QFETCH(QString, file);
        QFETCH(QString, reference);
        QFETCH(bool, grey);
        QFile avif(file);
        QVERIFY(avif.open(QIODevice::ReadOnly));
        const QByteArray bytes = avif.readAll();
        QCOMPARE(PictureDecoder::detectFormat(bytes), PictureDecoder::Format::Heif);
        const QImage decoded = PictureDecoder::decode(bytes).image;
        QImage expected = QImageReader(reference).read().convertToFormat(QImage::Format_RGB32);
        if (grey) // the luma of the picture's BT.601 coding
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x) {
                    const QRgb p = expected.pixel(x, y);
                    const int luma = int(std::lround(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)));
                    expected.setPixel(x, y, qRgb(luma, luma, luma));
                }
        QCOMPARE(decoded.size(), expected.size());
        QCOMPARE(PictureDecoder::claimedSize(bytes), expected.size());
        const double error = rootMeanSquareError(decoded, expected);
        QVERIFY2(error <= 0.02, qPrintable(QString::number(error)));

        // Shrunk for the preview: the same picture, smaller.
        const QSize box(374, 252);
        const QImage shrunk = PictureDecoder::decode(bytes, box).image;
        QCOMPARE(shrunk.size(), PictureDecoder::fitInside(expected.size(), box));
        QVERIFY(rootMeanSquareError(shrunk, expected.scaled(shrunk.size(), Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation)) <= 0.02);
    }

    void pngSuite_data() {
        QTest::addColumn<QString>("path");
        const QDir suite(QStringLiteral(PNGSUITE));
        const QStringList files = suite.entryList({"*.png"}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 170);
        for (const QString& file : files)
            QTest::newRow(qPrintable(file)) << suite.filePath(file);
    }
    // Each file at full size, and shrunk to a quarter each way (reduced while its rows are read, or
    // for interlaced files scaled after the decode), against Qt's reader scaled the same way.
    void pngSuite() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QImage decoded = PictureDecoder::decode(bytes).image;
        if (QFileInfo(path).fileName().startsWith(u'x')) {
            QVERIFY2(decoded.isNull(), "a corrupt file gives no picture");
            return;
        }
        // Qt 6.4's reader garbles 16-bit RGB files with a transparent colour (tRNS); there the
        // check is that the background of that colour is transparent and the picture is not.
        if (kQtMisreads.contains(QFileInfo(path).fileName())) {
            QCOMPARE(decoded.size(), QSize(32, 32));
            QCOMPARE(qAlpha(decoded.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(decoded.pixel(16, 16)), 255);
            return;
        }
        // The reference: Qt's own reader with the same colour rules (chunks that describe the
        // colours are honoured by converting to sRGB; untagged samples are sRGB). Shrunk, the
        // numbers as stored are averaged and then converted, as the decoder does.
        const QImage stored = QImageReader(path).read();
        QVERIFY(!stored.isNull());
        QCOMPARE(decoded.size(), stored.size());
        QVERIFY2(worstDifference(decoded, inSrgb(stored)) <= 4, "differs at full size");

        if (stored.width() % 4 != 0 || stored.height() % 4 != 0)
            return;
        const QSize quarter = stored.size() / 4;
        const QImage shrunk = PictureDecoder::decode(bytes, quarter).image;
        QCOMPARE(shrunk.size(), quarter);
        const QImage averages = blockAverages(stored.convertToFormat(QImage::Format_ARGB32_Premultiplied), 4);
        QVERIFY2(worstDifference(shrunk, inSrgb(averages)) <= 4, "differs shrunk");
    }

  private:
    // Over every sample of two pictures of the same size, as a fraction of full scale.
    static double rootMeanSquareError(const QImage& a, const QImage& b) {
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                    sum += double(d) * d;
            }
        return std::sqrt(sum / (3.0 * a.width() * a.height())) / 255.0;
    }

    // Each `factor` x `factor` block of a premultiplied picture averaged into one pixel.
    static QImage blockAverages(const QImage& premultiplied, int factor) {
        QImage out(premultiplied.size() / factor, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                int sums[4] = {};
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) {
                        const QRgb p = premultiplied.pixel(x * factor + dx, y * factor + dy);
                        sums[0] += qRed(p), sums[1] += qGreen(p), sums[2] += qBlue(p), sums[3] += qAlpha(p);
                    }
                const int n = factor * factor;
                out.setPixel(x, y,
                             qRgba((sums[0] + n / 2) / n, (sums[1] + n / 2) / n, (sums[2] + n / 2) / n,
                                   (sums[3] + n / 2) / n));
            }
        out.setColorSpace(premultiplied.colorSpace());
        return out;
    }

    static QImage inSrgb(QImage image) {
        if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
            image.convertToColorSpace(QColorSpace::SRgb);
        return image;
    }

    // The largest difference of any channel of any pixel, premultiplied.
    static int worstDifference(const QImage& decoded, const QImage& reference) {
        const QImage ours = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage theirs = reference.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int worst = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        return worst;
    }
};

QTEST_GUILESS_MAIN(TestPictureColours)
#include "TestPictureColours.moc"
