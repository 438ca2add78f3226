/*
 * Turns one command line into one call of a store command and makes the command's result the exit
 * code of the process. The password is taken from the environment before the Qt application object
 * exists, and only then are the options parsed. The command is looked up in a table that says
 * which arguments and options it takes, and a mismatch ends the run with code 2 before a library
 * is touched. What passes goes to LibraryTool or LibraryMaintenance, which write to the two
 * streams made here.
 */
#include "LibraryMaintenance.h"
#include "LibraryTool.h"
#include "library/store/ProcessGuard.h"
#include "library/store/StorePassword.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>
#include <QTextStream>

#include <cstring>
#include <memory>

namespace {

// Nothing ties this text to the command table and the option list in main: a command or option
// changed there has to be changed here by hand.
const char kUsage[] =
    "usage: picture-store [--help] [--version] COMMAND LIBRARY [options]\n"
    "\n"
    "Makes and inspects a picture library: the folder that holds data.edb and data/.\n"
    "The store password is the setting PICTURE_STORE_PASSWORD (the library default when unset).\n"
    "\n"
    "commands:\n"
    "  init LIBRARY                      create LIBRARY, LIBRARY/data/ and an empty data.edb\n"
    "  import LIBRARY FOLDER [--category N] [--descriptions FILE.csv] [--no-text]\n"
    "                                    add every picture of FOLDER but those the library holds\n"
    "                                    already (the same pixels, in whatever file), naming what\n"
    "                                    it skips and what looks like a record's picture or one\n"
    "                                    before it: those the CSV (UTF-8, RFC 4180) names first,\n"
    "                                    in its order, then the rest in name order; a CSV record\n"
    "                                    holds \"file name,description[,category number[,favourite\n"
    "                                    true/false]]\";\n"
    "                                    a picture the CSV does not describe gets the text read in\n"
    "                                    it as description (its file name when it has none; not\n"
    "                                    with --no-text); Ctrl+C stops the reading, not the import\n"
    "  list LIBRARY [--csv] [--search TEXT]\n"
    "                                    one line per record with its five fields, a tab between\n"
    "                                    them (\\n, \\r, \\t and \\\\ stand for line breaks, tabs and\n"
    "                                    backslashes in a field); with --search only the records\n"
    "                                    whose description the program's search finds for TEXT\n"
    "  check LIBRARY [--duplicates]      report missing files, stray files, wrong serials and\n"
    "                                    field types; exit code 1 when anything was found; with\n"
    "                                    --duplicates instead the records that hold the same\n"
    "                                    picture (the same pixels in any file) or pictures that\n"
    "                                    look alike (shrunk or compressed again)\n"
    "  describe LIBRARY [--all]          give the records without a description the text read in\n"
    "                                    their pictures (every record with --all, asked first);\n"
    "                                    each is written as it is read: stopped, the next run goes\n"
    "                                    on with the rest\n"
    "  repair LIBRARY                    finish the adds and removals that were cut short, as the\n"
    "                                    program's start does: a file set aside whose name a record\n"
    "                                    holds goes back in place, any other is removed\n"
    "  demo LIBRARY                      create a demo library of 40 generated pictures\n"
    "  export LIBRARY FOLDER             write every picture under its file name and\n"
    "                                    descriptions.csv (file name, description, category,\n"
    "                                    favourite; in record order) into the new or empty FOLDER\n"
    "  backup LIBRARY ARCHIVE.tar.gz     a consistent copy of data.edb, data/ and 配置.ini\n"
    "  remove LIBRARY N                  remove record N and its picture; later records move down\n"
    "  rekey LIBRARY                     change the store password: the new one is read from the\n"
    "                                    terminal (twice, not shown) or as one line of standard input\n"
    "\n"
    "Commands that change or copy a library refuse while the program or another command uses it;\n"
    "stopped at any moment, they leave the library whole.\n"
    "\n"
    "options may stand anywhere; -- ends them. --help shows this text, --version the version.\n";

// The caller picks stream and code: --help goes to standard output with 0, a command line without
// a command to standard error with 2.
int usage(QTextStream& stream, int code) {
    stream << kUsage;
    stream.flush();
    return code;
}

// Takes the text by value so that it can cut a closing full stop, which Qt's parser messages
// carry: "Unknown option 'x'." comes out as "picture-store: Unknown option 'x'; try --help".
int badCommandLine(QTextStream& err, QString problem) {
    if (problem.endsWith(u'.'))
        problem.chop(1);
    err << "picture-store: " << problem << "; try --help" << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    // Stands first so that it is in force before the password is handled on the next line.
    ProcessGuard::keepMemoryPrivate();
    // Needs argv as the system passed it, so it runs before the application object, whose
    // constructor may remove arguments it recognises.
    takeStorePasswordFromEnvironment(argv);
    // Only the demo paints pictures, which needs a (display-less) platform.
    const bool painting =
        std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "demo") == 0; });
    // Has to be set before QGuiApplication is constructed, which loads the platform plugin. A
    // platform the user chose is kept; an empty value counts as unset.
    if (painting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(painting ? new QGuiApplication(argc, argv)
                                                   : new QCoreApplication(argc, argv));
    QTextStream out(stdout), err(stderr);
    QCommandLineParser parser;
    // The descriptions stay empty because kUsage is printed instead of the parser's own help. An
    // option with a third argument, such as "N", takes a value; the others are plain switches.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    const QCommandLineOption csv(QStringLiteral("csv"), QString());
    const QCommandLineOption category(QStringLiteral("category"), QString(), QStringLiteral("N"));
    const QCommandLineOption descriptions(QStringLiteral("descriptions"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption search(QStringLiteral("search"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption duplicates(QStringLiteral("duplicates"), QString());
    const QCommandLineOption noText(QStringLiteral("no-text"), QString());
    const QCommandLineOption all(QStringLiteral("all"), QString());
    parser.addOptions({help, version, csv, category, descriptions, search, duplicates, noText, all});
    // parse() returns its errors, where process() would print them and end the program itself, so
    // the wording and the exit code stay with badCommandLine.
    if (!parser.parse(app->arguments()))
        return badCommandLine(err, parser.errorText());
    // Answered before the command is looked at, so "import --help" works without a library or
    // folder.
    if (parser.isSet(help))
        return usage(out, 0);
    if (parser.isSet(version)) {
        out << "picture-store " PICTURE_MANAGER_VERSION << Qt::endl;
        return 0;
    }
    QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return usage(err, 2);
    // Taken off the list, so that args holds just the command's own arguments and args[0] is the
    // library.
    const QString command = args.takeFirst();
    const QString categoryNumber = parser.value(category);
    // Only ASCII digits pass: "12" does, "-1" and "1a" do not. An empty value passes too and is
    // treated at import like a missing option.
    if (!categoryNumber.isEmpty() && !std::all_of(categoryNumber.cbegin(), categoryNumber.cend(),
                                                  [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return badCommandLine(
            err, QStringLiteral("--category takes a category number (1 for the first category)"));
    // Each command with the arguments it takes and the options it knows.
    struct Command {
        // The names serve the error message; their number is what the command line is checked
        // against.
        QStringList arguments;
        // Points at the option objects in main, which are declared earlier and so outlive the
        // table; options are matched by address, not by name.
        QList<const QCommandLineOption*> options;
    };
    const QStringList library{QStringLiteral("LIBRARY")};
    const QHash<QString, Command> commands{
        {QStringLiteral("init"), {library, {}}},
        {QStringLiteral("import"),
         {library + QStringList{QStringLiteral("FOLDER")}, {&category, &descriptions, &noText}}},
        {QStringLiteral("describe"), {library, {&all}}},
        {QStringLiteral("list"), {library, {&csv, &search}}},
        {QStringLiteral("check"), {library, {&duplicates}}},
        {QStringLiteral("repair"), {library, {}}},
        {QStringLiteral("demo"), {library, {}}},
        {QStringLiteral("export"), {library + QStringList{QStringLiteral("FOLDER")}, {}}},
        {QStringLiteral("backup"), {library + QStringList{QStringLiteral("ARCHIVE.tar.gz")}, {}}},
        {QStringLiteral("remove"), {library + QStringList{QStringLiteral("N")}, {}}},
        {QStringLiteral("rekey"), {library, {}}},
    };
    const auto found = commands.constFind(command);
    if (found == commands.cend())
        return badCommandLine(err, QStringLiteral("unknown command \"%1\"").arg(command));
    // Lists the parser's options except help and version, which have returned by now. An option
    // left out here would be accepted and ignored by commands that do not know it. "check LIB
    // --csv" ends with "check does not take --csv".
    for (const QCommandLineOption* option : {&csv, &category, &descriptions, &search, &duplicates, &noText, &all})
        if (parser.isSet(*option) && !found->options.contains(option))
            return badCommandLine(
                err, QStringLiteral("%1 does not take --%2").arg(command, option->names().first()));
    // The exact count is what makes args[0] and args[1] below valid. "import LIB" has one argument
    // where two are due and gets "import takes LIBRARY FOLDER".
    if (args.size() != found->arguments.size())
        return badCommandLine(err, QStringLiteral("%1 takes %2").arg(command, found->arguments.join(u' ')));
    if (command == u"init")
        return LibraryTool::init(args[0], out, err);
    // Without --category the pictures go to category "1"; without --descriptions the path is an
    // empty string. The switch is negated, since import asks whether to read text.
    if (command == u"import")
        return LibraryTool::import(args[0], args[1],
                                   categoryNumber.isEmpty() ? QStringLiteral("1") : categoryNumber,
                                   parser.value(descriptions), !parser.isSet(noText), out, err);
    // Made for this command alone: a QTextStream reads ahead, and readNewPassword takes its lines
    // from the same standard input with fgetc.
    if (command == u"describe") {
        QTextStream in(stdin);
        return LibraryTool::describe(args[0], parser.isSet(all), in, out, err);
    }
    // The optional keeps a search for an empty text apart from no search at all.
    if (command == u"list")
        return LibraryTool::list(
            args[0], parser.isSet(csv),
            parser.isSet(search) ? std::optional<QString>(parser.value(search)) : std::nullopt, out, err);
    // --duplicates replaces the ordinary check; the two do not run together.
    if (command == u"check")
        return parser.isSet(duplicates) ? LibraryTool::checkDuplicates(args[0], out, err)
                                        : LibraryTool::check(args[0], out, err);
    if (command == u"repair")
        return LibraryTool::repair(args[0], out, err);
    if (command == u"export")
        return LibraryMaintenance::exportTo(args[0], args[1], out, err);
    if (command == u"backup")
        return LibraryMaintenance::backup(args[0], args[1], out, err);
    // The record number is passed on as typed; the digit check above covers only --category.
    if (command == u"remove")
        return LibraryMaintenance::remove(args[0], args[1], out, err);
    if (command == u"rekey")
        return LibraryMaintenance::rekey(args[0], out, err);
    // Only demo is left, as unknown names were refused above. A command added to the table without
    // its own branch would end up here and run demo.
    return LibraryTool::demo(args[0], out, err);
}
