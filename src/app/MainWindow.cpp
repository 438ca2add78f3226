#include "app/MainWindow.h"

#include "app/AccessibleNames.h"
#include "app/BrowsingViews.h"
#include "app/FocusOrder.h"
#include "app/LayoutBuilder.h"
#include "app/StartUp.h"
#include "app/WindowLayout.h"
#include "app/controls/FileDropTarget.h"
#include "app/platform/X11Activation.h"
#include "library/LibraryState.h"
#include "library/files/LibraryLayout.h"
#include "library/filing/LibraryFolder.h"
#include "library/platform/FatalReport.h"
#include "library/platform/PictureMimeData.h"
#include "library/platform/PlatformServices.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {

// What a user without global hot keys can do instead.
const QString kBindCommands = QStringLiteral(
    "可在桌面的键盘设置中为命令 picture-manager --next 和 picture-manager --pick 设置快捷键");

// A window that is not painted soon after it is shown (one started minimized, say) still gets its
// icon and its hot key by then.
constexpr int kShowingFinishedAfterMs = 500;
// How long a word in the status bar stays.
constexpr int kSayingMs = 10000;

StoreOpening& begunOpening(LibraryState& library) {
    if (!library.opening)
        library.beginOpening(LibraryFolder::path());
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
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      services(services), library(library), storeOpening(begunOpening(library)),
      ui(builtWindow(this, services)),
      pages(library.browsing, library.pictures, ui.pageNumberBox, ui.cleanUpTimer, services.messages),
      preview(library.browsing, library.pictures,
              {ui.pictureBox, ui.recordList, ui.categoryViewBox, ui.recordNumberBox}, services.messages,
              pages),
      searchBox(library.browsing, library.pictures, ui.searchBox),
      categoryViews(
          library.browsing, library.pictures,
          {ui.categoryViewBox, ui.editInPlaceCheckBox, ui.modifyCategoriesCheckBox, ui.addCategoryButton},
          services.messages),
      fingerprints(library.pictures),
      pictureAdder({ui.addPathBox, ui.addDescriptionBox, ui.addCategoryBox, ui.addFavouriteCheckBox,
                    ui.addButton, ui.fileDialog, ui.pictureBox},
                   library, fingerprints, services.messages, preview, [this](const QString& text) { sayForAWhile(text); }),
      pictureImporter(ui.addCategoryBox, library, fingerprints, services.messages, preview, this),
      categoryEditor({ui.addCategoryBox, ui.categoryViewBox, ui.categoryNameBox, ui.addCategoryButton,
                      ui.modifyCategoriesCheckBox},
                     library.categories, services.messages),
      favouriteEditor(library.browsing, library.pictures, ui.editInPlaceCheckBox, services.messages),
      descriptionEditor({ui.recordList, ui.inPlaceDescriptionBox, ui.editInPlaceCheckBox}, library.browsing,
                        library.pictures, services.messages),
      feedbackLinks({ui.downloadAddressBox, ui.copiedNoticeLabel}, services),
      m_pictureActions(
          library, services, preview, favouriteEditor, [this](const QString& text) { sayForAWhile(text); },
          [this] { offerUndoDelete(); }),
      picking(library, services, m_pictureActions, [this](const QString& text) { sayForAWhile(text); }),
      fullScreen(new FullScreenView(ui.pictureBox, this)) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("溯昙图片管理器 V4.O"));
    // The layout's size is the smallest; a larger window gives the preview and the list more room.
    setMinimumSize(WindowLayout::kClientSize);
    resize(WindowLayout::kClientSize);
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
    connectBrowsingViews(library.browsing, library.pictures, library.categories, ui, this);
    bindEvents();
    preview.holdReadingAhead(true);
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

    connect(&library.browsing, &BrowsingModel::currentRowChanged, this,
            [this](int row) { preview.ShowRow(row); });
    // A store that breaks the expectations about it ends the program, after saying so.
    connect(&library.pictures, &PictureLibrary::storeBroken, this, [this](const QString& report) {
        services.messages.show(report, MessageBoxService::Style::Error, FatalReport::kTitle);
        QCoreApplication::exit(FatalReport::kExitCode);
    });
    connect(ui.previousPictureButton, &QPushButton::clicked, this, [this] { preview.StepPrevious(); });
    connect(ui.nextPictureButton, &QPushButton::clicked, this, [this] { preview.StepNext(); });
    connect(ui.nextPictureButton, &KeyButton::arrowKeyPressed, this,
            [this](Qt::Key key) { preview.keyDown(key); });
    connect(&services.hotKeys, &HotKeyService::boundByDesktop, this,
            [this] { sayForAWhile(QStringLiteral("热键由桌面提供")); });
    connect(&services.hotKeys, &HotKeyService::lost, this, [this](const QString& why) {
        sayForAWhile(QStringLiteral("桌面没有提供全局热键（%1）：%2").arg(why, kBindCommands));
    });
    // The global hot keys, pressed in another program.
    connect(&services.hotKeys, &HotKeyService::pressed, this, [this](QKeyCombination key) {
        if (key == hotKey)
            preview.StepNext();
        else if (key == pickHotKey)
            openPicker();
    });
    connect(ui.pictureBox, &PictureBox::leftButtonDown, this, [this] { preview.StepNext(); });
    connect(ui.jumpToRecordButton, &QPushButton::clicked, this, [this] { preview.jumpClicked(); });
    // F11 wherever the focus is in the window; the view steps as the window does.
    connect(new QShortcut(QKeySequence(Qt::Key_F11), this), &QShortcut::activated, fullScreen,
            &FullScreenView::open);
    preview.setPictureListener(
        [this](const Preview::ShownPicture& shown) { fullScreen->previewTakes(shown); });
    connect(fullScreen, &FullScreenView::opened, this, [this] { preview.setLookedAtElsewhere(true); });
    connect(fullScreen, &FullScreenView::closed, this, [this] { preview.setLookedAtElsewhere(false); });
    connect(fullScreen, &FullScreenView::stepForward, this, [this] { preview.StepNext(); });
    connect(fullScreen, &FullScreenView::stepBack, this, [this] { preview.StepPrevious(); });

    // The picture's own menu on a row of the list, on the preview and in the full-screen view.
    ListView* list = ui.recordList;
    const BrowsingModel& browsing = library.browsing;
    list->setDragData(
        [this, &browsing](int row) { return m_pictureActions.dragData(browsing.recordAt(row)); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list, &browsing](QPoint at) {
        if (const int n = browsing.recordAt(list->rowAt(at.y())); n > 0)
            m_pictureActions.showMenu(n, list->viewport()->mapToGlobal(at), this);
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
    // Edit boxes take Ctrl+Z for their own text first.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this), &QShortcut::activated, this,
            [this] { undoDelete(); });
    // A picture from the clipboard into the add area: Ctrl+V (edit boxes take it for text first),
    // or 粘贴图片 on the add area's menu.
    connect(new QShortcut(QKeySequence::Paste, this), &QShortcut::activated, this, &MainWindow::pastePicture);
    ui.addGroup->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.addGroup, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("粘贴图片"), QKeySequence(QKeySequence::Paste), this, &MainWindow::pastePicture);
        menu.exec(ui.addGroup->mapToGlobal(at));
    });
    m_undoDeleteButton->hide();
    ui.statusBar->addPermanentWidget(m_undoDeleteButton);
    connect(m_undoDeleteButton, &QPushButton::clicked, this, [this] { undoDelete(); });
    m_undoDeleteShown.setSingleShot(true);
    m_undoDeleteShown.setInterval(kSayingMs);
    connect(&m_undoDeleteShown, &QTimer::timeout, m_undoDeleteButton, &QWidget::hide);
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
    connect(ui.renameCategoryButton, &QPushButton::clicked, this,
            [this] { categoryEditor.modifyCategory(); });
    connect(ui.modifyCategoriesCheckBox, &QCheckBox::clicked, this, [this] { categoryEditor.switchModes(); });
    connect(ui.favouriteButton, &QPushButton::clicked, this, [this] { favouriteEditor.toggleFavourite(); });
    connect(ui.editInPlaceCheckBox, &QCheckBox::clicked, this, [this] { favouriteEditor.editingNotice(); });
    connect(ui.recordList, &ListView::cellDoubleClickedEvent, this,
            [this](int row, int column) { descriptionEditor.cellDoubleClicked(row, column); });
    connect(ui.inPlaceDescriptionBox, &EditBox::lostFocus, this, [this] { descriptionEditor.commit(); });
    connect(ui.inPlaceDescriptionBox, &EditBox::returnPressed, this, [this] { descriptionEditor.confirm(); });
    connect(ui.inPlaceDescriptionBox, &EditBox::escapePressed, this, [this] { descriptionEditor.cancel(); });

    connect(ui.contactAuthorButton, &QPushButton::clicked, this, [this] { feedbackLinks.contactAuthor(); });
    connect(ui.joinGroupButton, &QPushButton::clicked, this, [this] { feedbackLinks.joinGroup(); });
    connect(ui.downloadAddressBox, &EditBox::leftButtonDown, this,
            [this] { feedbackLinks.copyDownloadAddress(); });
    connect(ui.downloadAddressBox, &EditBox::lostFocus, this, [this] { feedbackLinks.hideCopyNotice(); });
}

std::optional<int> MainWindow::startUp(const QString& picturesToOffer) {
    return StartUp(ui, library, services, storeOpening, pages).run(picturesToOffer);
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

void MainWindow::undoDelete() {
    m_pictureActions.undoDelete();
    if (!m_pictureActions.canUndoDelete())
        m_undoDeleteButton->hide();
}

void MainWindow::offerUndoDelete() {
    m_undoDeleteButton->show();
    m_undoDeleteShown.start();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_showingFinished)
        return;
    // A status bar hides its panels under a message only while they are on the screen: a message
    // given before the window was first shown (the notice of a library that may only be read,
    // which stands until another) is given again now, or the panels' texts would be drawn over it.
    if (const QString said = ui.statusBar->currentMessage(); !said.isEmpty()) {
        ui.statusBar->clearMessage();
        ui.statusBar->showMessage(said);
    }
    QTimer::singleShot(kShowingFinishedAfterMs, this, &MainWindow::finishShowing);
    // The window is on the screen once its platform window is exposed.
    if (QWindow* shown = windowHandle())
        shown->installEventFilter(this);
}

void MainWindow::drawWhileMapping() {
    // A Wayland surface takes no drawing before the compositor has configured it.
    if (!isVisible() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // What the showing asked for besides (the layouts, the controls' updates) is done first, or
    // the exposure would find the window out of date and draw it all again.
    QCoreApplication::sendPostedEvents();
    // Qt paints only a window it is told is on the screen.
    const bool mapped = testAttribute(Qt::WA_Mapped);
    setAttribute(Qt::WA_Mapped);
    repaint();
    setAttribute(Qt::WA_Mapped, mapped);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The window's size as it is now: on Wayland a resize can arrive carrying the size of an
    // earlier configure while the window already has the newer one.
    placeWindowControls(this, size());
}

void MainWindow::finishShowing() {
    if (std::exchange(m_showingFinished, true))
        return;
    preview.holdReadingAhead(false);
    // The icon is drawn from its SVG by a plugin that has to be loaded first, and a grab of a key
    // first fetches the whole keyboard map from the X server: both wait until the window is on
    // the screen.
    setWindowIcon(QIcon(QStringLiteral(":/icons/picture-manager.svg")));
    QStringList ungrabbed;
    const std::pair<std::optional<QKeyCombination>, QString> keys[] = {
        {hotKey, QStringLiteral("切换到下一张图片")}, {pickHotKey, QStringLiteral("打开快速选图")}};
    for (const auto& [key, description] : keys)
        if (key && !services.hotKeys.grab(*key, description))
            ungrabbed.append(QKeySequence(*key).toString(QKeySequence::NativeText));
    // Another program holds the key, or the session lets no program take keys (Wayland): the
    // desktop's own shortcut settings can run the program's commands instead.
    if (!ungrabbed.isEmpty())
        sayForAWhile(QStringLiteral("全局热键 %1 无法使用：%2").arg(ungrabbed.join(QStringLiteral("、")), kBindCommands));
    picking.makeThumbnails();
    fingerprints.refresh();
}

void MainWindow::step(bool forward) {
    if (forward)
        preview.StepNext();
    else
        preview.StepPrevious();
}

void MainWindow::openPicker(const QByteArray& activationToken) {
    // Qt's Wayland platform activates the next window with the token it finds here, once.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    picking.open();
    bringToFront(&picking.picker());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The categories are saved on every change already; this keeps the file in item order too.
    // A description being edited is kept, as losing the focus would keep it.
    if (!m_closed) {
        m_closed = true;
        descriptionEditor.commit();
        categoryEditor.saveCategories();
        emit closing();
    }
    event->accept();
}

void MainWindow::pastePicture() {
    const PastedPicture pasted = pastedPicture(services.clipboard.content());
    if (pasted.files.size() > 1) {
        QList<QUrl> files;
        for (const QString& file : pasted.files)
            files.append(QUrl::fromLocalFile(file));
        pictureImporter.importDropped(files);
        return;
    }
    pictureAdder.paste(pasted);
}

void MainWindow::offerToAdd(const QString& path) {
    if (!QFileInfo(path).isDir()) {
        if (pictureAdder.dropped({QUrl::fromLocalFile(path)}))
            sayForAWhile(QStringLiteral("要添加这张图片，请写上描述、选好分类，再点“添加”"));
        return;
    }
    const QString question =
        QStringLiteral(
            "“%1”不是图库，而是一个放着图片的文件夹。\r\n要把其中的图片添加到你的图库（%2）吗？\r\n"
            "文件夹本身不会有任何改动。")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(LibraryFolder::path()));
    if (services.messages.show(question, MessageBoxService::Style::Question, QStringLiteral("添加图片")) ==
        MessageBoxService::Answer::Yes)
        pictureImporter.importDropped({QUrl::fromLocalFile(path)});
}

bool MainWindow::pictureKey(QObject* watched, QKeyCombination pressed) {
    ListView* list = ui.recordList;
    const bool onList = watched == list;
    const int n =
        onList ? library.browsing.recordAt(list->currentRowIndex()) : m_pictureActions.recordOnShow();
    if (pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_C)) {
        m_pictureActions.copyPicture(n);
        return true;
    }
    if (onList && pressed == QKeyCombination(Qt::Key_Delete)) {
        m_pictureActions.deletePicture(n);
        return true;
    }
    // The list takes Ctrl+Z over from the window's shortcut: it is the undo of a delete here too.
    if (pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Z)) {
        undoDelete();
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
    // Once the exposure is handled (the window drawn or its drawing handed over), the rest of the
    // showing follows.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, this, &MainWindow::finishShowing);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeyCombination pressed(
        key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier),
        Qt::Key(key->key()));
    if (pressed == hotKey) {
        preview.StepNext();
        return true;
    }
    if (pressed == pickHotKey) {
        openPicker();
        return true;
    }
    if (watched == ui.recordList && pressed.keyboardModifiers() == Qt::NoModifier &&
        (pressed.key() == Qt::Key_Right || pressed.key() == Qt::Key_Left)) {
        preview.keyDown(pressed.key());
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
