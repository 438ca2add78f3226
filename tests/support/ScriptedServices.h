#pragma once

#include "library/platform/PlatformServices.h"

#include <QImage>
#include <QList>
#include <QMimeData>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

// Test doubles of the platform services: they record what the program asked for and answer from
// a script.
class ScriptedMessageBox : public MessageBoxService {
  public:
    struct Shown {
        QString text;
        Style style;
        QString title;
        QString details; // the system's own texts, shown apart
    };
    QList<Shown> shown;
    std::deque<Answer> answers; // answers in order; OK (or Yes for a question) when the script is empty
    bool echoToStdout = false;  // each box as a line "MESSAGE[title|style name]text"
    static const char* styleName(Style style);
    // Runs while a box is "open", before it is answered.
    std::function<void(const Shown&)> whileShown;

  protected:
    Answer present(const QString& text, Style style, const QString& title, const QString& details) override;
};

class ScriptedFileDialog : public FileDialogService {
  public:
    struct Opened {
        QString title, filter, fileName;
    };
    QList<Opened> opened;
    std::deque<std::optional<QString>> answers; // nullopt cancels; cancel when empty
    std::optional<QString> openFile(const QString& title, const QString& filter,
                                    const QString& fileName) override;
};

class RecordingAddressOpener : public AddressOpener {
  public:
    QStringList opened;
    QStringList shownInFolder;
    void open(const QString& address) override { opened.append(address); }
    void showInFolder(const QString& path) override { shownInFolder.append(path); }
};

class RecordingClipboard : public ClipboardService {
  public:
    QStringList texts;
    struct Picture {
        QImage picture;
        QString path;
        QByteArray animation;
    };
    QList<Picture> pictures;
    void setText(const QString& text) override { texts.append(text); }
    void setPicture(const QImage& picture, const QString& path, const QByteArray& animation) override {
        pictures.append({picture, path, animation});
    }
    // What a test puts on the clipboard for the program to take.
    std::unique_ptr<QMimeData> held;
    const QMimeData* content() const override { return held.get(); }
};

class ScriptedHotKeys : public HotKeyService {
  public:
    QList<QKeyCombination> grabbed;
    bool refuse = false; // as a session that lets no program take keys
    bool grab(QKeyCombination key, const QString&) override {
        if (refuse)
            return false;
        grabbed.append(key);
        return true;
    }
    // The key grabbed `index`th pressed in another program.
    void press(int index = 0) { emit pressed(grabbed.at(index)); }
};

class ScriptedPasswordPrompt : public PasswordPrompt {
  public:
    struct Asked {
        QString title, text;
    };
    QList<Asked> asked;
    std::deque<std::optional<QString>> answers; // nullopt cancels; cancel when empty
    std::optional<QString> askPassword(const QString& title, const QString& text) override {
        asked.append({title, text});
        if (answers.empty())
            return std::nullopt;
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Records what the quick picker asks of the window it gives the focus back to.
class RecordingFocusReturn : public FocusReturn {
  public:
    int noted = 0;
    int givenBack = 0;
    int pasted = 0;
    void noteFocusedWindow() override { ++noted; }
    void giveBack() override { ++givenBack; }
    bool paste() override {
        ++pasted;
        return true;
    }
};

// Keeps windows put away where they are when told to (`keeps`), or hands them to the platform's
// shelf when one is given (on a real X server); counts what it is asked.
class ScriptedWindowShelf : public WindowShelf {
  public:
    bool keeps = false;
    WindowShelf* platform = nullptr;
    int putAwayCount = 0;
    int putBackCount = 0;
    bool putAway(QWindow& window) override {
        ++putAwayCount;
        return platform ? platform->putAway(window) : keeps;
    }
    void putBack(QWindow& window) override {
        ++putBackCount;
        if (platform)
            platform->putBack(window);
    }
};

struct ScriptedServices {
    ScriptedMessageBox messages;
    ScriptedFileDialog fileDialog;
    RecordingAddressOpener addresses;
    RecordingClipboard clipboard;
    ScriptedHotKeys hotKeys;
    ScriptedPasswordPrompt passwords;
    RecordingFocusReturn focusReturn;
    ScriptedWindowShelf windowShelf;
    PlatformServices services() {
        return {messages, fileDialog, addresses, clipboard, hotKeys, passwords, focusReturn, windowShelf};
    }
};
