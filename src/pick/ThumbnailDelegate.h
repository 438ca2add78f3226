#pragma once

#include <QStyledItemDelegate>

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
    int m_side; // of a thumbnail, in device-independent pixels
};
