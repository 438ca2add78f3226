#include "app/controls/ListView.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace {

// A cell of the list; a screen reader says its whole row, whichever cell it is on. The text is
// made when it is asked for, so that filling the list costs nothing more.
class RowCell : public QTableWidgetItem {
  public:
    using QTableWidgetItem::QTableWidgetItem;
    QVariant data(int role) const override {
        const QTableWidget* list = tableWidget();
        if (role != Qt::AccessibleTextRole || !list)
            return QTableWidgetItem::data(role);
        const int at = row();
        const auto textOf = [&](int column) {
            const QTableWidgetItem* cell = list->item(at, column);
            return cell ? cell->text() : QString();
        };
        return QStringLiteral("序号 %1，描述 %2").arg(textOf(0), textOf(1));
    }
};

} // namespace

ListView::ListView(QWidget* parent) : QTableWidget(0, 2, parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    // The titles keep the interface font whatever row is selected.
    horizontalHeader()->setHighlightSections(false);
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
    connect(this, &QTableWidget::currentCellChanged, this, &ListView::onCurrentCellChanged);
    connect(this, &QTableWidget::cellDoubleClicked, this, &ListView::cellDoubleClickedEvent);
}

void ListView::onCurrentCellChanged(int row, int, int previousRow, int) {
    if (!m_quiet && row >= 0 && row != previousRow)
        emit currentRowChangedEvent(row);
}

// Taking the focus may make the first row current; that is not a user's choice of a row.
void ListView::focusInEvent(QFocusEvent* event) {
    const bool wasQuiet = std::exchange(m_quiet, true);
    QTableWidget::focusInEvent(event);
    m_quiet = wasQuiet;
}

// The list moves between rows, not cells: Home and End go to the first and the last row, as
// Ctrl+Home and Ctrl+End do in a table.
QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableWidget::moveCursor(action, modifiers);
}

int ListView::appendRow() {
    return appendRows(1);
}

int ListView::appendRows(int count) {
    const int first = rowCount();
    ++m_contentVersion;
    const bool wasQuiet = std::exchange(m_quiet, true);
    setRowCount(first + std::max(count, 0));
    m_quiet = wasQuiet;
    return first;
}

void ListView::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    ++m_contentVersion;
    if (column == 0 && text.isEmpty())
        m_blankSearchFrom = std::min(m_blankSearchFrom, row);
    if (QTableWidgetItem* existing = item(row, column))
        existing->setText(text);
    else
        setItem(row, column, new RowCell(text));
}

QString ListView::cell(int row, int column) const {
    const QTableWidgetItem* found = item(row, column);
    return found ? found->text() : QString();
}

void ListView::deleteRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    ++m_contentVersion;
    // The current row moves up with the rows taken away above it: one that was in view stays so.
    const QModelIndex current = currentIndex();
    const bool currentInView = current.isValid() && viewport()->rect().intersects(visualRect(current));
    const bool wasQuiet = std::exchange(m_quiet, true);
    removeRow(row);
    m_quiet = wasQuiet;
    if (row < m_blankSearchFrom)
        --m_blankSearchFrom;
    if (currentInView)
        scrollToCurrentRow();
}

void ListView::deleteAllRows() {
    ++m_contentVersion;
    const bool wasQuiet = std::exchange(m_quiet, true);
    setRowCount(0);
    scrollToTop();
    m_quiet = wasQuiet;
    m_blankSearchFrom = 0;
}

int ListView::findRow(const QString& firstColumnText) const {
    for (int row = 0; row < rowCount(); ++row)
        if (cell(row, 0) == firstColumnText)
            return row;
    return -1;
}

int ListView::nextBlankRow() {
    while (m_blankSearchFrom < rowCount() && !cell(m_blankSearchFrom, 0).isEmpty())
        ++m_blankSearchFrom;
    return m_blankSearchFrom < rowCount() ? m_blankSearchFrom : -1;
}

int ListView::currentRowIndex() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ListView::setCurrentRowIndex(int row) {
    if (row < 0) {
        const bool wasQuiet = std::exchange(m_quiet, true);
        setCurrentCell(-1, -1);
        clearSelection();
        m_quiet = wasQuiet;
        return;
    }
    if (row >= rowCount())
        return;
    setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToCurrentRow();
}

// Rows just added are laid out later: the scroll range is brought up to date first, or the row
// could not be scrolled to beyond the end of the rows that were there before.
void ListView::scrollToCurrentRow() {
    updateGeometries();
    scrollTo(currentIndex());
}

void ListView::setDragData(std::function<QMimeData*(int row)> dataOf) {
    m_dragData = std::move(dataOf);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void ListView::startDrag(Qt::DropActions) {
    const int row = currentRowIndex();
    QMimeData* data = m_dragData && row >= 0 ? m_dragData(row) : nullptr;
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // A small picture under the pointer shows what is being carried.
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (!picture.isNull())
        drag->setPixmap(
            QPixmap::fromImage(picture.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    drag->exec(Qt::CopyAction);
}

void ListView::setEmptyHint(const QString& hint) {
    if (hint == m_emptyHint)
        return;
    m_emptyHint = hint;
    setAccessibleDescription(hint);
    viewport()->update();
}

void ListView::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    if (m_emptyHint.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const int margin = fontMetrics().height();
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_emptyHint);
}
