/*
 * Keeps the listing as a list of record numbers and reads each cell's text from the library when a
 * view asks for it. Pages, hits and restored listings all pass through replaceRows, which drops
 * the current row; the page or hit count is set afterwards, so its signal follows listingReplaced.
 * The library's own signals repaint rows or renumber them when records move. The record on preview
 * is tracked apart from the current row and is renumbered along with the listing.
 */
#include "library/BrowsingModel.h"

#include "library/PictureLibrary.h"
#include "library/text/TextRules.h"

#include <utility>

using TextRules::kPageSize;

BrowsingModel::BrowsingModel(const PictureLibrary& library, QObject* parent)
    : QAbstractTableModel(parent), m_library(library) {
    connect(&library, &PictureLibrary::recordChanged, this, &BrowsingModel::recordChanged);
    connect(&library, &PictureLibrary::recordRemoved, this, &BrowsingModel::recordRemoved);
    connect(&library, &PictureLibrary::recordInserted, this, &BrowsingModel::recordInserted);
}

int BrowsingModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent must report no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BrowsingModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant BrowsingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int n = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == SerialColumn ? m_library.serial(n) : m_library.description(n);
    case Qt::AccessibleTextRole:
        // Each cell says what it holds: a row is read once, as one sentence.
        return index.column() == SerialColumn ? QStringLiteral("序号 %1").arg(m_library.serial(n))
                                              : QStringLiteral("描述 %1").arg(m_library.description(n));
    default:
        return {};
    }
}

QVariant BrowsingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == SerialColumn ? QStringLiteral("序号") : QStringLiteral("            描述");
}

Qt::ItemFlags BrowsingModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

int BrowsingModel::recordAt(int row) const {
    if (row < 0 || row >= m_rows.size())
        return 0;
    const int n = m_rows[row];
    return m_library.serial(n).isEmpty() ? 0 : n;
}

int BrowsingModel::rowOfRecord(int n) const {
    return int(m_rows.indexOf(n));
}

void BrowsingModel::replaceRows(const QList<int>& rows) {
    // Cleared before the reset, so a slot that asks during it does not get a row of the former
    // listing.
    m_currentRow = -1;
    // A step within the page on show keeps the rows: nothing is redrawn that has not changed.
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    emit listingReplaced();
}

void BrowsingModel::showPage(int p) {
    const int recordCount = m_library.RecordCount();
    // The last page is a whole page when the library holds more than one: it ends at the last record.
    int first = (p - 1) * kPageSize;
    // With pages of thirty, 65 records leave a remainder of 5, so the last page lists 61 to 65.
    // With 60 records the remainder is 0 and a whole page is taken off instead, giving 31 to 60.
    // An empty library would give -30, which max() lifts to 0, and no rows are listed.
    if (p == m_library.PageCount())
        first =
            std::max(0, recordCount - (recordCount % kPageSize == 0 ? kPageSize : recordCount % kPageSize));
    QList<int> rows;
    for (int n = first + 1; n <= std::min(first + kPageSize, recordCount); ++n)
        rows.append(n);
    replaceRows(rows);
    // Set after the rows, so a slot on listingReplaced still reads the former page number.
    m_currentPage = p;
    emit currentPageChanged(p);
}

void BrowsingModel::showHits(const QList<int>& records) {
    replaceRows(records);
    setHitCount(int(records.size()));
}

void BrowsingModel::showCategory(int c) {
    // Categories are compared as text: a record matches only if its field is spelled exactly as
    // integerToText writes c.
    const QString wanted = TextRules::integerToText(c);
    QList<int> hits;
    for (int n = 1; n <= m_library.RecordCount(); ++n)
        if (m_library.category(n) == wanted)
            hits.append(n);
    showHits(hits);
}

void BrowsingModel::showFavourites() {
    QList<int> hits;
    for (int n = 1; n <= m_library.RecordCount(); ++n)
        if (m_library.favourite(n))
            hits.append(n);
    showHits(hits);
}

void BrowsingModel::hideHitCount() {
    setHitCount(std::nullopt);
}

void BrowsingModel::setHitCount(std::optional<int> hits) {
    m_hitCount = hits;
    emit hitCountChanged(hits);
}

void BrowsingModel::setCurrentRow(int row) {
    // Any negative row means none, so -5 clears the current row just as -1 does. A row past the
    // end, or the one already current, is ignored without a signal.
    if (row < 0)
        row = -1;
    if (row >= m_rows.size() || row == m_currentRow)
        return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

void BrowsingModel::setRecordOnShow(int n) {
    m_recordOnShow = n;
    emit recordOnShowChanged(n);
}

int BrowsingModel::nextBlankRow() const {
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_library.serial(m_rows[row]).isEmpty())
            return row;
    return -1;
}

void BrowsingModel::removeOneBlankRow() {
    const int row = nextBlankRow();
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    // Rows below the removed one move up: if row 1 goes while row 4 is current, row 3 becomes
    // current without a signal, since it still holds the same record.
    if (m_currentRow > row)
        --m_currentRow;
    else if (m_currentRow == row)
        m_currentRow = -1;
}

void BrowsingModel::restore(const Listing& listing) {
    // The rows must come first: replaceRows clears the current row, and setCurrentRow checks its
    // argument against the new rows.
    replaceRows(listing.rows);
    setHitCount(listing.hitCount);
    setCurrentRow(listing.currentRow);
}

void BrowsingModel::recordChanged(int n) {
    // The search does not stop at the first match, so each row holding the record is repainted.
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows[row] == n)
            emit dataChanged(index(row, SerialColumn), index(row, DescriptionColumn));
    if (n == m_recordOnShow)
        emit recordOnShowChanged(n);
}

// The removed record's rows go; the records after it are one place further up now.
void BrowsingModel::recordRemoved(int n) {
    // Numbers above n drop by one: when record 5 is removed, a listing of 4, 5, 6 becomes 4, 5,
    // where 5 is the former 6.
    QList<int> rows;
    for (const int record : std::as_const(m_rows))
        if (record != n)
            rows.append(record > n ? record - 1 : record);
    // A full reset, because the remaining rows may hold new numbers besides the missing row.
    beginResetModel();
    m_rows = rows;
    m_currentRow = -1;
    endResetModel();
    // The record on preview moves up with the others; the removed one is on preview no more.
    if (m_recordOnShow > n)
        setRecordOnShow(m_recordOnShow - 1);
    else if (m_recordOnShow == n)
        setRecordOnShow(0);
}

// The records from n on are one place further down now; the listing shows the inserted record
// when it is next shown (a page, a search).
void BrowsingModel::recordInserted(int n) {
    // Inserting record 5 turns a listing of 4, 5, 6 into 4, 6, 7, so each row keeps showing the
    // same picture's record.
    QList<int> rows;
    for (const int record : std::as_const(m_rows))
        rows.append(record >= n ? record + 1 : record);
    beginResetModel();
    m_rows = rows;
    m_currentRow = -1;
    endResetModel();
    if (m_recordOnShow >= n)
        setRecordOnShow(m_recordOnShow + 1);
}
