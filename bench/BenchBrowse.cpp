// Stepping and paging over 999 records whose pictures are 1920 x 1080 JPEGs (one 6000 x 4000),
// against the cost of decoding the same picture with libjpeg at full size in the same run.
#include "BenchLibrary.h"
#include "FileOps.h"
#include "PictureCodecs.h"
#include "PictureDecoder.h"
#include "WindowHarness.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int kLargeRecord = 500;

QByteArray photoLikeJpeg(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(30, 90, 160));
    gradient.setColorAt(1, QColor(220, 160, 60));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 400; ++i) {
        painter.setPen(QColor::fromHsv((i * 47) % 360, 180, 200));
        painter.drawEllipse(QPoint((i * 7919) % size.width(), (i * 104729) % size.height()), 20 + i % 90,
                            15 + i % 60);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("preparing a library of 999 pictures...\n");
    const QByteArray photo = photoLikeJpeg(QSize(1920, 1080));
    const QByteArray large = photoLikeJpeg(QSize(6000, 4000));
    BenchLibrary library;
    const bool made = library.create([](int n) {
        return BenchLibrary::Record{QString::number(n) + ".jpg", "1", QStringLiteral("第%1张").arg(n), false};
    });
    if (!made)
        return 1;
    for (int n = 1; n <= 999; ++n) {
        QFile file(library.dataPath() + QString::number(n) + ".jpg");
        if (!file.open(QIODevice::WriteOnly) || file.write(n == kLargeRecord ? large : photo) < 0)
            return 1;
    }

    WindowHarness harness(library.path());
    MainWindowControls& ui = harness.ui();
    const QSize box = ui.图片框1->pictureArea();
    std::printf("picture box %dx%d\n\n", box.width(), box.height());

    const double fullDecode = meanMicroseconds(20, [&] { PictureCodecs::decodeJpeg(photo, QSize()); });
    const double scaledDecode = meanMicroseconds(20, [&] { PictureDecoder::decode(photo, box); });
    printFigure("1920x1080: libjpeg decode at full size (baseline)", fullDecode, 0);
    printFigure("1920x1080: decode scaled to the box", scaledDecode, fullDecode);

    int record = 1;
    const double step = meanMicroseconds(300, [&] {
        ui.按钮16->click();
        ++record;
    });
    if (ui.透明标签1->text() != QString::number(record))
        return 1;
    printFigure("StepNext (page fill, preview, nested ShowRow)", step, fullDecode);
    std::printf("%-58s %10.2f x scaled decode (target 1.3)\n", "", step / scaledDecode);

    harness.library.CurrentPage = 1;
    const double page = meanMicroseconds(33, [&] { ui.按钮3->click(); });
    printFigure("ShowPage of 30 rows, through \"下一页\" (target 1000 us)", page, fullDecode);

    const double largeFull = meanMicroseconds(3, [&] { PictureCodecs::decodeJpeg(large, QSize()); });
    const double largeScaled = meanMicroseconds(3, [&] { PictureDecoder::decode(large, box); });
    printFigure("\n6000x4000: libjpeg decode at full size (baseline)", largeFull, 0);
    printFigure("6000x4000: decode scaled to the box", largeScaled, largeFull);
    const double largeStep = meanMicroseconds(1, [&] {
        ui.编辑框8->writeText(QString::number(kLargeRecord - 1));
        ui.按钮20->click();
    });
    Q_UNUSED(largeStep);
    const double stepToLarge = meanMicroseconds(1, [&] { ui.按钮16->click(); });
    printFigure("StepNext onto the 6000x4000 picture", stepToLarge, largeFull);
    std::printf("%-58s %10.2f x scaled decode (target 1.3)\n", "", stepToLarge / largeScaled);
    return 0;
}
