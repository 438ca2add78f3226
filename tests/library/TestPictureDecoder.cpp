#include "PictureDecoder.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <QtTest>

using PictureDecoder::Format;

namespace {

QByteArray saved(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
    return image;
}

// A PCX file: 8-bit paletted (planes 1) or 24-bit (planes 3), run-length encoded.
QByteArray pcx(int width, int height, int planes) {
    QByteArray bytes(128, '\0');
    auto* h = reinterpret_cast<uchar*>(bytes.data());
    h[0] = 0x0A, h[1] = 5, h[2] = 1, h[3] = 8, h[65] = uchar(planes);
    qToLittleEndian<quint16>(quint16(width - 1), h + 8);
    qToLittleEndian<quint16>(quint16(height - 1), h + 10);
    qToLittleEndian<quint16>(quint16(width), h + 66);
    for (int y = 0; y < height; ++y)
        for (int p = 0; p < planes; ++p)
            for (int x = 0; x < width; x += 2) {
                const int run = std::min(2, width - x);
                bytes.append(char(0xC0 | run));
                bytes.append(char((x + y + p * 40) & 0xFF));
            }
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
    bytes.append(reinterpret_cast<const char*>(frame), sizeof frame);
    bytes.append(reinterpret_cast<const char*>(frame), sizeof frame);
    bytes.append(char(0x3B));
    return bytes;
}

quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Claims another size in a picture's header, leaving the rest of the file as it was.
QByteArray withClaimedSize(QByteArray bytes, Format format, quint32 width, quint32 height) {
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    switch (format) {
    case Format::Png:
        qToBigEndian(width, data + 16);
        qToBigEndian(height, data + 20);
        qToBigEndian(crc32(bytes.mid(12, 17)), data + 29);
        break;
    case Format::Jpeg: {
        const qsizetype sof = bytes.indexOf("\xFF\xC0");
        qToBigEndian(quint16(height), data + sof + 5);
        qToBigEndian(quint16(width), data + sof + 7);
        break;
    }
    case Format::Bmp:
        qToLittleEndian(width, data + 18);
        qToLittleEndian(height, data + 22);
        break;
    case Format::Pcx:
        qToLittleEndian(quint16(width - 1), data + 8);
        qToLittleEndian(quint16(height - 1), data + 10);
        qToLittleEndian(quint16(width), data + 66);
        break;
    default:
        break;
    }
    return bytes;
}

QByteArray sample(Format format) {
    switch (format) {
    case Format::Jpeg:
        return saved(pattern(64, 48), "JPG");
    case Format::Png:
        return saved(pattern(64, 48), "PNG");
    case Format::Bmp:
        return saved(pattern(64, 48), "BMP");
    case Format::Ico:
        return saved(pattern(32, 32), "ICO");
    case Format::Cur: {
        QByteArray bytes = saved(pattern(32, 32), "ICO");
        bytes[2] = 2;
        return bytes;
    }
    case Format::Gif:
        return animatedGif();
    case Format::Pcx:
        return pcx(64, 48, 1);
    case Format::Unknown:
        break;
    }
    return {};
}

} // namespace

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
        QTest::newRow("pcx 24-bit") << pcx(33, 7, 3) << Format::Pcx << QSize(33, 7);
    }
    void decodesEachFormat() {
        QFETCH(QByteArray, bytes);
        QFETCH(Format, format);
        QFETCH(QSize, size);
        QCOMPARE(PictureDecoder::detectFormat(bytes), format);
        const auto picture = PictureDecoder::decode(bytes);
        QCOMPARE(picture.image.size(), size);
        QCOMPARE(picture.animation.isEmpty(), format != Format::Gif);
    }

    void pixelsSurviveDecoding() {
        const QImage png = PictureDecoder::decode(sample(Format::Png)).image;
        QCOMPARE(QColor(png.pixel(63, 0)).red(), 251);
        const QImage pcx24 = PictureDecoder::decode(pcx(33, 7, 3)).image;
        QCOMPARE(pcx24.pixel(5, 2), qRgb(6, 46, 86)); // runs of two: x 4..5 share the value of x 4
        const QImage pcx8 = PictureDecoder::decode(pcx(64, 48, 1)).image;
        QCOMPARE(pcx8.pixel(10, 3), qRgb(13, 242, 6));
    }

    void shrinkToFit_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("twice the box") << QSize(748, 504) << QSize(374, 252) << QSize(374, 252);
        QTest::newRow("smaller stays") << QSize(100, 50) << QSize(374, 252) << QSize(100, 50);
        QTest::newRow("wide") << QSize(1920, 1080) << QSize(374, 252) << QSize(374, 210);
        QTest::newRow("tall") << QSize(100, 1000) << QSize(374, 252) << QSize(25, 252);
        QTest::newRow("equal") << QSize(374, 252) << QSize(374, 252) << QSize(374, 252);
    }
    void shrinkToFit() {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(QSize, shown);
        QCOMPARE(PictureDecoder::fitInside(picture, box), shown);
        const QByteArray jpeg = saved(pattern(picture.width(), picture.height()), "JPG");
        QCOMPARE(PictureDecoder::decode(jpeg, box).image.size(), shown);
    }

    void damagedInputsGiveNoPicture_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("just some words, not a picture");
        const QList<std::pair<const char*, Format>> formats{{"jpeg", Format::Jpeg}, {"png", Format::Png},
                                                            {"bmp", Format::Bmp},   {"ico", Format::Ico},
                                                            {"gif", Format::Gif},   {"pcx", Format::Pcx}};
        for (const auto& [name, format] : formats) {
            const QByteArray bytes = sample(format);
            QTest::addRow("%s header only", name) << bytes.left(12);
            QTest::addRow("%s truncated", name) << bytes.left(bytes.size() / 2);
            QByteArray garbled = bytes;
            for (qsizetype i = 8; i < garbled.size(); i += 3)
                garbled[i] = char(0xFF);
            QTest::addRow("%s garbled", name) << garbled;
        }
        QTest::newRow("huge png") << withClaimedSize(sample(Format::Png), Format::Png, 100000, 100000);
        QTest::newRow("huge jpeg") << withClaimedSize(sample(Format::Jpeg), Format::Jpeg, 65000, 65000);
        QTest::newRow("huge bmp") << withClaimedSize(sample(Format::Bmp), Format::Bmp, 200000, 200000);
        QTest::newRow("huge pcx") << withClaimedSize(pcx(64, 48, 1), Format::Pcx, 60000, 60000);
    }
    void damagedInputsGiveNoPicture() {
        QFETCH(QByteArray, bytes);
        QVERIFY(PictureDecoder::decode(bytes, QSize(374, 252)).isNull());
    }
};

QTEST_GUILESS_MAIN(TestPictureDecoder)
#include "TestPictureDecoder.moc"
