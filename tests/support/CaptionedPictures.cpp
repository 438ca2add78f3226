/*
 * Draws test pictures with Qt's painter and scores text read back from them. A captioned picture
 * starts as a ground (a painted photo, a plain tint or a gradient, varied by the seed), then gets
 * its wrapped caption as one glyph path across the lower part. The scoring stands apart and
 * compares two strings.
 */
#include "CaptionedPictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTextLayout>

#include <algorithm>

namespace CaptionedPictures {

namespace {

// The caption's lines, each at most `width` wide.
QStringList linesOf(const QString& text, const QFont& font, int width) {
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    // A line must get its width before its text range is read, as setLineWidth decides where it
    // breaks. Trimming drops the space left at a break, which would push a centred line aside.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

double characterAccuracy(const QString& expected, const QString& read) {
    QString a = expected, b = read;
    a.remove(QLatin1Char(' '));
    b.remove(QLatin1Char(' '));
    if (a.isEmpty())
        return b.isEmpty() ? 1 : 0;
    // One row of the edit-distance table, reused for each expected character: row[j] is the cost
    // of turning the part so far into the first j characters read. "abcd" read as "abxd" costs 1
    // and scores 1 - 1/4 = 0.75.
    QList<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value for j - 1, which the loop overwrites before a
        // substitution needs it.
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    // Extra characters can cost more than the expected length: "a" read as "xyz" costs 3 and would
    // score -2 without the floor.
    return std::max(0.0, 1.0 - double(row[b.size()]) / a.size());
}

QImage photo(QSize size, int seed) {
    QRandomGenerator random(quint32(seed) * 7919 + 1);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    auto between = [&random](double low, double high) { return low + random.bounded(high - low); };
    auto colour = [&random] {
        return QColor::fromHsv(random.bounded(360), random.bounded(40, 200), random.bounded(40, 240));
    };
    QLinearGradient light(0, 0, size.width() * between(0.3, 1.0), size.height());
    light.setColorAt(0, colour());
    light.setColorAt(1, colour());
    painter.fillRect(image.rect(), light);
    // Things in the scene: blurred blobs, hard-edged boxes and thin branches.
    for (int i = 0; i < 40; ++i) {
        QColor c = colour();
        c.setAlpha(random.bounded(60, 220));
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        const QPointF centre(random.bounded(size.width()), random.bounded(size.height()));
        const double rx = between(10.0, size.width() / 5.0);
        const double ry = between(10.0, size.height() / 5.0);
        if (i % 3 == 0)
            painter.drawRect(QRectF(centre, QSizeF(rx, ry)));
        else
            painter.drawEllipse(centre, rx, ry);
    }
    for (int i = 0; i < 60; ++i) {
        painter.setPen(QPen(colour(), between(1.0, 5.0)));
        QPointF from(random.bounded(size.width()), random.bounded(size.height()));
        painter.drawLine(from, from + QPointF(random.bounded(-150, 150), random.bounded(-150, 150)));
    }
    // The painter must let go of the image before it is replaced and its pixels are written
    // directly.
    painter.end();
    // A camera's softness and grain.
    image = image.scaled(size / 3).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // From -8 to 8, the same for all three channels, to vary brightness. Unbounded, 250 +
            // 8 would wrap to 2 in qRgb.
            const int grain = int(random.bounded(17)) - 8;
            row[x] = qRgb(qBound(0, qRed(row[x]) + grain, 255), qBound(0, qGreen(row[x]) + grain, 255),
                          qBound(0, qBlue(row[x]) + grain, 255));
        }
    }
    return image;
}

QImage captioned(const Caption& caption, QSize size, int seed) {
    QImage image = caption.look == Look::WhiteOutlinedOnPhoto ? photo(size, seed) : QImage(size, QImage::Format_RGB32);
    if (caption.look == Look::DarkOnLight)
        image.fill(QColor::fromHsv(seed * 37 % 360, 12, 245));
    if (caption.look == Look::DarkOnGradient) {
        // Down to a colour as dark as half white under the caption: a ground the engine's one
        // threshold for the whole picture splits through the middle.
        QLinearGradient ground(0, 0, size.width() / 4.0, size.height());
        ground.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 40, 250));
        ground.setColorAt(1, QColor::fromHsv((seed * 37 + 120) % 360, 170, 150));
        QPainter(&image).fillRect(image.rect(), ground);
    }
    QFont font(caption.family);
    font.setPixelSize(caption.pixelSize);
    font.setBold(caption.bold);
    const QFontMetrics metrics(font);
    const QStringList lines = linesOf(caption.text, font, size.width() * 9 / 10);
    QPainterPath path;
    const int lineHeight = metrics.lineSpacing();
    // Leaves a twelfth of the height free below the block. With height 600, two lines of 40 and
    // ascent 30, the first baseline is 600 - 80 + 30 - 50 = 500, the second 540.
    int baseline = size.height() - lineHeight * int(lines.size()) + metrics.ascent() - size.height() / 12;
    for (const QString& line : lines) {
        path.addText((size.width() - metrics.horizontalAdvance(line)) / 2.0, baseline, font, line);
        baseline += lineHeight;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (caption.look == Look::WhiteOutlinedOnPhoto) {
        // The outline first, the white letters over it, as meme makers draw them.
        painter.strokePath(path, QPen(QColor(10, 10, 10), caption.pixelSize / 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The stroke straddles the glyph edges and the fill covers its inner half: at 48 pixels
        // the pen is 8 wide and 4 stay visible outside.
        painter.fillPath(path, Qt::white);
    } else {
        painter.fillPath(path, QColor(25, 25, 30));
    }
    return image;
}

} // namespace CaptionedPictures
