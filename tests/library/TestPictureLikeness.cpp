/*
 * Draws pictures in memory, encodes them as files, decodes them again and checks how akin
 * PictureLikeness finds two of them. The data function lists pairs of encoded files with the
 * kinship expected, and the test function fingerprints both files of a pair and compares them in
 * either order. The drawing helpers take their chance from fixed seeds, so a run meets the same
 * scenes as the one before.
 */
#include "PictureEncoding.h"
#include "library/likeness/PictureLikeness.h"
#include "library/pictures/PictureDecoder.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

using PictureLikeness::Kinship;

namespace {

// A photograph-like scene: a sky running into the ground, shapes of many colours and sensor
// noise, as a camera at `offset` (a share of the width) and `exposure` would take it.
QImage scene(quint32 seed, double offset = 0, double exposure = 1) {
    const QSize size(800, 600);
    // The world is wider than a photo, 1040 pixels against 800, so that a view may start at an
    // offset of up to 0.3 and still be filled. At 0.08 it covers the columns from 64 up to 864.
    QImage world(int(size.width() * 1.3), size.height(), QImage::Format_RGB32);
    QPainter painter(&world);
    QLinearGradient sky(0, 0, 0, world.height());
    sky.setColorAt(0, QColor(90, 140, 220));
    sky.setColorAt(0.55, QColor(200, 210, 230));
    sky.setColorAt(0.56, QColor(70, 110, 50));
    sky.setColorAt(1, QColor(40, 60, 30));
    painter.fillRect(world.rect(), sky);
    // The shapes depend on the seed alone, not on offset or exposure: scene(7) and scene(7, 0.08)
    // are two views of one world.
    QRandomGenerator random(seed);
    for (int k = 0; k < 40; ++k) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 80 + random.bounded(170), 60 + random.bounded(190)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(random.bounded(world.width()), random.bounded(world.height())),
                            20 + random.bounded(120), 20 + random.bounded(90));
    }
    painter.end();
    QImage photo = world.copy(int(offset * size.width()), 0, size.width(), size.height());
    // Offset and exposure go into the noise's seed, so two shots of one world differ in their
    // grain too, while the same arguments give the same pixels again.
    QRandomGenerator noise(seed ^ 0x5eed ^ quint32(offset * 1000) ^ quint32(exposure * 1000));
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            // One draw from -4 to 4 serves all three channels of a pixel, so the noise changes its
            // brightness more than its hue.
            const int grain = noise.bounded(9) - 4;
            // Exposure comes first, then grain, then the clamp: 240 at 1.15 is about 276 and ends
            // as 255. Unclamped, qRgb would keep the low eight bits and turn a bright pixel dark.
            const auto channel = [&](int value) { return std::clamp(int(value * exposure) + grain, 0, 255); };
            line[x] = qRgb(channel(qRed(line[x])), channel(qGreen(line[x])), channel(qBlue(line[x])));
        }
    }
    return photo;
}

// As the program sees a file: decoded, upright, whole.
PictureLikeness::Fingerprint fingerprintOfFile(const QByteArray& bytes) {
    // Going through the decoder, not straight from the QImage, makes file format and compression
    // part of what is tested.
    return PictureLikeness::fingerprintOf(PictureDecoder::decode(bytes).image);
}

QImage flat(QColor colour) {
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Words on white, as a screenshot of a chat or a meme has them.
QImage words(QSize size, const QString& text, QPoint at) {
    QImage picture(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill the ground behind the words would be
    // chance.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font = painter.font();
    // A size in pixels does not change with the screen's resolution, as one in points would.
    font.setPixelSize(40);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // `at` is the left end of the text's baseline, so the words stand above it.
    painter.drawText(at, text);
    return picture;
}

// A smooth run from one colour to another, along `direction`.
QImage gradient(QSize size, QColor from, QColor to, QPointF direction) {
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    // `direction` is a share of the size: (0, 1) runs straight down, (1, 1) on 600 by 300 runs
    // from corner to corner.
    QLinearGradient run(QPointF(0, 0), QPointF(direction.x() * size.width(), direction.y() * size.height()));
    run.setColorAt(0, from);
    run.setColorAt(1, to);
    painter.fillRect(picture.rect(), run);
    return picture;
}

} // namespace

class TestPictureLikeness : public QObject {
    Q_OBJECT
  private slots:
    void sameAlikeOrDifferent_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<Kinship>("kinship");
        const QImage photo = scene(7);
        // PNG loses nothing, so this file holds the photo's exact pixels and is the first of the
        // pair in many rows.
        const QByteArray png = qtEncoded(photo, "PNG");
        QImage touched = photo;
        // Writing a pixel detaches `touched` from the photo it shared its data with; `photo` stays
        // as it was.
        touched.setPixel(400, 300, qRgb(255, 0, 255));
        QTest::newRow("the same file") << png << png << Kinship::Same;
        // The bytes of the two files differ and their pixels do not: Same is a matter of the
        // decoded picture.
        QTest::newRow("the same pixels in another format (lossless WebP)") << png << losslessWebp(photo)
                                                                           << Kinship::Same;
        QTest::newRow("compressed again: JPEG quality 95") << png << qtEncoded(photo, "JPG", 95) << Kinship::Alike;
        QTest::newRow("compressed again: JPEG quality 60") << png << qtEncoded(photo, "JPG", 60) << Kinship::Alike;
        QTest::newRow("shrunk to half")
            << png << qtEncoded(photo.scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), "PNG")
            << Kinship::Alike;
        // One pixel of 480,000 is enough to lose Same, but not to leave Alike.
        QTest::newRow("one pixel changed") << png << qtEncoded(touched, "PNG") << Kinship::Alike;
        QTest::newRow("another photo of the scene, a step aside")
            << png << qtEncoded(scene(7, 0.08), "JPG", 90) << Kinship::Different;
        // The view moves by 32 pixels and the light grows by 15 percent.
        QTest::newRow("another photo of the scene, a brighter one")
            << png << qtEncoded(scene(7, 0.04, 1.15), "JPG", 90) << Kinship::Different;
        QTest::newRow("another scene") << png << qtEncoded(scene(8), "PNG") << Kinship::Different;
        QTest::newRow("two flat colours") << qtEncoded(flat(Qt::red), "PNG") << qtEncoded(flat(Qt::blue), "PNG")
                                          << Kinship::Different;
        QImage logo(300, 200, QImage::Format_ARGB32);
        logo.fill(Qt::transparent);
        QPainter painter(&logo);
        painter.setBrush(QColor(200, 30, 30));
        painter.drawEllipse(40, 30, 200, 140);
        // A QPainter works on one device at a time: it must end here before it can begin on
        // `onWhite`.
        painter.end();
        QImage onWhite(logo.size(), QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        painter.begin(&onWhite);
        painter.drawImage(0, 0, logo);
        painter.end();
        QTest::newRow("transparent, and the same on white")
            << qtEncoded(logo, "PNG") << qtEncoded(onWhite, "PNG") << Kinship::Alike;
        // Pictures of much white and a few words, or of a smooth run of colour, have next to no
        // light and dark running across them, whatever they show.
        const QImage chat = words(QSize(640, 360), QStringLiteral("Are you coming tonight?"), QPoint(20, 60));
        QTest::newRow("words on white, shrunk and compressed again")
            << qtEncoded(chat, "PNG")
            << qtEncoded(chat.scaled(320, 180, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), "JPG", 80)
            << Kinship::Alike;
        // The words stand 20 pixels above the bottom in both, at 380 of 400 and 340 of 360; what
        // differs is the shape of the picture around them.
        QTest::newRow("the same words on white, on a picture of another shape")
            << qtEncoded(words(QSize(400, 400), QStringLiteral("haha"), QPoint(20, 380)), "PNG")
            << qtEncoded(words(QSize(640, 360), QStringLiteral("haha"), QPoint(20, 340)), "PNG")
            << Kinship::Different;
        QTest::newRow("other words on white, at the same place of the same size")
            << qtEncoded(words(QSize(500, 500), QStringLiteral("Not again"), QPoint(40, 460)), "PNG")
            << qtEncoded(words(QSize(500, 500), QStringLiteral("Day off today"), QPoint(60, 460)), "PNG")
            << Kinship::Different;
        QTest::newRow("two smooth runs of colour")
            << qtEncoded(gradient(QSize(600, 300), QColor(20, 20, 255), QColor(255, 255, 0), QPointF(0, 1)), "PNG")
            << qtEncoded(gradient(QSize(600, 300), QColor(200, 220, 120), QColor(60, 60, 140), QPointF(1, 1)), "JPG", 90)
            << Kinship::Different;
        QTest::newRow("no picture") << png << QByteArray("not a picture") << Kinship::Different;
    }
    // Kinship must not depend on which file comes first, so the pair is compared both ways.
    void sameAlikeOrDifferent() {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(Kinship, kinship);
        QCOMPARE(PictureLikeness::kinship(fingerprintOfFile(first), fingerprintOfFile(second)), kinship);
        QCOMPARE(PictureLikeness::kinship(fingerprintOfFile(second), fingerprintOfFile(first)), kinship);
    }
};

// Drawing text needs the fonts of a GUI application, which the guiless main would not set up.
QTEST_MAIN(TestPictureLikeness)
#include "TestPictureLikeness.moc"
