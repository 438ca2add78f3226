#pragma once

#include "app/MainWindowControls.h"
#include "browse/FullScreenView.h"
#include "browse/PagedList.h"
#include "browse/Preview.h"
#include "edit/CategoryEditor.h"
#include "edit/DescriptionEditor.h"
#include "edit/FavouriteEditor.h"
#include "edit/PictureAdder.h"
#include "edit/PictureImporter.h"
#include "feedback/FeedbackLinks.h"
#include "library/likeness/PictureFingerprints.h"
#include "library/settings/HotKeySetting.h"
#include "library/store/StoreOpening.h"
#include "pick/Picking.h"
#include "search/CategoryViews.h"
#include "search/SearchBox.h"
#include "use/PictureActions.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>

struct LibraryState;
struct PlatformServices;

// The program's window: its layout, the handlers of its controls and the bindings between them.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    MainWindow(PlatformServices& services, LibraryState& library);
    ~MainWindow() override;

    // The global hot key the window grabs once it is first painted (the Down arrow unless set),
    // none for no hot key.
    void setHotKey(std::optional<QKeyCombination> key) { hotKey = key; }
    // The global hot key that opens the quick picker (Ctrl+Alt+P unless set), none for none; and
    // whether a pick types Ctrl+V where the focus goes back.
    void setPickHotKey(std::optional<QKeyCombination> key) { pickHotKey = key; }
    void setPasteAfterPick(bool paste) { picking.setPasteAfterPick(paste); }
    // Opens the quick picker over the window that has the focus; `activationToken`, when given, is
    // the desktop's leave for it to take the focus (a command's, on Wayland).
    void openPicker(const QByteArray& activationToken = {});
    // Steps the preview as the hot key does: forward, or back.
    void step(bool forward);
    // Loads the library; the exit code when the program has to stop at once, none when it runs.
    // `picturesToOffer` goes to the window that holds the library already, if one does.
    std::optional<int> startUp(const QString& picturesToOffer = {});
    void centreOnScreen();
    // Says `text` in the status bar for some seconds, over its panels (a user started from the
    // desktop sees no error output).
    void sayForAWhile(const QString& text);

    // Asks whether to add the pictures of `path`, a folder that is no library, and adds them
    // when the user agrees, as if the folder had been dropped on the window; a picture file is
    // put into the add area, to be described and added, as if it had been dropped there.
    void offerToAdd(const QString& path);
    // Takes the clipboard's picture into the add area (several files into the library at once).
    void pastePicture();

    // Draws the window while the display server maps it, once show() has asked for that: the
    // round trip is no longer waited out first, and the exposure only hands the drawing over.
    void drawWhileMapping();

    MainWindowControls& controls() { return ui; }
    FullScreenView* fullScreenView() const { return fullScreen; }
    PictureActions& pictureActions() { return m_pictureActions; }
    Picking& pickingPictures() { return picking; }
    PictureFingerprints& pictureFingerprints() { return fingerprints; }

  signals:
    // The window is closed, its size and place as the user leaves them.
    void closing();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void bindEvents();
    // What nobody waits for while the window is first shown: its icon and the global hot key.
    // Done once, after the window is first on the screen.
    void finishShowing();
    // Ctrl+C, Delete, Ctrl+Z and the menu keys on the list (the record of its current row) or the
    // picture (the record on preview); true when the key was one of them.
    bool pictureKey(QObject* watched, QKeyCombination pressed);
    // Shows 撤销删除 in the status bar for a while, and hides it once no delete is left to undo.
    void offerUndoDelete();
    void undoDelete();

    PlatformServices& services;
    LibraryState& library;
    // Begun before the controls are built (unless it was earlier), so that both go on at once.
    StoreOpening& storeOpening;
    MainWindowControls ui;
    PagedList pages;
    Preview preview;
    SearchBox searchBox;
    CategoryViews categoryViews;
    PictureFingerprints fingerprints;
    PictureAdder pictureAdder;
    PictureImporter pictureImporter;
    CategoryEditor categoryEditor;
    FavouriteEditor favouriteEditor;
    DescriptionEditor descriptionEditor;
    FeedbackLinks feedbackLinks;
    PictureActions m_pictureActions;
    Picking picking;
    FullScreenView* fullScreen;
    QPushButton* m_undoDeleteButton = new QPushButton(QStringLiteral("撤销删除"));
    QTimer m_undoDeleteShown;
    bool m_closed = false;
    bool m_showingFinished = false;
    std::optional<QKeyCombination> hotKey = HotKeySetting::kStandard;
    std::optional<QKeyCombination> pickHotKey = HotKeySetting::kStandardPick;
};
