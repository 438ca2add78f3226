#pragma once

#include <QTableWidget>

#include <functional>

// The report-mode list: rows of two text columns, whole-row single selection that stays visible
// without the focus. currentRowChangedEvent is raised when a row gains the focus mark, by the user
// or by setCurrentRowIndex, before that write returns; deleting rows never raises it.
class ListView : public QTableWidget {
    Q_OBJECT
  public:
    explicit ListView(QWidget* parent = nullptr);

    int appendRow();
    // Appends `count` empty rows at once; gives the index of the first.
    int appendRows(int count);
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const; // "" outside the rows
    void deleteRow(int row);                 // -1 deletes nothing
    // Also brings the view back to its top, where the rows filled next begin.
    void deleteAllRows();
    int findRow(const QString& firstColumnText) const;
    // The topmost row whose first column is empty, -1 when there is none. The rows above the last
    // one found are not looked at again, so that taking blank rows away from the top one at a time
    // costs nothing per row.
    int nextBlankRow();

    // Changes whenever a row is added, deleted or a cell written: equal versions, equal rows.
    quint64 contentVersion() const { return m_contentVersion; }

    int currentRowIndex() const; // -1 when none
    // n >= 0 selects row n, gives it the focus mark and scrolls it into view; -1 clears the
    // selection quietly.
    void setCurrentRowIndex(int row);

    // A text drawn over the list while it is set (an empty hint draws nothing): what to do when
    // there is nothing to list.
    void setEmptyHint(const QString& hint);

    // Lets a row be dragged out (past the platform's drag distance; a click still only selects):
    // `dataOf` gives what a drag of that row carries, none to refuse it.
    void setDragData(std::function<QMimeData*(int row)> dataOf);

  signals:
    void currentRowChangedEvent(int row);
    void cellDoubleClickedEvent(int row, int column);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void onCurrentCellChanged(int row, int column, int previousRow, int previousColumn);
    void scrollToCurrentRow();

    bool m_quiet = false;
    int m_blankSearchFrom = 0; // every row above it has a first column
    quint64 m_contentVersion = 0;
    std::function<QMimeData*(int row)> m_dragData;
    QString m_emptyHint;
};
