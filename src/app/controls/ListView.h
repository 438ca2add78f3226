#pragma once

#include <QList>
#include <QTableView>

#include <functional>

class BrowsingModel;

// The report-mode list over the browsing model: rows of two text columns, whole-row single
// selection that stays visible without the focus. It shows the model's listing and current row;
// a row the user makes current becomes the model's current row.
class ListView : public QTableView {
    Q_OBJECT
  public:
    explicit ListView(QWidget* parent = nullptr);

    void setBrowsingModel(BrowsingModel* model);
    BrowsingModel* browsingModel() const { return m_model; }
    // Kept for whatever model the list shows.
    void setColumnWidths(const QList<int>& widths);

    int rowCount() const;
    QString cell(int row, int column) const; // "" outside the rows
    int currentRowIndex() const;             // -1 when none
    // Chooses row `row` as a user would (-1 for none).
    void setCurrentRowIndex(int row);

    // A text drawn over the list while it is set (an empty hint draws nothing): what to do when
    // there is nothing to list.
    void setEmptyHint(const QString& hint);

    // Lets a row be dragged out (past the platform's drag distance; a click still only selects):
    // `dataOf` gives what a drag of that row carries, none to refuse it.
    void setDragData(std::function<QMimeData*(int row)> dataOf);

  signals:
    void cellDoubleClickedEvent(int row, int column);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;

  private:
    // The model's current row, selected and scrolled into view.
    void followCurrentRow(int row);
    void scrollToCurrentRow();

    BrowsingModel* m_model = nullptr;
    QList<int> m_columnWidths;
    // Set while the list follows the model or takes the focus: its current row is then no user's choice.
    bool m_following = false;
    // Whether the current row was in view before rows were taken away.
    bool m_currentInView = false;
    std::function<QMimeData*(int row)> m_dragData;
    QString m_emptyHint;
    // A blank beside the header, over the scroll bar, which so begins under the header: what lies
    // on the header's right end (the window's check box) does not cover its arrow.
    QWidget* m_headerCorner;
};
