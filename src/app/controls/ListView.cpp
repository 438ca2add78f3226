#include "app/controls/ListView.h"

#include "library/BrowsingModel.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

#include <utility>

ListView::ListView(QWidget* parent) : QTableView(parent), m_headerCorner(new QWidget) {
    addScrollBarWidget(m_headerCorner, Qt::AlignTop);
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
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit cellDoubleClickedEvent(index.row(), index.column()); });
}

void ListView::updateGeometries() {
    QTableView::updateGeometries();
    const int headerHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    if (m_headerCorner->height() != headerHeight)
        m_headerCorner->setFixedHeight(headerHeight);
}

void ListView::setBrowsingModel(BrowsingModel* model) {
    m_model = model;
    setModel(model);
    setColumnWidths(m_columnWidths);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_following && current.isValid())
                    m_model->setCurrentRow(current.row());
            });
    connect(model, &BrowsingModel::currentRowChanged, this, &ListView::followCurrentRow);
    // A new listing is seen from its top.
    connect(model, &BrowsingModel::listingReplaced, this, [this] {
        followCurrentRow(-1);
        scrollToTop();
    });
    // The current row moves up with the rows taken away above it: one that was in view stays so.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] {
        const QModelIndex current = currentIndex();
        m_currentInView = current.isValid() && viewport()->rect().intersects(visualRect(current));
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (std::exchange(m_currentInView, false))
            scrollToCurrentRow();
    });
}

void ListView::setColumnWidths(const QList<int>& widths) {
    m_columnWidths = widths;
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths[column]);
}

void ListView::followCurrentRow(int row) {
    const bool wasFollowing = std::exchange(m_following, true);
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else {
        selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollToCurrentRow();
    }
    m_following = wasFollowing;
}

// Taking the focus may make the first row current; that is not a user's choice of a row.
void ListView::focusInEvent(QFocusEvent* event) {
    const bool wasFollowing = std::exchange(m_following, true);
    QTableView::focusInEvent(event);
    m_following = wasFollowing;
}

// The list moves between rows, not cells: Home and End go to the first and the last row, as
// Ctrl+Home and Ctrl+End do in a table.
QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

int ListView::rowCount() const {
    return m_model ? m_model->rowCount() : 0;
}

QString ListView::cell(int row, int column) const {
    return m_model ? m_model->index(row, column).data().toString() : QString();
}

int ListView::currentRowIndex() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ListView::setCurrentRowIndex(int row) {
    if (m_model)
        m_model->setCurrentRow(row);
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
    QTableView::paintEvent(event);
    if (m_emptyHint.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const int margin = fontMetrics().height();
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_emptyHint);
}
