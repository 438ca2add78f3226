/*
 * Presents a list of record numbers as a flat Qt list model. Rows store only the numbers;
 * descriptions and thumbnails are fetched from the library and PictureThumbnails whenever a view
 * asks, so both must outlive the model. A finished thumbnail arrives by file name and is turned
 * back into rows to repaint.
 */
#include "pick/PickerModel.h"

#include "library/PictureLibrary.h"
#include "library/thumbnails/PictureThumbnails.h"

PickerModel::PickerModel(PictureLibrary& library, PictureThumbnails& thumbnails)
    : m_library(library), m_thumbnails(thumbnails) {
    connect(&thumbnails, &PictureThumbnails::thumbnailMade, this, &PickerModel::thumbnailMade);
}

void PickerModel::showRecords(const QList<int>& records) {
    beginResetModel();
    m_records = records;
    endResetModel();
}

int PickerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant PickerModel::data(const QModelIndex& index, int role) const {
    // An invalid index has row -1, for which QList::value gives 0, so this lookup may come before
    // the validity check.
    const int n = recordAt(index.row());
    if (!index.isValid() || n == 0)
        return {};
    switch (role) {
    case Qt::DecorationRole:
        return m_thumbnails.thumbnail(n);
    case kUnreadableRole:
        return m_thumbnails.unreadable(n);
    case Qt::ToolTipRole: {
        const QString description = m_library.description(n);
        return description.isEmpty() ? QStringLiteral("第%1张（没有描述）").arg(n) : description;
    }
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const QString description = m_library.description(n);
        return description.isEmpty() ? QStringLiteral("第%1张").arg(n)
                                     : QStringLiteral("第%1张：%2").arg(n).arg(description);
    }
    default:
        return {};
    }
}

void PickerModel::thumbnailMade(const QString& fileName) {
    // The scan goes on after a match, so a file shown in several rows is refreshed in each.
    for (int row = 0; row < m_records.size(); ++row)
        if (m_library.fileName(m_records[row]) == fileName) {
            const QModelIndex changed = index(row);
            // Both roles are announced because a finished attempt may yield a picture or show that
            // the file is unreadable.
            emit dataChanged(changed, changed, {Qt::DecorationRole, kUnreadableRole});
        }
}
