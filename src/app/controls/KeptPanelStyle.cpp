/*
 * Draws an edit box's panel through a kept pixmap and passes all other elements straight to the
 * base style; each panel's option is compared with the last one to decide whether the pixmap still
 * serves.
 */
#include "app/controls/KeptPanelStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>

namespace {

// Whether two panels drawn from these options look the same.
bool drawnAlike(const QStyleOptionFrame& a, const QStyleOptionFrame& b) {
    // Only the size of the rectangle counts, so a panel that merely moved reuses the drawing.
    return a.rect.size() == b.rect.size() && a.state == b.state && a.direction == b.direction &&
           a.palette == b.palette && a.lineWidth == b.lineWidth && a.midLineWidth == b.midLineWidth &&
           a.features == b.features && a.frameShape == b.frameShape;
}

} // namespace

// A new instance, because a proxy style takes ownership of its base and must not own the
// application's.
KeptPanelStyle::KeptPanelStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

void KeptPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_PanelLineEdit || !panel) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Compared before m_drawn is overwritten, or every panel would match itself.
    const bool alike = drawnAlike(*panel, m_drawn);
    m_drawn = *panel;
    // The pixmap begins at (0, 0): a 200×24 panel at (10, 4) is drawn there at the origin, then
    // placed at (10, 4).
    QStyleOptionFrame atOrigin = *panel;
    atOrigin.rect.moveTopLeft({0, 0});
    painter->drawPixmap(panel->rect.topLeft(),
                        m_drawing.drawing(panel->rect.size(), painter->device()->devicePixelRatioF(), alike,
                                          [&](QPainter& drawing) {
                                              QProxyStyle::drawPrimitive(element, &atOrigin, &drawing,
                                                                         widget);
                                          }));
}
