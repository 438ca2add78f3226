#pragma once

#include "app/controls/KeptDrawing.h"

#include <QProxyStyle>
#include <QStyleOptionFrame>

// The application's style, keeping the last drawing of an edit box's panel (its frame and
// background) and showing it again while the panel would be drawn the same: the style draws it
// from rounded, shaded outlines, a third of a small edit box's drawing, which a window drawn anew
// each time it is shown (the quick picker's search box) pays every time. For one edit box.
class KeptPanelStyle : public QProxyStyle {
    Q_OBJECT
  public:
    KeptPanelStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

  private:
    mutable KeptDrawing m_drawing;
    mutable QStyleOptionFrame m_drawn; // what m_drawing shows
};
