/*
 * Turns the arguments and the PICTURE_MANAGER_ settings of the environment into an Options value,
 * or into an exit code once help, the version or a usage error has been printed. Environment
 * settings are read first and the matching hot key options after them, so the command line wins. A
 * hot key that cannot be used does not stop the start: it is dropped, reported on stderr and kept
 * as a message in the options. Choosing the library folder is a separate step, and the path tests
 * at the end tell pictures from a library, which is known by its store file.
 */
#include "app/CommandLine.h"

#include "library/files/LibraryLayout.h"
#include "library/filing/LibraryFolder.h"
#include "library/filing/PictureFiling.h"
#include "library/filing/PictureImport.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace CommandLine {

namespace {

// The text is passed as an argument and not as the format, so a percent sign in a path or key
// prints as it is.
void printLine(FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

// The two global hot keys: the step's and the quick picker's.
struct HotKeyKind {
    // Plain ASCII, as it is read back as Latin-1, for the line on stderr.
    const char* english; // "hot key"
    // UTF-8, for the message kept in the options.
    const char* chinese; // "全局热键"
};
constexpr HotKeyKind kStepKey{"hot key", "全局热键"};
constexpr HotKeyKind kPickKey{"pick hot key", "选图热键"};

// The hot key a setting names, or none after saying why the setting cannot be used.
std::optional<QKeyCombination> hotKeyOf(const QString& text, const char* from, HotKeyKind kind, QString* unusable) {
    // On return `unusable` is empty if the text parsed and holds the reason if not, which tells a
    // refused setting from one that was accepted.
    QString problem;
    if (const auto key = HotKeySetting::parse(text, &problem)) {
        // The same message string is passed for the environment and then for the option. With a
        // bad PICTURE_MANAGER_HOTKEY and a good --hotkey F9, the first complaint must not outlive
        // the second call.
        unusable->clear();
        return *key;
    }
    // All values go into one arg call, so a %1 typed in the setting is not taken for a place to
    // fill.
    printLine(stderr, QStringLiteral("picture-manager: %1 %2; running without a %3")
                          .arg(QString::fromLatin1(from), problem, QString::fromLatin1(kind.english)));
    *unusable = QStringLiteral("热键设置“%1”无法使用，本次运行没有%2").arg(text, QString::fromUtf8(kind.chinese));
    return std::nullopt;
}

// An unset variable arrives as an empty string and counts as off. Blanks are not trimmed, so "
// yes" is off too.
bool isSwitchedOn(const QString& setting) {
    return setting == u"1" || setting.compare(u"yes", Qt::CaseInsensitive) == 0 ||
           setting.compare(u"on", Qt::CaseInsensitive) == 0 || setting.compare(u"true", Qt::CaseInsensitive) == 0;
}

} // namespace

// The int is the exit code to end with: 0 after help or the version, 2 after a usage error.
// Nothing more is to be printed for it.
std::variant<Options, int> parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("溯昙图片管理器 V4.O: browse, search and describe a library of up to 999 pictures."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version and exit."));
    const QCommandLineOption hotKey(
        QStringLiteral("hotkey"),
        QStringLiteral("The global hot key that steps to the next picture from any program, in Qt's key "
                       "text (Down, Ctrl+Alt+Down, F9), or none. Default: the setting "
                       "PICTURE_MANAGER_HOTKEY, else Down."),
        QStringLiteral("KEY"));
    const QCommandLineOption pickHotKey(
        QStringLiteral("pick-hotkey"),
        QStringLiteral("The global hot key that opens the quick picker from any program, as --hotkey, or "
                       "none. Default: the setting PICTURE_MANAGER_PICK_HOTKEY, else Ctrl+Alt+P."),
        QStringLiteral("KEY"));
    const QCommandLineOption pasteAfterPick(
        QStringLiteral("paste-after-pick"),
        QStringLiteral("After a pick in the quick picker, type Ctrl+V into the window it gave the focus "
                       "back to. Default: the setting PICTURE_MANAGER_PASTE_AFTER_PICK (1 or yes), else off."));
    const QCommandLineOption next(QStringLiteral("next"),
                                  QStringLiteral("Step the running window of the library to the next picture, "
                                                 "as the hot key does, and exit (1 when no window runs)."));
    const QCommandLineOption previous(QStringLiteral("previous"),
                                      QStringLiteral("Step the running window back one picture, and exit."));
    const QCommandLineOption pick(QStringLiteral("pick"),
                                  QStringLiteral("Open the quick picker of the running window, as the pick "
                                                 "hot key does, and exit (1 when no window runs)."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(next);
    parser.addOption(previous);
    parser.addOption(pick);
    parser.addOption(hotKey);
    parser.addOption(pickHotKey);
    parser.addOption(pasteAfterPick);
    parser.addPositionalArgument(
        QStringLiteral("LIBRARY"),
        QStringLiteral("The library folder (data.edb, data/, 配置.ini). Default: the program's own folder "
                       "when it holds data.edb, else $XDG_DATA_HOME/picture-manager. A folder of pictures "
                       "or a picture file instead opens the default library and offers to add them."),
        QStringLiteral("[LIBRARY]"));
    // parse, unlike process, neither prints nor exits, so the wording and the exit code stay with
    // this function. It comes before the test for help, so an unknown option beside --help is
    // still an error.
    if (!parser.parse(arguments)) {
        // Qt's message ends in a full stop, which is cut because "; try --help" follows.
        QString problem = parser.errorText();
        if (problem.endsWith(u'.'))
            problem.chop(1);
        printLine(stderr, QStringLiteral("picture-manager: ") + problem + QStringLiteral("; try --help"));
        return 2;
    }
    if (parser.isSet(help)) {
        // Qt writes this placeholder in the usage line when no application object exists yet.
        printLine(stdout, parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                    QStringLiteral("picture-manager")));
        return 0;
    }
    if (parser.isSet(version)) {
        // The version macro must be a string literal, as it is joined to the text at compile time.
        printLine(stdout, QStringLiteral("picture-manager " PICTURE_MANAGER_VERSION));
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        // The separator closes one quote and opens the next, so two folders show as "a" "b".
        printLine(stderr,
                  QStringLiteral("picture-manager: one library folder at most, not \"%1\"; try --help")
                      .arg(positional.join(QStringLiteral("\" \""))));
        return 2;
    }
    Options options;
    // Empty when no folder was given, which libraryFolder takes as a request for the default.
    options.library = positional.value(0);
    // Repeating one option is accepted, but two different ones, such as --next with --pick, end
    // with 2.
    for (const auto& [option, command] : {std::pair{&next, Command::Next}, std::pair{&previous, Command::Previous},
                                          std::pair{&pick, Command::Pick}}) {
        if (!parser.isSet(*option))
            continue;
        if (options.command != Command::None) {
            printLine(stderr, QStringLiteral("picture-manager: one of --next, --previous and --pick at most; try --help"));
            return 2;
        }
        options.command = command;
    }
    // Tests whether the variable is set, not whether it has text, so an empty one is parsed too.
    // With neither variable nor option, the key Options starts with stays.
    if (qEnvironmentVariableIsSet("PICTURE_MANAGER_HOTKEY"))
        options.hotKey = hotKeyOf(qEnvironmentVariable("PICTURE_MANAGER_HOTKEY"), "PICTURE_MANAGER_HOTKEY:",
                                  kStepKey, &options.hotKeyProblem);
    // Replaces whatever the environment gave, even when this value is refused: the run then has no
    // step key rather than the environment's.
    if (parser.isSet(hotKey))
        options.hotKey = hotKeyOf(parser.value(hotKey), "--hotkey:", kStepKey, &options.hotKeyProblem);
    if (qEnvironmentVariableIsSet("PICTURE_MANAGER_PICK_HOTKEY"))
        options.pickHotKey = hotKeyOf(qEnvironmentVariable("PICTURE_MANAGER_PICK_HOTKEY"),
                                      "PICTURE_MANAGER_PICK_HOTKEY:", kPickKey, &options.pickHotKeyProblem);
    if (parser.isSet(pickHotKey))
        options.pickHotKey =
            hotKeyOf(parser.value(pickHotKey), "--pick-hotkey:", kPickKey, &options.pickHotKeyProblem);
    // One key cannot do both: it steps, as it did before the picker had a key.
    if (options.pickHotKey && options.pickHotKey == options.hotKey) {
        // Compared only after both keys are final, so a clash with a default counts: --hotkey
        // Ctrl+Alt+P alone takes the picker's default key away. Two absent keys would also compare
        // equal, hence the test that there is a pick key at all.
        printLine(stderr, QStringLiteral("picture-manager: the pick hot key is the step hot key; running "
                                         "without a pick hot key"));
        options.pickHotKeyProblem = QStringLiteral("选图热键与全局热键相同，本次运行没有选图热键");
        options.pickHotKey.reset();
    }
    // Either one is enough; the option can only switch this on, not override a setting that is on.
    options.pasteAfterPick =
        parser.isSet(pasteAfterPick) || isSwitchedOn(qEnvironmentVariable("PICTURE_MANAGER_PASTE_AFTER_PICK"));
    return options;
}

// The first match wins: the argument, the program's own folder, then the user's data folder. An
// argument is only made absolute, not checked for existence. Without `makeUserLibrary` nothing is
// created on disk.
QString libraryFolder(const QString& argument, bool makeUserLibrary) {
    if (!argument.isEmpty())
        return QDir(argument).absolutePath();
    // Asked before the application object exists, which would know it too.
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (QFileInfo::exists(QDir(programFolder).filePath(LibraryLayout::kStoreFileName)))
        return programFolder;
    // The generic location leaves out the application's name, so the folder is the same whether or
    // not one has been set.
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                               QStringLiteral("/picture-manager");
    QString error;
    // An empty library is made only where no store file exists. A failure is reported but the path
    // is still returned, so the caller must cope with a folder that holds no library.
    if (makeUserLibrary && !QFileInfo::exists(QDir(userFolder).filePath(LibraryLayout::kStoreFileName)) &&
        !LibraryFolder::createEmpty(userFolder, &error))
        printLine(stderr,
                  QStringLiteral("picture-manager: cannot make the library %1: %2").arg(userFolder, error));
    return userFolder;
}

// The empty path is refused first because QDir would take it for the current folder. One picture
// directly in the folder is enough; subfolders are not searched.
bool isFolderOfPictures(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir() ||
        QFileInfo::exists(QDir(folder).filePath(LibraryLayout::kStoreFileName)))
        return false;
    // Names come as raw bytes and are decoded by Qt's file name rules only to build the path.
    const QList<QByteArray> names = PictureImport::entryNames(folder);
    return std::any_of(names.cbegin(), names.cend(), [&folder](const QByteArray& name) {
        return isPictureFile(QDir(folder).filePath(QFile::decodeName(name)));
    });
}

// Goes by the extension and does not open the file. A folder named like a picture fails the second
// test.
bool isPictureFile(const QString& path) {
    return PictureFiling::hasPictureExtension(path) && QFileInfo(path).isFile();
}

} // namespace CommandLine
