#include "app/controls/CaptionLabel.h"

#include <QPainter>
#include <QStyle>

namespace {
// The white ring reaches this many pixels beyond each stroke of the text.
constexpr int kRingWidth = 1;
} // namespace

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void CaptionLabel::paintEvent(QPaintEvent*) {
    if (text().isEmpty())
        return;
    const QRect area = contentsRect().adjusted(1, 0, -1, 0);
    const QFontMetrics metrics = fontMetrics();
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, area.width());
    const QRect line = QStyle::alignedRect(layoutDirection(), alignment(),
                                           QSize(metrics.horizontalAdvance(shown), metrics.height()), area);
    const QPoint baseline(line.left(), line.top() + metrics.ascent());
    QPainter painter(this);
    // The ring is the text itself in white, moved a pixel each way: drawn from the same glyphs as
    // the text (a stroked outline would have the font's outlines loaded and stroked first, which
    // took most of the window's first paint).
    painter.setPen(Qt::white);
    for (int dy = -kRingWidth; dy <= kRingWidth; ++dy)
        for (int dx = -kRingWidth; dx <= kRingWidth; ++dx)
            if (dx != 0 || dy != 0)
                painter.drawText(baseline + QPoint(dx, dy), shown);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(baseline, shown);
}
