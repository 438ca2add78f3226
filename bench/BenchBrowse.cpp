// Stepping through distinct pictures, 1920 x 1080 and 6000 x 4000 JPEGs, in the shown window:
// a step with everything the user waits for (list, labels, read, decode, the box painted) against
// the work the program cannot avoid for the same files, reading each and decoding it scaled to
// the box with libjpeg's DCT scaling. Paging is measured against the same baseline.
#include "BenchLibrary.h"
#include "FileOps.h"
#include "PictureDecoder.h"
#include "WindowHarness.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QWindow>

#include <cstdio>

namespace {

constexpr int kSmallPictures = 36; // records 1..36: 1920 x 1080
constexpr int kLargePictures = 6;  // records 37..42: 6000 x 4000
constexpr int kPictures = kSmallPictures + kLargePictures;
constexpr int kRounds = 5;

// A photograph-like picture that differs from every other `seed`.
QByteArray photoLikeJpeg(QSize size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 160, 200));
    gradient.setColorAt(1, QColor::fromHsv((seed * 37 + 150) % 360, 200, 120));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 400; ++i) {
        painter.setPen(QColor::fromHsv((i * 47 + seed) % 360, 180, 200));
        painter.drawEllipse(
            QPoint((i * 7919 + seed * 131) % size.width(), (i * 104729 + seed) % size.height()), 20 + i % 90,
            15 + i % 60);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("preparing a library of 999 records, %d distinct pictures...\n", kPictures);
    BenchLibrary library;
    const bool made = library.create([](int n) {
        return BenchLibrary::Record{QString::number(n) + ".jpg", "1", QStringLiteral("第%1张").arg(n), false};
    });
    if (!made)
        return 1;
    QStringList files;
    for (int n = 1; n <= kPictures; ++n) {
        const QSize size = n <= kSmallPictures ? QSize(1920, 1080) : QSize(6000, 4000);
        const QString path = library.dataPath() + QString::number(n) + ".jpg";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(photoLikeJpeg(size, n)) < 0)
            return 1;
        files.append(path);
    }

    WindowHarness harness(library.path(), true);
    MainWindowControls& ui = harness.ui();
    while (!harness.window->windowHandle() || !harness.window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Every step has to end with the picture box painted, or the figure would leave out the decode.
    PaintCounter boxPaints;
    ui.图片框1->installEventFilter(&boxPaints);
    const QSize box = ui.图片框1->pictureArea();
    std::printf("picture box %dx%d, %d rounds over records 1..%d after one round of warm-up\n\n", box.width(),
                box.height(), kRounds, kPictures);

    // What a step onto record n cannot do without: read its file, decode it scaled to the box.
    QList<double> baseline(kPictures + 1), step(kPictures + 1);
    const auto decodeOf = [&](int n) {
        return meanMicroseconds(1,
                                [&] { PictureDecoder::decode(FileOps::readWholeFile(files[n - 1]), box); });
    };
    // Runs the event loop until the picture box has painted: what the user waits for, with every
    // other repaint the change asked for on the way.
    const auto untilPainted = [&] {
        const int before = boxPaints.paints;
        while (boxPaints.paints == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    // A step onto the next record, with the repaint.
    const auto stepNext = [&] {
        return meanMicroseconds(1, [&] {
            ui.按钮16->click();
            untilPainted();
        });
    };
    const auto backToFirst = [&] {
        ui.编辑框8->writeText(QStringLiteral("1"));
        ui.按钮20->click();
        untilPainted();
    };
    for (int round = 0; round <= kRounds; ++round) {
        backToFirst();
        for (int n = 2; n <= kPictures; ++n) {
            const double s = stepNext();
            const double b = decodeOf(n);
            if (round > 0) // round 0 warms the caches up
                step[n] += s, baseline[n] += b;
        }
    }
    if (ui.透明标签1->text() != QString::number(kPictures) || boxPaints.paints < (kRounds + 1) * kPictures) {
        std::fprintf(stderr, "the steps did not end where expected or the box was not painted after each\n");
        return 1;
    }
    const auto sum = [](const QList<double>& values, int from, int to) {
        double total = 0;
        for (int n = from; n <= to; ++n)
            total += values[n];
        return total;
    };
    const int smallSteps = kSmallPictures - 1, largeSteps = kLargePictures;
    const double smallBase = sum(baseline, 2, kSmallPictures) / (smallSteps * kRounds);
    const double smallStep = sum(step, 2, kSmallPictures) / (smallSteps * kRounds);
    const double largeBase = sum(baseline, kSmallPictures + 1, kPictures) / (largeSteps * kRounds);
    const double largeStep = sum(step, kSmallPictures + 1, kPictures) / (largeSteps * kRounds);
    printFigure("1920x1080: read + decode scaled to the box (baseline)", smallBase, 0);
    printFigure("1920x1080: StepNext with the repaint (target 1.15)", smallStep, smallBase);
    printFigure("6000x4000: read + decode scaled to the box (baseline)", largeBase, 0);
    printFigure("6000x4000: StepNext with the repaint (target 1.15)", largeStep, largeBase);
    printFigure("all steps (target 1.15)", sum(step, 2, kPictures) / ((kPictures - 1) * kRounds),
                sum(baseline, 2, kPictures) / ((kPictures - 1) * kRounds));

    harness.library.CurrentPage = 1;
    const double page = meanMicroseconds(33, [&] {
        ui.按钮3->click();
        ui.超级列表框1->viewport()->repaint();
    });
    printFigure("ShowPage of 30 rows through \"下一页\", with the repaint", page, smallBase);
    return 0;
}
