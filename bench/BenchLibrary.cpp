#include "BenchLibrary.h"

#include "LibraryTool.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

bool BenchLibrary::create(const std::function<Record(int)>& recordOf) {
    QString sink;
    QTextStream out(&sink);
    if (!dir.isValid() || LibraryTool::init(dir.path(), out, out) != 0)
        return false;
    PictureStore store;
    if (!store.open(dir.path() + "/data.edb", storePassword()))
        return false;
    for (int n = 1; n <= 999; ++n) {
        const Record r = recordOf(n);
        if (!store.appendRecord({QString::number(n), r.fileName, r.category, r.description, r.favourite}))
            return false;
    }
    return true;
}

double meanMicroseconds(int rounds, const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        work();
    return double(timer.nsecsElapsed()) / 1000.0 / rounds;
}

void printFigure(const char* what, double microseconds, double baseline) {
    if (baseline > 0)
        std::printf("%-58s %10.1f us   %6.2f x baseline\n", what, microseconds, microseconds / baseline);
    else
        std::printf("%-58s %10.1f us\n", what, microseconds);
    std::fflush(stdout);
}

void addCameraNoise(QImage& image, int seed, int amplitude) {
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // xorshift32
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            const int noise = int(state % quint32(2 * amplitude)) - amplitude;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + noise, 0, 255), std::clamp(qGreen(p) + noise, 0, 255),
                           std::clamp(qBlue(p) + noise, 0, 255));
        }
    }
}
