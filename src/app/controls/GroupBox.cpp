#include "GroupBox.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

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

void GroupBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.subControls &= ~QStyle::SC_GroupBoxLabel;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    const QRect caption = captionRect();
    if (caption.isEmpty())
        return;
    // The caption interrupts a frame line that runs through it.
    painter.fillRect(caption, palette().window());
    painter.setPen(m_captionColour.isValid() ? m_captionColour : palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}
