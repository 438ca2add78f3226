#pragma once

#include "library/platform/PlatformServices.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <memory>

// The program's platform services: Qt dialogs, the desktop opener, the clipboard and an X11 key
// grab for the global hot key.
class PortalShortcuts;

class QtMessageBox : public MessageBoxService {
  protected:
    Answer present(const QString& text, Style style, const QString& title, const QString& details) override;
};

class QtFileDialog : public FileDialogService {
  public:
    std::optional<QString> openFile(const QString& title, const QString& filter,
                                    const QString& fileName) override;
};

class DesktopAddressOpener : public AddressOpener {
  public:
    void open(const QString& address) override;
    void showInFolder(const QString& path) override;
};

class QtClipboard : public ClipboardService {
  public:
    void setText(const QString& text) override;
    void setPicture(const QImage& picture, const QString& path, const QByteArray& animation) override;
    const QMimeData* content() const override;
};

class QtPasswordPrompt : public PasswordPrompt {
  public:
    std::optional<QString> askPassword(const QString& title, const QString& text) override;
};

class X11HotKeys : public HotKeyService {
  public:
    X11HotKeys();
    ~X11HotKeys() override;
    bool grab(QKeyCombination key, const QString& description = {}) override;

  private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
    QMetaObject::Connection m_followsActivation;
};

// The session's hot keys: taken from the X server under X11; asked of the desktop's global
// shortcuts portal where no program may take keys (Wayland), which answers later.
class DesktopHotKeys : public HotKeyService {
  public:
    DesktopHotKeys();
    ~DesktopHotKeys() override;
    bool grab(QKeyCombination key, const QString& description) override;

  private:
    X11HotKeys m_x11;
    // Made at the first grab on a session with the portal.
    std::unique_ptr<PortalShortcuts> m_portal;
};

// The window noted is X11's active window; the paste is typed through the XTest extension.
class X11FocusReturn : public FocusReturn {
  public:
    void noteFocusedWindow() override;
    void giveBack() override;
    bool paste() override;

  private:
    quintptr m_window = 0;
};

// A window is put away as X11 withdraws it and put back as mapped again, with the window
// manager's state for it (above the others) as it was; Qt keeps its drawing meanwhile. Off X11 (on
// Wayland) nothing is put away.
class X11WindowShelf : public WindowShelf {
  public:
    bool putAway(QWindow& window) override;
    void putBack(QWindow& window) override;

  private:
    // The _NET_WM_STATE atoms of each window put away: the window manager drops the property of a
    // window taken off the screen and reads it again from a window mapped.
    QHash<quintptr, QList<long>> m_states;
};

struct QtPlatform {
    QtMessageBox messages;
    QtFileDialog fileDialog;
    DesktopAddressOpener addresses;
    QtClipboard clipboard;
    DesktopHotKeys hotKeys;
    QtPasswordPrompt passwords;
    X11FocusReturn focusReturn;
    X11WindowShelf windowShelf;
    PlatformServices services() {
        return {messages, fileDialog, addresses, clipboard, hotKeys, passwords, focusReturn, windowShelf};
    }
};
