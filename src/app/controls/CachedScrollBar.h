#pragma once

#include "app/controls/KeptDrawing.h"

#include <QScrollBar>
#include <QStyleOptionSlider>

// A scroll bar that keeps its last drawing and shows it again while nothing it draws has changed.
// The style draws a scroll bar from gradients, rounded ends and arrows, a quarter of a
// millisecond: more than the rest of a small window such as the quick picker, which is drawn
// anew each time it is shown. While the pointer is over it or a button is held, it is drawn as
// the style draws it (its hovered and pressed parts are its own to know).
class CachedScrollBar : public QScrollBar {
    Q_OBJECT
  public:
    using QScrollBar::QScrollBar;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    KeptDrawing m_drawing;
    QStyleOptionSlider m_drawn; // what m_drawing shows
};
