#pragma once

#include <QAbstractListModel>
#include <QList>

class PictureLibrary;
class PictureThumbnails;

// The quick picker's grid: records, each shown by its thumbnail, named by its description.
class PickerModel : public QAbstractListModel {
    Q_OBJECT
  public:
    // Whether a thumbnail is still being made, or its picture cannot be read (a bool).
    static constexpr int kUnreadableRole = Qt::UserRole + 1;

    PickerModel(PictureLibrary& library, PictureThumbnails& thumbnails);

    // Shows `records`, in this order.
    void showRecords(const QList<int>& records);
    const QList<int>& records() const { return m_records; }
    // The record of `row`, 0 for none.
    int recordAt(int row) const { return m_records.value(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    // The thumbnail (a QImage) as decoration, the description as tool tip and name.
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    void thumbnailMade(const QString& fileName);

    PictureLibrary& m_library;
    PictureThumbnails& m_thumbnails;
    QList<int> m_records;
};
