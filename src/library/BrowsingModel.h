#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <optional>

class PictureLibrary;

// What the window shows of the library, for every view that follows it: the listing in the list
// (a page of thirty records, or the hits of a search, a category or the favourites), its current
// row, the page on show, the hit count and the record on preview. Handlers change it; the list, the
// preview's labels, the page label and the hit count follow its signals. It follows the library:
// a record stored anew shows in its row at once, and a removed one leaves the listing.
//
// A row holds a record number; its columns are the record's serial and description as they are
// now. A row whose record has no serial is blank: the clean-up takes such rows away.
class BrowsingModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { SerialColumn = 0, DescriptionColumn = 1 };

    explicit BrowsingModel(const PictureLibrary& library, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A row may be dragged out: it carries its record's picture.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The record of row `row`: 0 for a blank row or a row that does not exist.
    int recordAt(int row) const;
    // The first row that holds record n, -1 when none does.
    int rowOfRecord(int n) const;
    // The records of the listing, row by row.
    const QList<int>& records() const { return m_rows; }

    // Lists page p (1 for an empty library) and makes it the current page. No row is current
    // afterwards; the hit count is left as it is.
    void showPage(int p);
    int currentPage() const { return m_currentPage; }

    // Lists `records`, in that order, with their number as the hit count. No row is current
    // afterwards; the current page stays.
    void showHits(const QList<int>& records);
    // Lists the records of category c, or the favourites, as hits in record order.
    void showCategory(int c);
    void showFavourites();
    // The number of hits of the listing, none while the listing is a page.
    std::optional<int> hitCount() const { return m_hitCount; }
    void hideHitCount();

    // The current row of the listing, -1 when none. Making another row current announces it (as
    // a user's choice of the row does), and so does clearing it.
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);

    // The record on preview, 0 when none. Every setting is announced, so that the views show the
    // record as it is now (after a removal the same number may be another record).
    int recordOnShow() const { return m_recordOnShow; }
    void setRecordOnShow(int n);

    // The topmost blank row, -1 when there is none.
    int nextBlankRow() const;
    // Takes the topmost blank row away; the current row moves with its record.
    void removeOneBlankRow();

    // A listing as it was, to be put back (a search taken back with Esc).
    struct Listing {
        QList<int> rows;
        std::optional<int> hitCount;
        int currentRow = -1;
    };
    Listing listing() const { return {m_rows, m_hitCount, m_currentRow}; }
    void restore(const Listing& listing);

  signals:
    // A row became current (the preview shows its record), or none is (-1). A new listing has no
    // current row without a word: it says listingReplaced.
    void currentRowChanged(int row);
    void recordOnShowChanged(int n);
    void currentPageChanged(int p);
    void hitCountChanged(std::optional<int> hits);
    // The listing was replaced (even by the same rows): the list goes back to its top.
    void listingReplaced();

  private:
    void replaceRows(const QList<int>& rows);
    void recordChanged(int n);
    void recordRemoved(int n);
    void recordInserted(int n);
    void setHitCount(std::optional<int> hits);

    const PictureLibrary& m_library;
    QList<int> m_rows;
    int m_currentRow = -1;
    int m_currentPage = 1;
    std::optional<int> m_hitCount;
    int m_recordOnShow = 0;
};
