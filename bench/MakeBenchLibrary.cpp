// Writes the library of the start-up benchmark into FOLDER: 999 records, each with a picture file
// of its own (record 1's is the default picture 001.jpg, 1920 x 1080, or 6000 x 4000 with
// --large-first), 999 files in all.
#include "BenchLibrary.h"
#include "PictureEncoding.h"
#include "LibraryTool.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

QByteArray picture(QSize size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 160, 200));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(seed));
    painter.end();
    // Noise makes a large picture as slow to decode as a photograph.
    addCameraNoise(image, seed, 16);
    return qtEncoded(image, "JPG", 85);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool largeFirst = argc == 3 && qstrcmp(argv[2], "--large-first") == 0;
    if (argc != 2 && !largeFirst) {
        std::fprintf(stderr, "usage: bench_library_999 FOLDER [--large-first]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QSize firstSize = largeFirst ? QSize(6000, 4000) : QSize(1920, 1080);
    QTextStream out(stdout), err(stderr);
    if (LibraryTool::init(folder, out, err) != 0)
        return 1;
    PictureStore store;
    if (!store.open(folder + "/data.edb", storePassword()))
        return 1;
    for (int n = 1; n <= 999; ++n) {
        const QString name = n == 1 ? QStringLiteral("001.jpg") : QString::number(n) + ".jpg";
        QFile file(folder + "/data/" + name);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(picture(n == 1 ? firstSize : QSize(320, 240), n)) < 0 ||
            !store.appendRecord({QString::number(n), name, "1", QStringLiteral("第%1张图片").arg(n), false}))
            return 1;
    }
    return 0;
}
