// Stepping through distinct pictures, 1920 x 1080 and 6000 x 4000 JPEGs, 4000 x 2667 PNGs and
// 4000 x 3000 (12 MP) HEICs and AVIFs, in
// the shown window: a step with everything the user waits for (list, labels, read, decode, the box
// painted) against the work a step would have to do without reading ahead for the same file,
// reading it and decoding it scaled to the box. Steps come in a burst (key repeat: reading ahead
// cannot keep up) and paced (the user looks for a second and a half between steps). The PNG step is also
// set against GNOME's loader (eog's) for the same files, the HEIC and AVIF steps against libheif's
// own decode of the same files. Paging is measured against the baseline.
#include "BenchLibrary.h"
#include "GdkPixbufLoad.h"
#include "HeifBareDecode.h"
#include "PictureEncoding.h"
#include "WindowHarness.h"
#include "library/files/FileOps.h"
#include "library/pictures/PictureDecoder.h"
#include "library/pictures/PictureMemory.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <algorithm>

#include <cstdio>

namespace {

constexpr int kSmallPictures = 36; // records 1..36: 1920 x 1080 JPEG
constexpr int kLargePictures = 6;  // records 37..42: 6000 x 4000 JPEG
constexpr int kPngPictures = 4;    // records 43..46: 4000 x 2667 PNG
constexpr int kHeifPictures = 4;   // records 47..50: 4000 x 3000 HEIC (47, 48) and AVIF (49, 50)
constexpr int kFirstLarge = kSmallPictures + 1, kFirstPng = kSmallPictures + kLargePictures + 1;
constexpr int kFirstHeic = kFirstPng + kPngPictures, kFirstAvif = kFirstHeic + 2;
constexpr int kPictures = kSmallPictures + kLargePictures + kPngPictures + kHeifPictures;
constexpr int kRounds = 5;
constexpr int kPacedRounds = 3;
constexpr int kLookingMs = 1500;

const char* formatOf(int record) {
    return record >= kFirstAvif   ? "AVIF"
           : record >= kFirstHeic ? "HEIC"
           : record >= kFirstPng  ? "PNG"
                                  : "JPG";
}

QString fileNameOf(int record) {
    return QString::number(record) + u'.' + QString::fromLatin1(formatOf(record)).toLower();
}

QSize sizeOf(int record) {
    return record >= kFirstHeic   ? QSize(4000, 3000)
           : record >= kFirstPng  ? QSize(4000, 2667)
           : record < kFirstLarge ? QSize(1920, 1080)
                                  : QSize(6000, 4000);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PictureMemory::returnLargeBuffersToTheSystem(); // as the program's main does
    QApplication app(argc, argv);
    std::printf("preparing a library of 999 records, %d distinct pictures...\n", kPictures);
    BenchLibrary library;
    const bool made = library.create([](int n) {
        return BenchLibrary::Record{fileNameOf(n), "1", QStringLiteral("第%1张").arg(n), false};
    });
    if (!made)
        return 1;
    const QStringList files = library.writePictures(kPictures, fileNameOf, [](int n) { return photoLike(sizeOf(n), n, formatOf(n)); });
    if (files.isEmpty())
        return 1;

    WindowHarness harness(library.path(), true);
    MainWindowControls& ui = harness.ui();
    waitUntilExposed(*harness.window);
    // Every step has to end with the picture box painted with its picture, or the figure would
    // leave out the decode.
    PictureShownCounter boxPaints(ui.pictureBox);
    const QSize box = ui.pictureBox->pictureArea();
    std::printf("picture box %dx%d, %d rounds over records 1..%d after one round of warm-up\n\n", box.width(),
                box.height(), kRounds, kPictures);

    // What a step onto record n cannot do without: read its file, decode it scaled to the box.
    QList<double> baseline(kPictures + 1), step(kPictures + 1);
    const auto decodeOf = [&](int n) {
        return meanMicroseconds(1,
                                [&] { PictureDecoder::decode(FileOps::readWholeFile(files[n - 1]), box); });
    };
    // A step onto the next record, with the repaint.
    const auto stepNext = [&] {
        return meanMicroseconds(1, [&] { boxPaints.showAfter([&] { ui.nextPictureButton->click(); }); });
    };
    const auto jumpTo = [&](int n) {
        ui.recordNumberBox->writeText(QString::number(n));
        boxPaints.showAfter([&] { ui.jumpToRecordButton->click(); });
    };
    const auto backToFirst = [&] { jumpTo(1); };
    // Round 0 warms the caches up. The steps follow one another at once, as under key repeat.
    for (int round = 0; round <= kRounds; ++round) {
        for (int n = 2; n <= kPictures; ++n) {
            const double b = decodeOf(n);
            if (round > 0)
                baseline[n] += b;
        }
        backToFirst();
        for (int n = 2; n <= kPictures; ++n) {
            const double s = stepNext();
            if (round > 0)
                step[n] += s;
        }
    }
    if (ui.previewSerialLabel->text() != QString::number(kPictures) ||
        boxPaints.shown < (kRounds + 1) * kPictures) {
        std::fprintf(stderr, "the steps did not end where expected or the box was not painted after each\n");
        return 1;
    }
    const auto sum = [](const QList<double>& values, int from, int to) {
        double total = 0;
        for (int n = from; n <= to; ++n)
            total += values[n];
        return total;
    };
    const auto mean = [&](const QList<double>& values, int from, int to, int rounds) {
        return sum(values, from, to) / ((to - from + 1) * rounds);
    };
    const double smallBase = mean(baseline, 2, kSmallPictures, kRounds);
    const double largeBase = mean(baseline, kFirstLarge, kFirstPng - 1, kRounds);
    const double pngBase = mean(baseline, kFirstPng, kFirstHeic - 1, kRounds);
    std::printf("A burst of steps (key repeat):\n");
    printFigure("1920x1080 JPEG: read + decode scaled to the box (baseline)", smallBase, 0);
    printFigure("1920x1080 JPEG: StepNext with the repaint (target 1.1)",
                mean(step, 2, kSmallPictures, kRounds), smallBase);
    printFigure("6000x4000 JPEG: read + decode scaled to the box (baseline)", largeBase, 0);
    printFigure("6000x4000 JPEG: StepNext with the repaint (target 1.1)",
                mean(step, kFirstLarge, kFirstPng - 1, kRounds), largeBase);
    printFigure("4000x2667 PNG: read + decode scaled to the box (baseline)", pngBase, 0);
    printFigure("4000x2667 PNG: StepNext with the repaint (target 1.1)",
                mean(step, kFirstPng, kFirstHeic - 1, kRounds), pngBase);
    printFigure("all steps (target 1.1)", mean(step, 2, kPictures, kRounds),
                mean(baseline, 2, kPictures, kRounds));
    const auto [residentAfterBurst, peakAfterBurst] = residentMegabytes();
    std::printf("resident memory after %d steps: %ld MB (peak %ld MB; target 100 MB)\n\n",
                (kPictures - 1) * (kRounds + 1), residentAfterBurst, peakAfterBurst);

    // Paced: the user looks at each picture for a second and a half, while the next is read ahead.
    QList<double> pacedBase(kPictures + 1), paced(kPictures + 1);
    for (int round = 0; round < kPacedRounds; ++round) {
        jumpTo(kFirstLarge - 1);
        for (int n = kFirstLarge; n <= kPictures; ++n) {
            QEventLoop looking;
            QTimer::singleShot(kLookingMs, &looking, &QEventLoop::quit);
            looking.exec();
            pacedBase[n] += decodeOf(n);
            paced[n] += stepNext();
        }
    }
    std::printf("Paced steps, a look of %d ms at each picture:\n", kLookingMs);
    const double pacedLargeBase = mean(pacedBase, kFirstLarge, kFirstPng - 1, kPacedRounds);
    const double pacedPngBase = mean(pacedBase, kFirstPng, kFirstHeic - 1, kPacedRounds);
    printFigure("6000x4000 JPEG: read + decode scaled to the box (baseline)", pacedLargeBase, 0);
    printFigure("6000x4000 JPEG: StepNext with the repaint (target 0.1)",
                mean(paced, kFirstLarge, kFirstPng - 1, kPacedRounds), pacedLargeBase);
    printFigure("4000x2667 PNG: read + decode scaled to the box (baseline)", pacedPngBase, 0);
    printFigure("4000x2667 PNG: StepNext with the repaint (target 0.3)",
                mean(paced, kFirstPng, kFirstHeic - 1, kPacedRounds), pacedPngBase);
    const auto [residentAfterPaced, peakAfterPaced] = residentMegabytes();
    std::printf("resident memory after the paced steps: %ld MB (peak %ld MB; target 100 MB)\n\n",
                residentAfterPaced, peakAfterPaced);

    // GNOME's loader for the same PNG files, at the box's size.
    double gdk = 0;
    for (int round = 0; round <= kRounds; ++round)
        for (int n = kFirstPng; n < kFirstHeic; ++n) {
            const QByteArray path = QFile::encodeName(files[n - 1]);
            const double t = meanMicroseconds(1, [&] {
                if (!loadWithGdkPixbuf(path.constData(), box.width(), box.height()))
                    std::fprintf(stderr, "gdk-pixbuf could not load %s\n", path.constData());
            });
            if (round > 0)
                gdk += t;
        }
    gdk /= kPngPictures * kRounds;
    std::printf("4000x2667 PNG against GNOME's loader:\n");
    printFigure("gdk-pixbuf, loaded at the box's size (baseline)", gdk, 0);
    printFigure("read + decode scaled to the box", pngBase, gdk);
    printFigure("StepNext in a burst, with the repaint (target 1.0)",
                mean(step, kFirstPng, kFirstHeic - 1, kRounds), gdk);
    printFigure("StepNext paced, with the repaint", mean(paced, kFirstPng, kFirstHeic - 1, kPacedRounds),
                gdk);
    std::printf("\n");

    // libheif's own decode of the same HEIC and AVIF files, read from the disk as a step reads them.
    QList<double> bare(kPictures + 1);
    for (int round = 0; round <= kRounds; ++round)
        for (int n = kFirstHeic; n <= kPictures; ++n) {
            const double t = meanMicroseconds(1, [&] {
                if (!decodeWithLibheif(FileOps::readWholeFile(files[n - 1])))
                    std::fprintf(stderr, "libheif could not decode %s\n", qPrintable(files[n - 1]));
            });
            if (round > 0)
                bare[n] += t;
        }
    for (const auto& [name, first] : {std::pair{"12 MP HEIC", kFirstHeic}, {"12 MP AVIF", kFirstAvif}}) {
        const double baseOfType = mean(bare, first, first + 1, kRounds);
        std::printf("%s against libheif's own decode of the same files:\n", name);
        printFigure("libheif: read + decode to RGB at full size (baseline)", baseOfType, 0);
        printFigure("read + decode scaled to the box, upright, in sRGB",
                    mean(baseline, first, first + 1, kRounds), baseOfType);
        printFigure("StepNext in a burst, with the repaint", mean(step, first, first + 1, kRounds),
                    baseOfType);
        printFigure("StepNext paced, with the repaint (target 0.2)", mean(paced, first, first + 1, kPacedRounds),
                    baseOfType);
    }
    std::printf("\n");

    harness.library.browsing.showPage(1);
    const double page = meanMicroseconds(33, [&] {
        ui.nextPageButton->click();
        ui.recordList->viewport()->repaint();
    });
    printFigure("ShowPage of 30 rows through \"下一页\", with the repaint", page, smallBase);
    return 0;
}
