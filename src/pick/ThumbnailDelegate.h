#pragma once

#include "app/controls/KeptDrawing.h"

#include <QFont>
#include <QStyledItemDelegate>

#include <array>

// Draws a cell of the quick picker's grid: the thumbnail centred and upright, the current cell
// framed in the highlight colour, and the digits 1 to 9 that pick the first nine cells.
class ThumbnailDelegate : public QStyledItemDelegate {
  public:
    ThumbnailDelegate(int side, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Space around a thumbnail, for the frame of the current cell.
    static constexpr int kMargin = 6;

  private:
    // The badge of digit `digit` (1 to 9) in `font`, drawn once for the screen's scale: a rounded
    // box and its digit cost half of the grid's drawing, which every keystroke repaints.
    const QPixmap& badge(int digit, const QFont& font, qreal scale) const;

    int m_side; // of a thumbnail, in device-independent pixels
    mutable std::array<KeptDrawing, 9> m_badges;
    mutable QFont m_badgeFont;
};
