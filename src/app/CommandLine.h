#pragma once

#include "library/settings/HotKeySetting.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The program's command line: picture-manager [--hotkey KEY] [--pick-hotkey KEY] [--paste-after-pick]
// [LIBRARY], or picture-manager --next | --previous | --pick [LIBRARY] for the window that runs.
namespace CommandLine {

// What a command asks of the window that holds the library, instead of opening it.
enum class Command { None, Next, Previous, Pick };

struct Options {
    QString library; // empty: the default library folder
    Command command = Command::None;
    std::optional<QKeyCombination> hotKey = HotKeySetting::kStandard;
    // Why the hot key setting could not be used (then there is no hot key), for the window to say.
    QString hotKeyProblem;
    // The hot key of the quick picker, the same way.
    std::optional<QKeyCombination> pickHotKey = HotKeySetting::kStandardPick;
    QString pickHotKeyProblem;
    // Whether a pick types Ctrl+V into the window the focus goes back to.
    bool pasteAfterPick = false;
};

// Reads the arguments (the program's name first) and the settings PICTURE_MANAGER_HOTKEY,
// PICTURE_MANAGER_PICK_HOTKEY and PICTURE_MANAGER_PASTE_AFTER_PICK, which the options override. Gives the options, or the exit code to end with at once: 0 after --help or
// --version (printed on stdout), 2 after a bad command line (one line on stderr). An unusable
// hot key means no hot key (not the Down arrow the user wanted to free): it is reported on stderr
// and in `hotKeyProblem`.
std::variant<Options, int> parse(const QStringList& arguments);

// The library folder to open: `argument` when given; otherwise the program's own folder when it
// holds a store (a portable library), else the user's data folder ($XDG_DATA_HOME/picture-manager),
// made an empty library at its first use. Needs no application object.
// `makeUserLibrary` false leaves a missing data folder as it is (a command needs no library made).
QString libraryFolder(const QString& argument, bool makeUserLibrary = true);

// Whether `folder` is no library but a folder of pictures (as a viewer is started on): it has no
// record store and holds at least one picture file.
bool isFolderOfPictures(const QString& folder);

// Whether `path` is a picture file of a type the library takes (as "Open with" starts the program
// on): the user's library opens and offers to take it in.
bool isPictureFile(const QString& path);

} // namespace CommandLine
