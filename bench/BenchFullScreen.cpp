// Stepping over the whole screen (1920 x 1080), key press to the picture drawn: a burst of 20 steps
// through distinct 6000 x 4000 JPEGs against twenty decodes of the same files at the shown size;
// paced steps (a look of a second and a half at each picture) through 6000 x 4000 JPEGs against the
// same decode, and through 12 MP HEICs against libheif's own decode of the same files; and the
// memory after 100 steps.
#include "BenchLibrary.h"
#include "HeifBareDecode.h"
#include "WindowHarness.h"
#include "app/controls/PictureBox.h"
#include "browse/FullScreenView.h"
#include "library/files/FileOps.h"
#include "library/pictures/PictureDecoder.h"
#include "library/pictures/PictureMemory.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kBurstSteps = 20;
constexpr int kLargePictures = kBurstSteps + 1; // records 1..21: 6000 x 4000 JPEG
constexpr int kFirstHeic = kLargePictures + 1;  // records 22..24: 4000 x 3000 HEIC
constexpr int kPictures = kFirstHeic + 2;
constexpr int kRounds = 3;
constexpr int kLookingMs = 1500;
constexpr int kMemorySteps = 100;

QString fileNameOf(int record) {
    return QString::number(record) + (record >= kFirstHeic ? QStringLiteral(".heic") : QStringLiteral(".jpg"));
}

// The offscreen platform's screen, as large as a common monitor's.
bool useScreenOf1080p(QTemporaryFile& configuration) {
    if (!configuration.open() ||
        configuration.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                               "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})") < 0)
        return false;
    configuration.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configuration.fileName()));
    return true;
}

// Runs the event loop for `milliseconds`: the user looks at the picture.
void look(int milliseconds) {
    QEventLoop looking;
    QTimer::singleShot(milliseconds, &looking, &QEventLoop::quit);
    looking.exec();
}

// The peak of resident memory starts again from what is resident now.
void resetMemoryPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryFile screens;
    if (!useScreenOf1080p(screens))
        return 1;
    PictureMemory::returnLargeBuffersToTheSystem(); // as the program's main does
    QApplication app(argc, argv);
    std::printf("preparing a library of 999 records, %d distinct pictures...\n", kPictures);
    std::fflush(stdout);
    BenchLibrary library;
    if (!library.create([](int n) {
            return BenchLibrary::Record{fileNameOf(n), "1", QStringLiteral("第%1张").arg(n), false};
        }))
        return 1;
    const QStringList files = library.writePictures(kPictures, fileNameOf, [](int n) {
        return n >= kFirstHeic ? photoLike(QSize(4000, 3000), n, "HEIC") : photoLike(QSize(6000, 4000), n, "JPG");
    });
    if (files.isEmpty())
        return 1;

    WindowHarness harness(library.path(), true);
    MainWindowControls& ui = harness.ui();
    waitUntilExposed(*harness.window);
    FullScreenView* view = harness.window->fullScreenView();
    auto* box = view->findChild<PictureBox*>(QStringLiteral("FullScreenPicture"));
    PictureShownCounter shown(box);
    shown.showAfter([&] { view->open(); });
    const QSize area = box->pictureArea();
    std::printf("full-screen picture %dx%d\n\n", area.width(), area.height());

    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    const auto stepNext = [&] {
        return meanMicroseconds(1, [&] {
            shown.showAfter([&] { press(Qt::Key_Right); });
        });
    };
    const auto jumpTo = [&](int n) {
        if (ui.previewSerialLabel->text() == QString::number(n))
            return;
        ui.recordNumberBox->writeText(QString::number(n));
        shown.showAfter([&] { ui.jumpToRecordButton->click(); });
    };
    const auto decodeOf = [&](int n) {
        return meanMicroseconds(1, [&] { PictureDecoder::decode(FileOps::readWholeFile(files[n - 1]), area); });
    };
    const auto endsOn = [&](int n) {
        if (ui.previewSerialLabel->text() == QString::number(n))
            return true;
        std::fprintf(stderr, "the steps did not end on record %d\n", n);
        return false;
    };

    // Round 0 warms the caches up.
    double burstBase = 0, burst = 0;
    for (int round = 0; round <= kRounds; ++round) {
        double base = 0, steps = 0;
        for (int n = 2; n <= kLargePictures; ++n)
            base += decodeOf(n);
        jumpTo(1);
        look(kLookingMs);
        for (int n = 2; n <= kLargePictures; ++n)
            steps += stepNext();
        if (!endsOn(kLargePictures))
            return 1;
        if (round > 0)
            burstBase += base, burst += steps;
    }
    std::printf("A burst of %d steps over the whole screen (key repeat), 6000x4000 JPEGs:\n", kBurstSteps);
    printFigure("read + decode at the shown size, each (baseline)", burstBase / (kRounds * kBurstSteps), 0);
    printFigure("step with the repaint, each (target 1.1)", burst / (kRounds * kBurstSteps),
                burstBase / (kRounds * kBurstSteps));
    std::printf("\n");

    // Paced: the user looks at each picture while the next is read ahead.
    double pacedJpeg = 0, pacedHeic = 0, heicBase = 0;
    for (int round = 0; round < kRounds; ++round) {
        jumpTo(kLargePictures - 5);
        for (int n = kLargePictures - 4; n <= kPictures; ++n) {
            look(kLookingMs);
            (n >= kFirstHeic ? pacedHeic : pacedJpeg) += stepNext();
        }
        if (!endsOn(kPictures))
            return 1;
        for (int n = kFirstHeic; n <= kPictures; ++n)
            heicBase += meanMicroseconds(1, [&] {
                if (!decodeWithLibheif(FileOps::readWholeFile(files[n - 1])))
                    std::fprintf(stderr, "libheif could not decode %s\n", qPrintable(files[n - 1]));
            });
    }
    const int heics = kPictures - kFirstHeic + 1;
    std::printf("Paced steps over the whole screen, a look of %d ms at each picture:\n", kLookingMs);
    printFigure("6000x4000 JPEG: read + decode at the shown size (baseline)", burstBase / (kRounds * kBurstSteps),
                0);
    printFigure("6000x4000 JPEG: step with the repaint (target 0.15)", pacedJpeg / (kRounds * 4),
                burstBase / (kRounds * kBurstSteps));
    printFigure("12 MP HEIC: libheif's own decode at full size (baseline)", heicBase / (kRounds * heics), 0);
    printFigure("12 MP HEIC: step with the repaint (target 0.2)", pacedHeic / (kRounds * heics),
                heicBase / (kRounds * heics));
    std::printf("\n");

    // Memory: 100 steps to and fro over the 24-megapixel pictures.
    jumpTo(1);
    resetMemoryPeak();
    for (int step = 0; step < kMemorySteps; ++step) {
        const bool forward = step / kBurstSteps % 2 == 0;
        shown.showAfter([&] { press(forward ? Qt::Key_Right : Qt::Key_Left); });
    }
    const auto [resident, peak] = residentMegabytes();
    std::printf("resident memory after %d steps over the whole screen at 24 MP: %ld MB (peak %ld MB; target 110 MB)\n",
                kMemorySteps, resident, peak);
    return 0;
}
