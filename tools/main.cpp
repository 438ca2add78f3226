#include "LibraryTool.h"
#include "ProcessGuard.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <cstring>
#include <memory>

namespace {

const char kUsage[] =
    "usage: picture-store COMMAND LIBRARY [options]\n"
    "\n"
    "Makes and inspects a picture library: the folder that holds data.edb and data/.\n"
    "The store password is the setting PICTURE_STORE_PASSWORD (the library default when unset).\n"
    "\n"
    "commands:\n"
    "  init LIBRARY                      create LIBRARY, LIBRARY/data/ and an empty data.edb\n"
    "  import LIBRARY FOLDER [--category N] [--descriptions FILE.csv]\n"
    "                                    add every picture of FOLDER, in name order; the CSV holds\n"
    "                                    lines \"file name,description\" (UTF-8)\n"
    "  list LIBRARY [--csv]              one line per record with its five fields\n"
    "  check LIBRARY                     report missing files, stray files, wrong serials and\n"
    "                                    field types; exit code 1 when anything was found\n"
    "  repair LIBRARY                    finish the adds that were cut short, as the program's\n"
    "                                    start does: a left-over copy whose record was stored is\n"
    "                                    moved into place, any other is removed\n"
    "  demo LIBRARY                      create a demo library of 40 generated pictures\n"
    "\n"
    "COMMAND --help shows this text.\n";

int usage(QTextStream& stream, int code) {
    stream << kUsage;
    stream.flush();
    return code;
}

// Takes "--name VALUE" out of `args`.
QString takeOption(QStringList& args, const QString& name, bool* missingValue) {
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return QString();
    if (at + 1 >= args.size()) {
        *missingValue = true;
        return QString();
    }
    const QString value = args[at + 1];
    args.remove(at, 2);
    return value;
}

} // namespace

int main(int argc, char* argv[]) {
    ProcessGuard::keepMemoryPrivate();
    // Only the demo paints pictures, which needs a (display-less) platform.
    const bool painting = argc > 1 && std::strcmp(argv[1], "demo") == 0;
    if (painting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(painting ? new QGuiApplication(argc, argv)
                                                   : new QCoreApplication(argc, argv));
    QTextStream out(stdout), err(stderr);
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h")))
        return usage(args.isEmpty() ? err : out, args.isEmpty() ? 2 : 0);

    const QString command = args.takeFirst();
    bool missingValue = false;
    const bool csv = args.removeAll(QStringLiteral("--csv")) > 0;
    const QString category = takeOption(args, QStringLiteral("--category"), &missingValue);
    const QString descriptions = takeOption(args, QStringLiteral("--descriptions"), &missingValue);
    const bool badCategory =
        !category.isEmpty() &&
        !std::all_of(category.cbegin(), category.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (badCategory) {
        err << "picture-store: --category takes a category number (1 for the first category)" << Qt::endl;
        return 2;
    }
    if (missingValue || args.isEmpty() || std::any_of(args.cbegin(), args.cend(), [](const QString& a) {
            return a.startsWith(QStringLiteral("--"));
        }))
        return usage(err, 2);

    if (command == u"init" && args.size() == 1)
        return LibraryTool::init(args[0], out, err);
    if (command == u"import" && args.size() == 2)
        return LibraryTool::import(args[0], args[1], category.isEmpty() ? QStringLiteral("1") : category,
                                   descriptions, out, err);
    if (command == u"list" && args.size() == 1)
        return LibraryTool::list(args[0], csv, out, err);
    if (command == u"check" && args.size() == 1)
        return LibraryTool::check(args[0], out, err);
    if (command == u"repair" && args.size() == 1)
        return LibraryTool::repair(args[0], out, err);
    if (command == u"demo" && args.size() == 1)
        return LibraryTool::demo(args[0], out, err);
    return usage(err, 2);
}
