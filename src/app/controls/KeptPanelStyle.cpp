#include "app/controls/KeptPanelStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>

namespace {

// Whether two panels drawn from these options look the same.
bool drawnAlike(const QStyleOptionFrame& a, const QStyleOptionFrame& b) {
    return a.rect.size() == b.rect.size() && a.state == b.state && a.direction == b.direction &&
           a.palette == b.palette && a.lineWidth == b.lineWidth && a.midLineWidth == b.midLineWidth &&
           a.features == b.features && a.frameShape == b.frameShape;
}

} // namespace

KeptPanelStyle::KeptPanelStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

void KeptPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_PanelLineEdit || !panel) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal scale = painter->device()->devicePixelRatioF();
    if (m_drawing.isNull() || m_drawing.devicePixelRatio() != scale || !drawnAlike(*panel, m_drawn)) {
        m_drawing = QPixmap(panel->rect.size() * scale);
        m_drawing.setDevicePixelRatio(scale);
        m_drawing.fill(Qt::transparent);
        QStyleOptionFrame atOrigin = *panel;
        atOrigin.rect.moveTopLeft({0, 0});
        QPainter drawing(&m_drawing);
        QProxyStyle::drawPrimitive(element, &atOrigin, &drawing, widget);
        m_drawn = *panel;
    }
    painter->drawPixmap(panel->rect.topLeft(), m_drawing);
}
