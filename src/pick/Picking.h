#pragma once

#include "library/thumbnails/PictureThumbnails.h"
#include "pick/QuickPicker.h"

#include <QTimer>

#include <functional>

struct LibraryState;
class PictureActions;
struct PlatformServices;

// A picture handed to another program in a few keys: the quick picker opened over the window
// that has the focus, and a pick put on the clipboard as a copy puts it, noted as picked, with the
// focus given back (and, when asked for, Ctrl+V typed there).
class Picking : public QObject {
    Q_OBJECT
  public:
    // `say` tells the user, in the window's status bar, what was picked.
    Picking(LibraryState& library, PlatformServices& services, PictureActions& actions,
            std::function<void(const QString&)> say);

    void setPasteAfterPick(bool paste) { m_pasteAfterPick = paste; }
    // Opens the picker, noting the window that had the focus.
    void open();
    // Makes the thumbnails that are missing, in the background, and keeps them current as
    // pictures are added.
    void makeThumbnails();

    QuickPicker& picker() { return m_picker; }
    PictureThumbnails& thumbnails() { return m_thumbnails; }

    // How long the focus is given to go back before Ctrl+V is typed.
    static constexpr int kPasteDelayMs = 150;

  private:
    void pick(int n);

    LibraryState& m_library;
    PlatformServices& m_services;
    PictureActions& m_actions;
    std::function<void(const QString&)> m_say;
    PictureThumbnails m_thumbnails;
    QuickPicker m_picker;
    bool m_pasteAfterPick = false;
};
