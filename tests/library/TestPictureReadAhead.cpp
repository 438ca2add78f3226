#include "library/pictures/PictureReadAhead.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writePicture(const QString& path, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

// What was read ahead of `path` as it is now, for `box`, when its decode is done.
std::optional<PictureDecoder::Picture> takeNow(PictureReadAhead& readAhead, const QString& path, QSize box) {
    const std::optional<FileOps::FileStamp> stamp = FileOps::stampOf(path);
    const std::shared_ptr<DecodeJob> job = stamp ? readAhead.take(path, box, *stamp) : nullptr;
    if (!job || !job->isDone())
        return std::nullopt;
    return job->picture();
}

// The same, once the worker has come to it.
std::optional<PictureDecoder::Picture> readyOf(PictureReadAhead& readAhead, const QString& path, QSize box) {
    std::optional<PictureDecoder::Picture> ready;
    if (!QTest::qWaitFor([&] { return (ready = takeNow(readAhead, path, box)).has_value(); }, 5000))
        return std::nullopt;
    return ready;
}

} // namespace

class TestPictureReadAhead : public QObject {
    Q_OBJECT
  private slots:
    void picturesReadAheadAreShrunkForTheirBox() {
        QTemporaryDir dir;
        const QString next = dir.filePath("2.png"), previous = dir.filePath("1.png");
        QVERIFY(writePicture(next, QSize(400, 200), Qt::red) &&
                writePicture(previous, QSize(50, 40), Qt::blue));
        PictureReadAhead readAhead;
        const QSize box(100, 100);
        readAhead.want(dir.filePath("shown.png"), {next, previous}, box);

        const std::optional<PictureDecoder::Picture> ready = readyOf(readAhead, next, box);
        QVERIFY(ready);
        QCOMPARE(ready->image.size(), QSize(100, 50));
        QCOMPARE(QColor(ready->image.pixel(50, 25)), QColor(Qt::red));
        QVERIFY(readyOf(readAhead, previous, box));
        QCOMPARE(readyOf(readAhead, previous, box)->image.size(), QSize(50, 40));
        // Decoded for another box, the picture is not the one asked for.
        QVERIFY(!takeNow(readAhead, next, QSize(300, 300)));
    }

    // A rewritten file is never handed out as it was; a picture no longer wanted is dropped.
    void onlyPicturesAsTheyAreNowAreHandedOut() {
        QTemporaryDir dir;
        const QString path = dir.filePath("3.png");
        QVERIFY(writePicture(path, QSize(40, 30), Qt::red));
        PictureReadAhead readAhead;
        const QSize box(100, 100);
        readAhead.want({}, {path}, box);
        QVERIFY(readyOf(readAhead, path, box));

        QVERIFY(writePicture(path, QSize(60, 30), Qt::green));
        QVERIFY(!takeNow(readAhead, path, box));
        readAhead.want({}, {path}, box);
        const std::optional<PictureDecoder::Picture> redone = readyOf(readAhead, path, box);
        QVERIFY(redone);
        QCOMPARE(redone->image.size(), QSize(60, 30));

        readAhead.want({}, {dir.filePath("other.png")}, box);
        QVERIFY(!takeNow(readAhead, path, box));
    }

    void missingFilesAndLinksGiveNothing() {
        QTemporaryDir dir;
        const QString target = dir.filePath("outside.png"), link = dir.filePath("4.png");
        QVERIFY(writePicture(target, QSize(10, 10), Qt::red));
        QVERIFY(QFile::link(target, link));
        PictureReadAhead readAhead;
        const QSize box(100, 100);
        const QString missing = dir.filePath("5.png");
        readAhead.want({}, {link, missing}, box);
        QTest::qWait(200);
        // The link's own stamp is none that the worker read from.
        QVERIFY(!readAhead.take(link, box, *FileOps::stampOf(target)));
        QVERIFY(!takeNow(readAhead, missing, box));
        // A file that appears later (an add) is read ahead when next wanted.
        QVERIFY(writePicture(missing, QSize(10, 20), Qt::red));
        readAhead.want({}, {link, missing}, box);
        QVERIFY(readyOf(readAhead, missing, box));
    }

    // A job abandoned before its turn ends at its turn, undecoded and calling nobody: whoever
    // holds it (a box shown that took it from the read-ahead) is not left waiting. The same for a
    // job of the decoding pool, whose file is then not read.
    void jobAbandonedBeforeItsTurnEndsUndecoded() {
        QTemporaryDir dir;
        const QString path = dir.filePath("8.png");
        QVERIFY(writePicture(path, QSize(40, 30), Qt::red));
        DecodeJob job;
        bool called = false;
        job.whenDone([&] { called = true; });
        job.abandon();
        QVERIFY(!job.isDone());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        job.run(file.readAll(), QSize(100, 100));
        QVERIFY(job.isDone());
        QVERIFY(job.picture().image.isNull());
        QVERIFY(!called);

        const std::shared_ptr<DecodeJob> pooled = DecodeJob::start(PictureSource::ofFile(path), QSize(100, 100));
        pooled->abandon();
        QVERIFY(QTest::qWaitFor([&] { return pooled->isDone(); }, 10000));
        QVERIFY(pooled->picture().image.isNull());
    }

    // A decode under way is handed out as it is, not waited for; one no longer wanted is
    // abandoned and stops, and so is the one under way when the read-ahead goes. (The waits are
    // long for a machine busy with other tests: an abandoned decode stops at libjxl's next batch
    // of work, which may then be late.)
    void decodesUnderWayAreHandedOutAndAbandoned() {
        QTemporaryDir dir;
        const QString slow = dir.filePath("6.jxl"), again = dir.filePath("7.jxl");
        QVERIFY(QFile::copy(QStringLiteral(FORGED_DATA "/folded-animation.jxl"), slow) &&
                QFile::copy(slow, again));
        const QSize box(100, 100);
        std::shared_ptr<DecodeJob> job;
        {
            PictureReadAhead readAhead;
            readAhead.want({}, {slow}, box);
            QVERIFY(QTest::qWaitFor([&] { return bool(job = readAhead.take(slow, box, *FileOps::stampOf(slow))); }));
            QVERIFY(!job->isDone());
            readAhead.want({}, {again}, box);
            QVERIFY(QTest::qWaitFor([&] { return job->isDone(); }, 10000));
            QVERIFY(job->picture().isNull());
            QVERIFY(QTest::qWaitFor([&] { return bool(job = readAhead.take(again, box, *FileOps::stampOf(again))); }));
        }
        QVERIFY(QTest::qWaitFor([&] { return job->isDone(); }, 10000));
        QVERIFY(job->picture().isNull());
    }
};

QTEST_GUILESS_MAIN(TestPictureReadAhead)
#include "TestPictureReadAhead.moc"
