#include "app/controls/CaptionLabel.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {
// The width of the white ring: one pixel beyond each stroke of the text.
constexpr qreal kRingPen = 3.0;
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
    const QPointF baseline(line.left(), line.top() + metrics.ascent());
    QPainterPath path;
    path.addText(baseline, font(), shown);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(Qt::white, kRingPen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The text itself as text is drawn, hinted, over its ring.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(baseline, shown);
}
