#include "app/MainWindow.h"

#include "app/AccessibleNames.h"
#include "app/FocusOrder.h"
#include "app/LayoutBuilder.h"
#include "app/StartUp.h"
#include "app/WindowLayout.h"
#include "app/controls/FileDropTarget.h"
#include "library/LibraryState.h"
#include "library/files/LibraryLayout.h"
#include "library/filing/LibraryFolder.h"
#include "library/platform/PlatformServices.h"
#include "library/text/TextRules.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <utility>

namespace {

// A window that is not painted soon after it is shown (one started minimized, say) still gets its
// icon and its hot key by then.
constexpr int kShowingFinishedAfterMs = 500;
// How long a word in the status bar stays.
constexpr int kSayingMs = 10000;

StoreOpening& begunOpening(LibraryState& library) {
    if (!library.opening)
        library.opening.emplace(library.lock, library.pictureStore, LibraryFolder::path());
    return *library.opening;
}

QWidget* builtWindow(QWidget* window, PlatformServices& services) {
    installScreenReaderInterfaces();
    buildWindowLayout(window, &services.fileDialog);
    return window;
}

} // namespace

MainWindow::MainWindow(PlatformServices& services, LibraryState& library)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      services(services), library(library), storeOpening(begunOpening(library)),
      ui(builtWindow(this, services)), pages(ui, library, services.messages),
      preview(ui, library, services.messages, pages), searchBox(ui, filter),
      categoryViews(ui, library, services.messages), pictureAdder(ui, library, services.messages, preview),
      pictureImporter(ui, library, services.messages, preview, this), categoryEditor(ui, services.messages),
      favouriteEditor(ui, library, services.messages), descriptionEditor(ui, library, services.messages),
      feedbackLinks(ui, services), m_pictureActions(ui, library, services, preview, favouriteEditor,
                                                    [this](const QString& text) { sayForAWhile(text); }),
      fullScreen(new FullScreenView(ui.pictureBox, this)) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("溯昙图片管理器 V4.O"));
    setFixedSize(WindowLayout::kClientSize);
    ui.inPlaceDescriptionBox->setCancelOnEscape(true);
    // The description boxes take no more than a description may hold.
    for (EditBox* description : {ui.addDescriptionBox, ui.inPlaceDescriptionBox})
        description->setMaxLength(LibraryLayout::kMostDescriptionCharacters);
    // The list starts with the focus, so that the search box shows its placeholder.
    ui.recordList->setFocus();
    for (QWidget* stepsOnKeys : std::initializer_list<QWidget*>{ui.recordList, ui.pictureBox})
        stepsOnKeys->installEventFilter(this);
    setFocusInReadingOrder(ui);
    nameForScreenReaders(ui);
    ui.searchBox->setCancelOnEscape(true);
    bindEvents();
}

// The controls outlive this part of the window while it is destroyed, and losing the focus then
// would run a handler on what is already gone: every binding ends first.
MainWindow::~MainWindow() {
    for (QObject* control : findChildren<QObject*>())
        control->disconnect(this);
}

void MainWindow::bindEvents() {
    connect(ui.previousPageButton, &QPushButton::clicked, this, [this] { pages.previousPage(); });
    connect(ui.firstPageButton, &QPushButton::clicked, this, [this] { pages.firstPage(); });
    connect(ui.nextPageButton, &QPushButton::clicked, this, [this] { pages.nextPage(); });
    connect(ui.jumpToPageButton, &QPushButton::clicked, this, [this] { pages.jumpToPage(); });
    connect(ui.cleanUpTimer, &QTimer::timeout, this, [this] { pages.removeOneBlankRow(); });

    connect(ui.recordList, &ListView::currentRowChangedEvent, this, [this] { preview.ShowRow(); });
    connect(ui.previousPictureButton, &QPushButton::clicked, this, [this] { preview.StepPrevious(); });
    connect(ui.nextPictureButton, &QPushButton::clicked, this, [this] { preview.StepNext(); });
    connect(ui.nextPictureButton, &KeyButton::keyDown, this, [this](int key) { preview.keyDown(key); });
    connect(ui.hotKeyFeedbackLabel, &HotKeyLabel::feedback, this, [this] { preview.StepNext(); });
    connect(ui.pictureBox, &PictureBox::leftButtonDown, this, [this] { preview.StepNext(); });
    connect(ui.jumpToRecordButton, &QPushButton::clicked, this, [this] { preview.jumpClicked(); });
    // F11 wherever the focus is in the window; the view steps as the window does.
    connect(new QShortcut(QKeySequence(Qt::Key_F11), this), &QShortcut::activated, fullScreen,
            &FullScreenView::open);
    preview.setPictureListener(
        [this](const Preview::ShownPicture& shown) { fullScreen->previewTakes(shown); });
    connect(fullScreen, &FullScreenView::stepForward, this, [this] { preview.StepNext(); });
    connect(fullScreen, &FullScreenView::stepBack, this, [this] { preview.StepPrevious(); });

    // While the library is empty, the list says how pictures come in.
    connect(&library.pictures, &PictureLibrary::recordCountChanged, this, [this](int records) {
        ui.recordList->setEmptyHint(
            records > 0 ? QString()
                        : QStringLiteral("图库里还没有图片。\n\n图库文件夹：%1\n\n添加图片的方法：\n"
                                         "· 点右下方的“浏览”选一张图片，写上描述，再点“添加”；\n"
                                         "· 把图片或装着图片的文件夹拖到窗口上；\n"
                                         "· 在终端里用 picture-store import 一次导入一个文件夹的图片。")
                              .arg(QDir::toNativeSeparators(LibraryFolder::path())));
    });

    // The picture's own menu on a row of the list, on the preview and in the full-screen view.
    ListView* list = ui.recordList;
    list->setDragData([this](int row) { return m_pictureActions.dragData(recordOfRow(row)); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](QPoint at) {
        const int row = list->rowAt(at.y());
        if (row >= 0 && recordOfRow(row) > 0)
            m_pictureActions.showMenu(recordOfRow(row), list->viewport()->mapToGlobal(at), this);
    });
    ui.pictureBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.pictureBox, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (m_pictureActions.recordOnShow() > 0)
            m_pictureActions.showMenu(m_pictureActions.recordOnShow(), ui.pictureBox->mapToGlobal(at), this);
    });
    connect(fullScreen, &FullScreenView::menuRequested, this, [this](QPoint at) {
        if (m_pictureActions.recordOnShow() > 0)
            m_pictureActions.showMenu(m_pictureActions.recordOnShow(), at, fullScreen);
    });
    connect(fullScreen, &FullScreenView::copyRequested, this,
            [this] { m_pictureActions.copyPicture(m_pictureActions.recordOnShow()); });

    connect(ui.searchBox, &EditBox::textChangedEvent, this,
            [this](const QString& text) { searchBox.textChanged(text); });
    connect(ui.searchBox, &EditBox::gotFocus, this, [this] { searchBox.gotFocus(); });
    connect(ui.searchBox, &EditBox::lostFocus, this, [this] { searchBox.lostFocus(); });
    // Esc in the search box takes back what was typed; with nothing typed it closes the window.
    connect(ui.searchBox, &EditBox::escapePressed, this, [this] {
        if (!searchBox.cancel())
            close();
    });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this,
            [this] { ui.searchBox->setFocus(Qt::ShortcutFocusReason); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
            &QWidget::close);
    connect(ui.categoryViewBox, &ComboBox::itemChosen, this, [this] { categoryViews.itemChosen(); });

    connect(ui.browseButton, &QPushButton::clicked, this, [this] { pictureAdder.browse(); });
    connect(ui.addButton, &QPushButton::clicked, this, [this] { pictureAdder.add(); });
    // One picture dropped goes into the add area, to be described; several, or a folder, are added
    // at once. The window takes drops anywhere its controls do not take them themselves.
    auto* drops = new FileDropTarget(this);
    for (QWidget* dropArea : std::initializer_list<QWidget*>{this, ui.addGroup, ui.addPathBox, ui.pictureBox})
        drops->install(dropArea);
    connect(drops, &FileDropTarget::dropped, this, [this](const QList<QUrl>& addresses) {
        const bool folder = addresses.size() == 1 && addresses[0].isLocalFile() &&
                            QFileInfo(addresses[0].toLocalFile()).isDir();
        if (addresses.size() == 1 && !folder)
            pictureAdder.dropped(addresses);
        else
            pictureImporter.importDropped(addresses);
    });
    connect(ui.addCategoryButton, &QPushButton::clicked, this, [this] { categoryEditor.addCategory(); });
    connect(ui.renameCategoryButton, &QPushButton::clicked, this, [this] { categoryEditor.modifyCategory(); });
    connect(ui.modifyCategoriesCheckBox, &QCheckBox::clicked, this, [this] { categoryEditor.switchModes(); });
    connect(ui.favouriteButton, &QPushButton::clicked, this, [this] { favouriteEditor.toggleFavourite(); });
    connect(ui.editInPlaceCheckBox, &QCheckBox::clicked, this, [this] { favouriteEditor.editingNotice(); });
    connect(ui.recordList, &ListView::cellDoubleClickedEvent, this,
            [this](int row, int column) { descriptionEditor.cellDoubleClicked(row, column); });
    connect(ui.inPlaceDescriptionBox, &EditBox::lostFocus, this, [this] { descriptionEditor.commit(); });
    connect(ui.inPlaceDescriptionBox, &EditBox::returnPressed, this, [this] { descriptionEditor.confirm(); });
    connect(ui.inPlaceDescriptionBox, &EditBox::escapePressed, this, [this] { descriptionEditor.cancel(); });
    // What is stored anew is shown at once: in the list's row of the record and in the preview.
    connect(&library.pictures, &PictureLibrary::recordChanged, this, [this](int n) {
        pages.recordChanged(n);
        preview.recordChanged(n);
    });

    connect(ui.contactAuthorButton, &QPushButton::clicked, this, [this] { feedbackLinks.contactAuthor(); });
    connect(ui.joinGroupButton, &QPushButton::clicked, this, [this] { feedbackLinks.joinGroup(); });
    connect(ui.downloadAddressBox, &EditBox::leftButtonDown, this, [this] { feedbackLinks.copyDownloadAddress(); });
    connect(ui.downloadAddressBox, &EditBox::lostFocus, this, [this] { feedbackLinks.hideCopyNotice(); });
}

std::optional<int> MainWindow::startUp() {
    return StartUp(ui, library, services, storeOpening, pages, filter).run();
}

void MainWindow::centreOnScreen() {
    if (const QScreen* screen = this->screen()) {
        QRect frame(QPoint(0, 0), WindowLayout::kOuterSize);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainWindow::sayForAWhile(const QString& text) {
    ui.statusBar->showMessage(text, kSayingMs);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_showingFinished)
        QTimer::singleShot(kShowingFinishedAfterMs, this, &MainWindow::finishShowing);
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_showingFinished)
        QTimer::singleShot(0, this, &MainWindow::finishShowing);
}

void MainWindow::finishShowing() {
    if (std::exchange(m_showingFinished, true))
        return;
    // The icon is drawn from its SVG by a plugin that has to be loaded first, and a grab of a key
    // first fetches the whole keyboard map from the X server: both wait until the window is on
    // the screen.
    setWindowIcon(QIcon(QStringLiteral(":/icons/picture-manager.svg")));
    if (hotKey) {
        HotKeyLabel* feedbackLabel = ui.hotKeyFeedbackLabel;
        services.hotKeys.registerHotKey(this, hotKey->modifiers, hotKey->virtualKey,
                                        [feedbackLabel] { emit feedbackLabel->feedback(); });
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The categories are saved on every change already; this keeps the file in item order too.
    // A description being edited is kept, as losing the focus would keep it.
    if (!m_closed) {
        m_closed = true;
        descriptionEditor.commit();
        categoryEditor.saveCategories();
    }
    event->accept();
}

void MainWindow::offerToAdd(const QString& folder) {
    const QString question =
        QStringLiteral(
            "“%1”不是图库，而是一个放着图片的文件夹。\r\n要把其中的图片添加到你的图库（%2）吗？\r\n"
            "文件夹本身不会有任何改动。")
            .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(LibraryFolder::path()));
    if (services.messages.show(question, MessageBoxService::YesNoQuestion, QStringLiteral("添加图片")) ==
        MessageBoxService::AnswerYes)
        pictureImporter.importDropped({QUrl::fromLocalFile(folder)});
}

int MainWindow::recordOfRow(int row) const {
    const int n = TextRules::textToInteger(ui.recordList->cell(row, 0));
    return n >= 1 && n <= library.pictures.RecordCount() ? n : 0;
}

bool MainWindow::pictureKey(QObject* watched, QKeyCombination pressed) {
    ListView* list = ui.recordList;
    const bool onList = watched == list;
    const int n = onList ? recordOfRow(list->currentRowIndex()) : m_pictureActions.recordOnShow();
    if (pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_C)) {
        m_pictureActions.copyPicture(n);
        return true;
    }
    if (onList && pressed == QKeyCombination(Qt::Key_Delete)) {
        m_pictureActions.deletePicture(n);
        return true;
    }
    if (pressed == QKeyCombination(Qt::Key_Menu) ||
        pressed == QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)) {
        QPoint at = ui.pictureBox->mapToGlobal(ui.pictureBox->rect().center());
        if (onList)
            at = list->viewport()->mapToGlobal(
                list->visualRect(list->model()->index(list->currentRowIndex(), 0)).center());
        if (n > 0)
            m_pictureActions.showMenu(n, at, this);
        return true;
    }
    return false;
}

// While the window is active the hot key is not taken from it: on the list and on the picture it
// steps as it does from other programs. In the list Right and Left step as they do on 下一张.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeyCombination pressed(
        key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier),
        Qt::Key(key->key()));
    if (hotKey && pressed == HotKeySetting::keyCombination(*hotKey)) {
        preview.StepNext();
        return true;
    }
    if (watched == ui.recordList && pressed.keyboardModifiers() == Qt::NoModifier &&
        (pressed.key() == Qt::Key_Right || pressed.key() == Qt::Key_Left)) {
        preview.keyDown(pressed.key() == Qt::Key_Right ? 39 : 37);
        return true;
    }
    if (pictureKey(watched, pressed))
        return true;
    // F2 or Enter on a row opens its description as a double-click does.
    if (watched == ui.recordList && pressed.keyboardModifiers() == Qt::NoModifier &&
        (pressed.key() == Qt::Key_F2 || pressed.key() == Qt::Key_Return || pressed.key() == Qt::Key_Enter)) {
        descriptionEditor.cellDoubleClicked(ui.recordList->currentRowIndex(), 1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
