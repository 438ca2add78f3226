/*
 * Checks how the arguments and the environment become either an exit code or the options to run
 * with, and how the library folder is found. Two tables drive CommandLine::parse: each row sets or
 * clears the environment variables it is about, parses, and clears them again before checking, so
 * no value passes from row to row. An option wins over the variable for the same thing, and a key
 * that cannot be used still lets the program run, without that key and with a problem text.
 * Parsing without a folder gives an empty library, and for an empty name
 * CommandLine::libraryFolder returns the default folder.
 */
#include "app/CommandLine.h"
#include "library/files/LibraryLayout.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<QKeyCombination>)

// The program's command line and its hot key setting.
class TestCommandLine : public QObject {
    Q_OBJECT
  private slots:
    // The rows for arguments(). Where exitCode is 0 or more, the test ends after comparing the
    // code, so the library and hotKey of those rows are not looked at. An empty optional in hotKey
    // means that the program runs without a hot key, which is not the same as the standard one.
    void arguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("setting"); // PICTURE_MANAGER_HOTKEY, "-" for unset
        QTest::addColumn<int>("exitCode");    // -1: the program runs
        QTest::addColumn<QString>("library");
        QTest::addColumn<std::optional<QKeyCombination>>("hotKey");
        // Expected wherever neither the option nor the variable names a key.
        const std::optional<QKeyCombination> down = HotKeySetting::kStandard;
        QTest::newRow("nothing") << QStringList{} << "-" << -1 << "" << down;
        QTest::newRow("help") << QStringList{"--help"} << "-" << 0 << "" << down;
        QTest::newRow("version") << QStringList{"--version"} << "-" << 0 << "" << down;
        // Arguments that cannot be accepted end with 2, while a request for help or the version
        // ends with 0.
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "-" << 2 << "" << down;
        QTest::newRow("two folders") << QStringList{"a", "b"} << "-" << 2 << "" << down;
        QTest::newRow("folder and hot key in any order")
            << QStringList{"photos", "--hotkey", "Ctrl+Alt+Down"} << "-" << -1 << "photos"
            << std::optional<QKeyCombination>(
                   QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Down));
        QTest::newRow("no hot key") << QStringList{"--hotkey", "none"} << "-" << -1 << ""
                                    << std::optional<QKeyCombination>();
        QTest::newRow("setting") << QStringList{} << "Shift+F9" << -1 << ""
                                 << std::optional<QKeyCombination>(
                                        QKeyCombination(Qt::ShiftModifier, Qt::Key_F9));
        // Both sources hold a usable key here, so the result shows which one wins: Q from the
        // option, not F9 from the variable.
        QTest::newRow("option over setting") << QStringList{"--hotkey", "Q"} << "F9" << -1 << ""
                                             << std::optional<QKeyCombination>(QKeyCombination(Qt::Key_Q));
        QTest::newRow("key names in any case") << QStringList{"--hotkey", "ctrl+alt+down"} << "-" << -1 << ""
                                               << std::optional<QKeyCombination>(QKeyCombination(
                                                      Qt::ControlModifier | Qt::AltModifier, Qt::Key_Down));
        QTest::newRow("f key in lower case")
            << QStringList{"--hotkey", "shift+f9"} << "-" << -1 << ""
            << std::optional<QKeyCombination>(QKeyCombination(Qt::ShiftModifier, Qt::Key_F9));
        // An unusable setting gives no hot key, not the Down arrow the user wanted to free.
        QTest::newRow("unusable key: none")
            << QStringList{"--hotkey", "Meta+Tab"} << "-" << -1 << "" << std::optional<QKeyCombination>();
        // Two key strokes in a row, where a hot key is one combination.
        QTest::newRow("unusable setting: none")
            << QStringList{} << "Ctrl+K, Ctrl+L" << -1 << "" << std::optional<QKeyCombination>();
        // Two commands exclude each other, but one command may stand beside a library folder, as
        // the next row shows.
        QTest::newRow("two commands") << QStringList{"--next", "--pick"} << "-" << 2 << "" << down;
        QTest::newRow("a command and its library") << QStringList{"--pick", "photos"} << "-" << -1 << "photos" << down;
        // After `--` a name that begins with dashes is taken as the folder and not as an unknown
        // option.
        QTest::newRow("-- ends options")
            << QStringList{"--", "--odd-folder"} << "-" << -1 << "--odd-folder" << down;
    }
    // The row's name takes part in the checks: hotKeyProblem has to hold a text for rows whose
    // name starts with "unusable" and to be empty for the other rows that run. A new row for a
    // refused key needs that prefix, and renaming one of the present rows breaks its check.
    void arguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, setting);
        QFETCH(int, exitCode);
        QFETCH(QString, library);
        QFETCH(std::optional<QKeyCombination>, hotKey);
        // "-" removes the variable, so a value from the shell that started the tests cannot reach
        // the parser.
        if (setting == u"-")
            qunsetenv("PICTURE_MANAGER_HOTKEY");
        else
            qputenv("PICTURE_MANAGER_HOTKEY", setting.toUtf8());
        // The program's name comes first, as in a real argument list; it is not taken for the
        // library folder.
        const auto parsed = CommandLine::parse(QStringList{"picture-manager"} + arguments);
        // Cleared before the checks, because a failing check returns from the function at once and
        // would leave the value set for the next row.
        qunsetenv("PICTURE_MANAGER_HOTKEY");
        // -1 stands for a run, so 0 has to count as an exit code here.
        if (exitCode >= 0) {
            QVERIFY(std::holds_alternative<int>(parsed));
            QCOMPARE(std::get<int>(parsed), exitCode);
            return;
        }
        QVERIFY(std::holds_alternative<CommandLine::Options>(parsed));
        QCOMPARE(std::get<CommandLine::Options>(parsed).library, library);
        const CommandLine::Options& options = std::get<CommandLine::Options>(parsed);
        QVERIFY(options.hotKey == hotKey);
        // Why a setting was not taken is kept for the window to say.
        QCOMPARE(options.hotKeyProblem.isEmpty(),
                 !QByteArray(QTest::currentDataTag()).startsWith("unusable"));
    }

    // The quick picker's hot key follows the step key's rules; one key cannot be both.
    void pickHotKeyAndPasteAfterPick_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("setting"); // PICTURE_MANAGER_PICK_HOTKEY, "-" for unset
        QTest::addColumn<QString>("pasteSetting"); // PICTURE_MANAGER_PASTE_AFTER_PICK, "-" for unset
        QTest::addColumn<std::optional<QKeyCombination>>("pickHotKey");
        QTest::addColumn<bool>("problem");
        QTest::addColumn<bool>("paste");
        const std::optional<QKeyCombination> ctrlAltP = HotKeySetting::kStandardPick;
        // No key at all. The problem column tells the two ways to get there apart: `none` asked
        // for on the command line is no problem, while a refused key such as Ctrl+Enter is one.
        const std::optional<QKeyCombination> none;
        const std::optional<QKeyCombination> f8{QKeyCombination(Qt::Key_F8)};
        QTest::newRow("defaults") << QStringList{} << "-" << "-" << ctrlAltP << false << false;
        QTest::newRow("option") << QStringList{"--pick-hotkey", "f8"} << "-" << "-" << f8 << false << false;
        QTest::newRow("setting") << QStringList{} << "F8" << "-" << f8 << false << false;
        QTest::newRow("option over setting") << QStringList{"--pick-hotkey", "none"} << "F8" << "-" << none << false
                                             << false;
        QTest::newRow("unusable") << QStringList{"--pick-hotkey", "Ctrl+Enter"} << "-" << "-" << none << true << false;
        // With F8 given for both, the quick picker goes without a key and a problem is kept.
        QTest::newRow("the step key") << QStringList{"--hotkey", "F8", "--pick-hotkey", "F8"} << "-" << "-" << none
                                      << true << false;
        QTest::newRow("paste option") << QStringList{"--paste-after-pick"} << "-" << "-" << ctrlAltP << false << true;
        QTest::newRow("paste setting") << QStringList{} << "-" << "yes" << ctrlAltP << false << true;
        // The variable being set is not enough: its value counts, and "0" leaves pasting off where
        // "yes" turns it on.
        QTest::newRow("paste setting off") << QStringList{} << "-" << "0" << ctrlAltP << false << false;
    }
    void pickHotKeyAndPasteAfterPick() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, setting);
        QFETCH(QString, pasteSetting);
        QFETCH(std::optional<QKeyCombination>, pickHotKey);
        QFETCH(bool, problem);
        QFETCH(bool, paste);
        // Sets one variable for the row, or removes it for "-".
        const auto setEnvironment = [](const char* name, const QString& value) {
            if (value == u"-")
                qunsetenv(name);
            else
                qputenv(name, value.toUtf8());
        };
        setEnvironment("PICTURE_MANAGER_PICK_HOTKEY", setting);
        setEnvironment("PICTURE_MANAGER_PASTE_AFTER_PICK", pasteSetting);
        const auto parsed = CommandLine::parse(QStringList{"picture-manager"} + arguments);
        qunsetenv("PICTURE_MANAGER_PICK_HOTKEY");
        qunsetenv("PICTURE_MANAGER_PASTE_AFTER_PICK");
        // Each row has to give options, even those with a refused key: a bad pick key does not end
        // the program.
        QVERIFY(std::holds_alternative<CommandLine::Options>(parsed));
        const CommandLine::Options& options = std::get<CommandLine::Options>(parsed);
        QVERIFY(options.pickHotKey == pickHotKey);
        QCOMPARE(!options.pickHotKeyProblem.isEmpty(), problem);
        QCOMPARE(options.pasteAfterPick, paste);
    }

    void libraryFolderDefaultsToTheUsersDataFolder() {
        QTemporaryDir home;
        // Points the user's data folder at a temporary one, so the library made below does not
        // land in the real one.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        // A folder that is named is made absolute from the current directory, and the data folder
        // plays no part.
        QCOMPARE(CommandLine::libraryFolder("relative/lib"),
                 QDir::current().absoluteFilePath("relative/lib"));
        // The test program's folder holds no store: the user's data folder is made a library.
        const QString folder = CommandLine::libraryFolder(QString());
        QCOMPARE(folder, home.filePath("picture-manager"));
        // The call itself made the library: a new temporary folder held neither the store nor the
        // data directory.
        QVERIFY(QFileInfo::exists(folder + "/data.edb"));
        QVERIFY(QFileInfo(folder + "/data").isDir());
        QCOMPARE(CommandLine::libraryFolder(QString()), folder); // made once, opened later
        qunsetenv("XDG_DATA_HOME");
    }
};

// Needs no display: parsing and finding the folder work without a GUI application object.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
