#include "app/controls/CachedScrollBar.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyle>

namespace {

// Whether two scroll bars drawn from these options look the same.
bool drawnAlike(const QStyleOptionSlider& a, const QStyleOptionSlider& b) {
    return a.rect == b.rect && a.state == b.state && a.direction == b.direction && a.palette == b.palette &&
           a.orientation == b.orientation && a.minimum == b.minimum && a.maximum == b.maximum &&
           a.sliderPosition == b.sliderPosition && a.sliderValue == b.sliderValue &&
           a.singleStep == b.singleStep && a.pageStep == b.pageStep && a.upsideDown == b.upsideDown &&
           a.subControls == b.subControls && a.activeSubControls == b.activeSubControls;
}

} // namespace

void CachedScrollBar::paintEvent(QPaintEvent* event) {
    if (underMouse() || isSliderDown() || QGuiApplication::mouseButtons() != Qt::NoButton) {
        m_drawing.forget();
        QScrollBar::paintEvent(event);
        return;
    }
    // As the scroll bar draws itself with no part of it hovered or pressed.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const bool alike = drawnAlike(option, m_drawn);
    m_drawn = option;
    QPainter(this).drawPixmap(0, 0,
                              m_drawing.drawing(size(), devicePixelRatioF(), alike, [&](QPainter& painter) {
                                  style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
                              }));
}
