#include "pick/QuickPicker.h"

#include "app/controls/CachedScrollBar.h"
#include "app/controls/KeptPanelStyle.h"
#include "library/PictureLibrary.h"
#include "library/platform/PlatformServices.h"
#include "library/thumbnails/PictureThumbnails.h"
#include "pick/ThumbnailDelegate.h"
#include "search/SearchFilter.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The grid shows this many cells across and down without scrolling.
constexpr int kColumns = 5;
constexpr int kRows = 3;

// The digit 1 to 9 that `key` types, 0 for none.
int digitOf(const QKeyEvent* key) {
    // Qt numbers the digit keys in a row, so Key_7 - Key_0 is 7. The key 0 gives 0 as well, and so
    // counts as no digit.
    return key->key() >= Qt::Key_1 && key->key() <= Qt::Key_9 ? key->key() - Qt::Key_0 : 0;
}

// The picker's window as a screen reader sees it: not showing while it is put away, though Qt
// keeps it shown then.
class PickerWindowAccessible : public QAccessibleWidget {
  public:
    explicit PickerWindowAccessible(QuickPicker* picker) : QAccessibleWidget(picker) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (!static_cast<const QuickPicker*>(widget())->isOpen()) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }
};

QAccessibleInterface* pickerWindowAccessible(const QString& className, QObject* object) {
    return className == QLatin1String("QuickPicker") ? new PickerWindowAccessible(static_cast<QuickPicker*>(object))
                                                     : nullptr;
}

void sayShown(QWidget* window, bool shown) {
    QAccessibleEvent event(window, shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
}

} // namespace

QuickPicker::QuickPicker(PictureLibrary& library, PictureThumbnails& thumbnails, WindowShelf& shelf)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), m_library(library), m_shelf(shelf),
      m_model(library, thumbnails) {
    static const bool accessibleAsPicker = (QAccessible::installFactory(pickerWindowAccessible), true);
    Q_UNUSED(accessibleAsPicker);
    setWindowTitle(QStringLiteral("快速选图"));
    setObjectName(QStringLiteral("quickPicker"));
    m_box->setObjectName(QStringLiteral("pickerSearchBox"));
    // The numbers on the thumbnails pick with Alt from here, where digits are searched for.
    m_box->setPlaceholderText(QStringLiteral("输入描述中的字词或拼音，回车复制；Alt+数字复制第几张"));
    m_box->setAccessibleName(QStringLiteral("搜索图片"));
    auto* boxStyle = new KeptPanelStyle;
    boxStyle->setParent(m_box);
    m_box->setStyle(boxStyle);
    m_progress->setObjectName(QStringLiteral("pickerProgress"));
    m_progress->hide();
    m_grid->setObjectName(QStringLiteral("pickerGrid"));
    m_grid->setAccessibleName(QStringLiteral("图片"));
    m_grid->setModel(&m_model);
    m_grid->setItemDelegate(new ThumbnailDelegate(kThumbnailSide, m_grid));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setUniformItemSizes(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setVerticalScrollBar(new CachedScrollBar(Qt::Vertical));
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setMouseTracking(true); // tool tips
    const int cell = kThumbnailSide + 2 * ThumbnailDelegate::kMargin;
    m_grid->setGridSize({cell, cell});
    const int frame = 2 * m_grid->frameWidth();
    m_grid->setFixedSize(kColumns * cell + m_grid->verticalScrollBar()->sizeHint().width() + frame + 2,
                         kRows * cell + frame + 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_box);
    layout->addWidget(m_progress);
    layout->addWidget(m_grid);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(m_box, m_grid);
    m_box->installEventFilter(this);
    m_grid->installEventFilter(this);

    connect(m_box, &QLineEdit::textChanged, this, &QuickPicker::narrow);
    connect(m_grid, &QListView::clicked, this, [this](const QModelIndex& index) { pickRow(index.row()); });
    connect(&thumbnails, &PictureThumbnails::progress, this, &QuickPicker::showProgress);
    // The grid follows the library while it is shown: a record added, edited or removed.
    for (const auto changed : {&PictureLibrary::recordCountChanged, &PictureLibrary::recordChanged})
        connect(&library, changed, this, [this] {
            m_unnarrowed.reset();
            if (isOpen())
                narrow();
        });
}

void QuickPicker::prepare() {
    if (isVisible())
        return;
    showClearButton();
    winId();
    ensurePolished();
    layout()->activate();
    startAfresh();
    m_grid->doItemsLayout();
    const int inView = kColumns * kRows;
    for (int row = 0; row < std::min<int>(inView, int(hits().size())); ++row)
        m_model.index(row).data(Qt::DecorationRole);
}

void QuickPicker::open() {
    showClearButton();
    startAfresh();
    m_box->setFocus();
    // The pointer's place is asked of the display server, a round trip: only where it decides.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* screen = screens.size() == 1 ? screens.first() : QGuiApplication::screenAt(QCursor::pos())) {
        // Placed by its inside, which a window manager's frame does not shift: the grid comes
        // where it came the last time, the first time too, when the frame is not known yet.
        QRect placed(QPoint(), sizeHint());
        placed.moveCenter(screen->availableGeometry().center());
        setGeometry(placed);
    }
    if (std::exchange(m_putAway, false)) {
        m_shelf.putBack(*windowHandle());
        sayShown(this, true);
    } else {
        show();
    }
    raise();
    activateWindow();
}

void QuickPicker::showClearButton() {
    // Its icon is looked up in the desktop's icon theme, some 10 ms: not while the program starts.
    if (!m_box->isClearButtonEnabled())
        m_box->setClearButtonEnabled(true);
}

void QuickPicker::startAfresh() {
    // Left as it is when empty: an edit box cleared is drawn anew.
    if (!m_box->text().isEmpty())
        m_box->clear();
    narrow();
}

void QuickPicker::narrow() {
    const QString query = m_box->text();
    // A box holding nothing but spaces counts as empty.
    const QList<int> records = query.trimmed().isEmpty() ? unnarrowed() : SearchFilter::hits(m_library, query);
    // The same grid as before (the picker opened again on an unchanged library) is left laid out.
    if (records != m_model.records())
        m_model.showRecords(records);
    if (!records.isEmpty())
        m_grid->setCurrentIndex(m_model.index(0));
    m_grid->scrollToTop();
}

QList<int> QuickPicker::unnarrowed() {
    if (m_unnarrowed)
        return *m_unnarrowed;
    const int count = m_library.RecordCount();
    QList<int> records;
    records.reserve(count);
    // Records count from 1, so entry 0 goes unused. The old flag that exchange returns keeps a
    // record from being listed twice: with 5 records, favourites 2 and 4, and 4 and 5 picked last,
    // the order is 2, 4, 5, 1, 3.
    QList<bool> listed(count + 1, false);
    const auto list = [&](int n) {
        if (!std::exchange(listed[n], true))
            records.append(n);
    };
    for (int n = 1; n <= count; ++n)
        if (m_library.favourite(n))
            list(n);
    for (const int n : m_library.recentlyPicked())
        list(n);
    for (int n = 1; n <= count; ++n)
        list(n);
    m_unnarrowed = records;
    return records;
}

void QuickPicker::pickRow(int row) {
    const int n = m_model.recordAt(row);
    // 0 stands for no record; the picker then stays open.
    if (n == 0)
        return;
    m_unnarrowed.reset(); // it is among the picked last now
    // Hidden before the signal, because the receiver gives the focus back at once. No dismissal is
    // reported, so that is not done twice.
    leave(std::nullopt);
    emit picked(n);
}

void QuickPicker::leave(std::optional<bool> dismissedByKey) {
    m_leaving = true;
    if (isOpen())
        takeOffScreen();
    m_leaving = false;
    if (dismissedByKey)
        emit dismissed(*dismissedByKey);
}

void QuickPicker::takeOffScreen() {
    if (!m_shelf.putAway(*windowHandle())) {
        hide();
        return;
    }
    m_putAway = true;
    sayShown(this, false);
    // Once the pick is noted, among the pictures picked last.
    QMetaObject::invokeMethod(this, &QuickPicker::drawNextOpening, Qt::QueuedConnection);
}

void QuickPicker::drawNextOpening() {
    if (!m_putAway)
        return;
    startAfresh();
    // Qt paints only a window it is told is on the screen; the next opening then shows this drawing
    // as it is, unless something in it changes before.
    const bool mapped = testAttribute(Qt::WA_Mapped);
    setAttribute(Qt::WA_Mapped);
    repaint();
    setAttribute(Qt::WA_Mapped, mapped);
}

void QuickPicker::showProgress(int made, int toMake) {
    m_progress->setVisible(made < toMake);
    m_progress->setText(QStringLiteral("正在生成缩略图：%1 / %2（可以先选已有的）").arg(made).arg(toMake));
}

bool QuickPicker::event(QEvent* event) {
    // A click on another window: the user went elsewhere.
    if (event->type() == QEvent::WindowDeactivate && isOpen() && !m_leaving)
        leave(false);
    return QWidget::event(event);
}

bool QuickPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Escape:
        leave(true);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pickRow(m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0);
        return true;
    default:
        break;
    }
    if (watched == m_box) {
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(m_grid, event);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Where the cursor can go no further that way, the arrow moves in the grid: a row of
            // hits is walked without leaving the box.
            if (modifiers == Qt::NoModifier && !m_box->hasSelectedText() &&
                m_box->cursorPosition() == (key->key() == Qt::Key_Left ? 0 : m_box->text().size())) {
                QCoreApplication::sendEvent(m_grid, event);
                return true;
            }
            break;
        default:
            break;
        }
        if (const int digit = digitOf(key); digit && modifiers == Qt::AltModifier) {
            pickRow(digit - 1);
            return true;
        }
    } else if (watched == m_grid) {
        if (const int digit = digitOf(key); digit && modifiers == Qt::NoModifier) {
            pickRow(digit - 1);
            return true;
        }
        // Typing in the grid goes on in the box.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && !(modifiers & ~Qt::ShiftModifier)) {
            m_box->setFocus();
            m_box->insert(key->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
