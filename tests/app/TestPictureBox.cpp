#include "PictureEncoding.h"
#include "WindowHarness.h"
#include "app/controls/PictureBox.h"

#include <QtTest>

namespace {

QByteArray png(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return qtEncoded(image, "PNG");
}

QByteArray folded() {
    QFile file(QStringLiteral(FORGED_DATA "/folded-animation.jxl"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The picture box of the layout (376 × 254 with a one-pixel border) in its display mode.
class TestPictureBox : public QObject {
    Q_OBJECT
  private slots:
    void centresAndShrinksToFit() {
        PictureBox box;
        box.resize(376, 254);
        QCOMPARE(box.pictureArea(), QSize(374, 252));

        box.setPictureBytes(png(QSize(748, 504), Qt::red)); // twice the inside: half size, fills it
        QCOMPARE(drawnPicture(box).size(), QSize(374, 252));
        QImage shown = box.grab().toImage();
        QCOMPARE(shown.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(374, 252), QColor(Qt::red));

        box.setPictureBytes(png(QSize(100, 50), Qt::blue)); // smaller: own size, in the middle
        QCOMPARE(drawnPicture(box).size(), QSize(100, 50));
        shown = box.grab().toImage();
        QCOMPARE(shown.pixelColor(188, 127), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(138, 102), QColor(Qt::blue));
        QVERIFY(shown.pixelColor(136, 100) != QColor(Qt::blue));
        QVERIFY(shown.pixelColor(10, 10) != QColor(Qt::blue));

        box.setPictureBytes("not a picture at all");
        QVERIFY(drawnPicture(box).isNull());
        QVERIFY(!box.hasPicture());
    }

    // A decode begun ahead serves the box as long as its size stays the one it was begun for;
    // after a resize the picture is decoded for the new size.
    void decodesAheadForItsOwnSize() {
        PictureBox box;
        box.resize(376, 254);
        box.setPictureBytes(png(QSize(748, 504), Qt::red), PictureBox::Decoding::Ahead);
        QCOMPARE(drawnPicture(box).size(), QSize(374, 252));
        QCOMPARE(box.grab().toImage().pixelColor(374, 252), QColor(Qt::red));

        box.setPictureBytes(png(QSize(748, 504), Qt::green), PictureBox::Decoding::Ahead);
        box.resize(188, 128);
        QCOMPARE(drawnPicture(box).size(), QSize(186, 125));
        QCOMPARE(box.shownImage().pixelColor(0, 0), QColor(Qt::green));

        // Replaced before it was painted: the newer bytes show.
        box.setPictureBytes(png(QSize(10, 10), Qt::red), PictureBox::Decoding::Ahead);
        box.setPictureBytes(png(QSize(20, 20), Qt::blue));
        QCOMPARE(drawnPicture(box).size(), QSize(20, 20));
        QCOMPARE(box.shownImage().pixelColor(0, 0), QColor(Qt::blue));
    }

    // A decode handed to the box that its giver gives up (the read-ahead, when the file changed
    // meanwhile) leaves the box no empty picture: the box decodes the picture itself.
    void decodeGivenUpByItsGiverIsDoneAnew() {
        PictureBox box;
        box.resize(376, 254);
        const QByteArray bytes = png(QSize(40, 30), Qt::red);
        const auto given = std::make_shared<DecodeJob>();
        box.setDecodeJob(PictureSource::ofBytes(bytes), given, box.pictureArea());
        given->abandon();
        given->run(bytes, box.pictureArea());
        QCOMPARE(drawnPicture(box).size(), QSize(40, 30));
        QCOMPARE(box.shownImage().pixelColor(0, 0), QColor(Qt::red));
    }

    // A resized box shows its picture on, stretched to the new size, until it is decoded for it;
    // a picture shown whole needs no new decode for a larger box.
    void resizedBoxShowsItsPictureMeanwhile() {
        PictureBox box;
        box.resize(376, 254);
        box.setPictureBytes(png(QSize(2000, 1000), Qt::red));
        QCOMPARE(drawnPicture(box).size(), QSize(374, 187));
        box.resize(751, 504);
        QVERIFY(box.isDecoding());
        QCOMPARE(box.shownImage().size(), QSize(374, 187));
        const QImage standIn = box.grab().toImage();
        for (const QPoint at : {QPoint(2, 252), QPoint(748, 252), QPoint(375, 70), QPoint(375, 435)})
            QCOMPARE(standIn.pixelColor(at), QColor(Qt::red));
        QCOMPARE(drawnPicture(box).width(), 749);

        box.setPictureBytes(png(QSize(100, 50), Qt::blue));
        QCOMPARE(drawnPicture(box).size(), QSize(100, 50));
        box.resize(376, 254);
        QVERIFY(!box.isDecoding());
        QCOMPARE(box.grab().toImage().pixelColor(188, 127), QColor(Qt::blue));
    }

    // A picture is decoded for the screen's pixels and drawn at the box's size: at scale 2 a large
    // one keeps twice the pixels across, a small one is as large in the box as at scale 1. (Run
    // at scales 1 and 2.)
    void decodesForTheScreensPixels() {
        PictureBox box;
        box.resize(376, 254);
        const qreal scale = box.devicePixelRatioF();
        const auto device = [scale](QSize size) { return (QSizeF(size) * scale).toSize(); };
        QCOMPARE(box.pictureArea(), device(QSize(374, 252)));
        box.setPictureBytes(png(QSize(1496, 1008), Qt::red));
        QCOMPARE(drawnPicture(box).size(), device(QSize(374, 252)));
        QImage shown = box.grab().toImage();
        QCOMPARE(shown.size(), device(QSize(376, 254)));
        QCOMPARE(shown.pixelColor(device(QSize(2, 2)).width(), device(QSize(2, 2)).height()), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(device(QSize(373, 251)).width(), device(QSize(373, 251)).height()),
                 QColor(Qt::red));

        box.setPictureBytes(png(QSize(100, 50), Qt::blue));
        QCOMPARE(drawnPicture(box).size(), QSize(100, 50));
        shown = box.grab().toImage();
        const QSize inside = device(QSize(140, 105)), outside = device(QSize(136, 100));
        QCOMPARE(shown.pixelColor(inside.width(), inside.height()), QColor(Qt::blue));
        QVERIFY(shown.pixelColor(outside.width(), outside.height()) != QColor(Qt::blue));
    }

    // A picture that takes libjxl seconds is painted empty meanwhile; stepping away from it and
    // closing the box wait for nothing, and its decode stops.
    void slowPictureBlocksNothing() {
        const QByteArray slow = folded();
        QVERIFY(!slow.isEmpty());
        {
            PictureBox box;
            box.resize(376, 254);
            box.setPictureBytes(slow, PictureBox::Decoding::Ahead);
            const QImage painted = box.grab().toImage();
            QVERIFY(box.isDecoding()); // the paint did not wait for it
            QCOMPARE(painted.pixelColor(188, 127), box.palette().color(QPalette::Window));
            box.setPictureBytes(png(QSize(20, 20), Qt::blue));
            QCOMPARE(drawnPicture(box).size(), QSize(20, 20));
            box.setPictureBytes(slow);
            QVERIFY(box.isDecoding());
        }
        // Both decodes of it were abandoned: each stops at libjxl's next batch of work, long
        // before the seconds it would take.
        QVERIFY(QTest::qWaitFor([] { return DecodeJob::stopAll(std::chrono::milliseconds(0)); }, 3000));
    }
};

QTEST_MAIN(TestPictureBox)
#include "TestPictureBox.moc"
