#include "app/controls/GroupBox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

void GroupBox::setCaptionColour(const QColor& colour) {
    m_captionColour = colour;
    update();
}

QRect GroupBox::captionRect() const {
    if (title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect styled =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    return QRect(styled.x(), 0, styled.width(), fontMetrics().height());
}

QRect GroupBox::frameRect() const {
    // Under a caption the frame starts a little below its line; without one, near the top.
    const int top = title().isEmpty() ? 4 : fontMetrics().height() + 6;
    return rect().adjusted(1, top, -1, -1);
}

void GroupBox::paintEvent(QPaintEvent*) {
    // The frame is drawn here rather than by the style, which draws it from an image that
    // costs the window's first paint a search through Qt's image plugins.
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Window);
    const QRect frame = frameRect();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(window.darker(103));
    painter.setBrush(window.darker(101));
    painter.drawRoundedRect(QRectF(frame).adjusted(1.5, 1.5, -1.5, -1.5), 1, 1);
    painter.setPen(window.darker(111));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect caption = captionRect();
    if (caption.isEmpty())
        return;
    painter.setPen(m_captionColour.isValid() ? m_captionColour : palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}
