#pragma once

#include "library/platform/MessageBoxService.h"

#include <QKeyCombination>
#include <QObject>
#include <QString>

#include <optional>

class QImage;
class QMimeData;
class QWindow;

// A file-open dialog; the chosen full path, or nothing when the user cancels.
class FileDialogService {
  public:
    virtual ~FileDialogService() = default;
    virtual std::optional<QString> openFile(const QString& title, const QString& filter,
                                            const QString& fileName) = 0;
};

// Hands an address to the desktop, which opens it with the program registered for its scheme.
class AddressOpener {
  public:
    virtual ~AddressOpener() = default;
    virtual void open(const QString& address) = 0;
    // Opens the folder of the file `path` in the desktop's file manager, with the file selected
    // where the file manager can do that.
    virtual void showInFolder(const QString& path) = 0;
};

class ClipboardService {
  public:
    virtual ~ClipboardService() = default;
    virtual void setText(const QString& text) = 0;
    // The picture in the forms other programs paste: the picture itself (image/png), the bytes of
    // an animated GIF or WebP as they are (image/gif, image/webp) when `animation` holds them, so
    // that chat programs keep it moving, and the file `path` for file managers (text/uri-list,
    // x-special/gnome-copied-files); with `path` empty, the picture alone, for the programs that
    // take a file form for an attachment.
    virtual void setPicture(const QImage& picture, const QString& path, const QByteArray& animation = {}) = 0;
    // What the clipboard holds now, null when nothing; the clipboard's to keep.
    virtual const QMimeData* content() const = 0;
};

// System-wide hot keys. A key is taken from other programs only: while a window of this program is
// active, it goes to the focused control as any key does.
class HotKeyService : public QObject {
    Q_OBJECT
  public:
    // Takes `key` from the other programs; false when it cannot be had (another program holds it,
    // or the session lets no program take keys). `description` says what it does, for a desktop
    // that lists the shortcuts programs asked for. Where the desktop binds keys on the program's
    // behalf, it answers later: with boundByDesktop() or lost().
    virtual bool grab(QKeyCombination key, const QString& description) = 0;

  signals:
    // A key grabbed was pressed in another program.
    void pressed(QKeyCombination key);
    // The desktop bound the keys asked for (and may let the user choose others).
    void boundByDesktop();
    // The keys asked for are not to be had after all: the desktop has no such service, or refused.
    void lost(const QString& why);
};

// The window of another program that had the keyboard focus when the quick picker opened, to be
// given the focus back, and the picked picture, after the pick.
class FocusReturn {
  public:
    virtual ~FocusReturn() = default;
    // Notes the window that has the keyboard focus now.
    virtual void noteFocusedWindow() = 0;
    // Gives the keyboard focus back to the window noted.
    virtual void giveBack() = 0;
    // Types Ctrl+V into the window that has the focus, as the user would; false when the session
    // lets no program type.
    virtual bool paste() = 0;
};

// A box asking for a password, which it masks as it is typed; the text typed, or nothing when the
// user cancels. `text` says what is asked (and why again, after a wrong one).
class PasswordPrompt {
  public:
    virtual ~PasswordPrompt() = default;
    virtual std::optional<QString> askPassword(const QString& title, const QString& text) = 0;
};

// Takes a window off the screen and puts it back with what it shows kept drawn, where the platform
// can: a window opened often (the quick picker) then comes back at once, without being drawn anew
// unless what it shows changed meanwhile. The program keeps such a window as shown.
class WindowShelf {
  public:
    virtual ~WindowShelf() = default;
    // Takes the shown `window` off the screen; false where the platform cannot, and the window is
    // to be hidden as any window is.
    virtual bool putAway(QWindow& window) = 0;
    // Puts a window put away back on the screen, where it is placed now.
    virtual void putBack(QWindow& window) = 0;
};

// The platform services a window's handlers use, chosen in one place.
struct PlatformServices {
    MessageBoxService& messages;
    FileDialogService& fileDialog;
    AddressOpener& addresses;
    ClipboardService& clipboard;
    HotKeyService& hotKeys;
    PasswordPrompt& passwords;
    FocusReturn& focusReturn;
    WindowShelf& windowShelf;
};
