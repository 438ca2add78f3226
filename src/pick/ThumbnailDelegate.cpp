/*
 * Paints one cell of the picker's grid from what the model gives for its row: the picture or a
 * text in its place, then the frame of a selected cell, then the digit badge on top. Badges are
 * kept between paints in mutable members, since painting is const, and dropped when the font
 * changes.
 */
#include "pick/ThumbnailDelegate.h"

#include "pick/PickerModel.h"

#include <QImage>
#include <QPainter>

ThumbnailDelegate::ThumbnailDelegate(int side, QObject* parent) : QStyledItemDelegate(parent), m_side(side) {}

QSize ThumbnailDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Must equal the cell size QuickPicker gives the grid: side 104 makes 104 + 2 * 6 = 116.
    return {m_side + 2 * kMargin, m_side + 2 * kMargin};
}

void ThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    const QRect cell = option.rect;
    const QRect box(cell.center() - QPoint(m_side / 2, m_side / 2), QSize(m_side, m_side));
    const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
    if (!thumbnail.isNull()) {
        // Made for the screen's device pixels: drawn at its size in device-independent pixels.
        const qreal scale = painter->device()->devicePixelRatioF();
        // At scale 1.5, a thumbnail of 156 x 78 device pixels is drawn 104 x 52, centred in the
        // box.
        const QSize shown = (QSizeF(thumbnail.size()) / scale).toSize();
        const QRect target(box.center() - QPoint(shown.width() / 2, shown.height() / 2), shown);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, thumbnail);
    } else {
        painter->fillRect(box, option.palette.alternateBase());
        painter->setPen(option.palette.placeholderText().color());
        // A null image has two causes, so the second role chooses the text.
        const bool unreadable = index.data(PickerModel::kUnreadableRole).toBool();
        painter->drawText(box, Qt::AlignCenter | Qt::TextWordWrap,
                          unreadable ? QStringLiteral("图片无法读取") : QStringLiteral("正在生成缩略图…"));
    }
    if (option.state.testFlag(QStyle::State_Selected)) {
        QPen frame(option.palette.highlight().color(), 3);
        painter->setPen(frame);
        // Two pixels in, the 3-wide pen stays within the margin of 6, clear of the picture.
        painter->drawRect(cell.adjusted(2, 2, -2, -2));
    }
    // Rows 0 to 8 carry digits 1 to 9; a later row would index past the nine kept badges.
    if (index.row() < 9)
        painter->drawPixmap(cell.topLeft() + QPoint(kMargin, kMargin),
                            badge(index.row() + 1, option.font, painter->device()->devicePixelRatioF()));
    painter->restore();
}

const QPixmap& ThumbnailDelegate::badge(int digit, const QFont& font, qreal scale) const {
    // All nine go at once, as one font is remembered for them all.
    if (font != m_badgeFont) {
        for (KeptDrawing& badge : m_badges)
            badge.forget();
        m_badgeFont = font;
    }
    constexpr int kSide = 18;
    return m_badges[size_t(digit - 1)].drawing({kSide, kSide}, scale, true, [&](QPainter& painter) {
        painter.setFont(font);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        const QRect box(0, 0, kSide, kSide);
        painter.drawRoundedRect(box, 4, 4);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, QString::number(digit));
    });
}
