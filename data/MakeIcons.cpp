// Renders the program's SVG icon into the PNG sizes of the hicolor icon theme:
// make-icons ICON.svg FOLDER writes FOLDER/NxN/picture-manager.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Must come before the application object, which loads its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-icons ICON.svg FOLDER\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "make-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage starts with uninitialised pixels, so without this the places the drawing
        // leaves bare would hold garbage.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString folder = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("%1x%1").arg(size));
        // mkpath also succeeds on a folder that exists, so a second run overwrites the icons. A
        // failure at 64 leaves 16 to 48 written.
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/picture-manager.png"))) {
            std::fprintf(stderr, "make-icons: cannot write into %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
