/*
 * Fills in picture descriptions with the text read in the pictures themselves. Records are picked
 * from the description column, confirmed by the user when all are to be replaced, then handled in
 * batches: file paths go to ImportLooking and the texts found go back into the store. Results go
 * to out, while the question, progress and errors go to err. The return value is 1 when opening or
 * writing fails or the user declines, otherwise 0.
 */
#include "LibraryAccess.h"
#include "LibraryTool.h"
#include "ImportLooking.h"
#include "library/store/PictureStore.h"

#include <QDir>

#include <thread>

namespace LibraryTool {

namespace {

constexpr int kFileNameField = 2;
constexpr int kDescriptionField = 4;

} // namespace

int describe(const QString& library, bool all, QTextStream& in, QTextStream& out, QTextStream& err) {
    LibraryAccess::OpenLibrary opened;
    if (!LibraryAccess::open(library, LibraryAccess::Use::Maintaining, opened, err))
        return 1;
    PictureStore& store = opened.store;
    const QStringList descriptions = store.readTextColumn(kDescriptionField);
    const QStringList fileNames = store.readTextColumn(kFileNameField);
    QList<int> records;
    // Record numbers start at 1 and list indexes at 0, so index 0 becomes record 1; the file name
    // lookup below takes the 1 off again.
    for (qsizetype i = 0; i < descriptions.size(); ++i)
        if (all || descriptions[i].trimmed().isEmpty())
            records.append(int(i) + 1);
    if (records.isEmpty()) {
        out << "every record has a description; nothing to read" << Qt::endl;
        return 0;
    }
    if (all) {
        err << "replace the descriptions of all " << records.size()
            << " records with the text read in their pictures? [y/N] " << Qt::flush;
        const QString answer = in.readLine().trimmed().toLower();
        // Anything but y or yes declines, including an empty answer or the end of the input.
        if (answer != u"y" && answer != u"yes") {
            err << "picture-store: nothing changed" << Qt::endl;
            return 1;
        }
    }
    const QDir data(LibraryAccess::dataPath(library));
    // A few pictures at a time, one for each core, and their descriptions written at once.
    const qsizetype batch = std::max(1u, std::thread::hardware_concurrency());
    int described = 0;
    for (qsizetype from = 0; from < records.size(); from += batch) {
        const QList<int> some = records.mid(from, batch);
        QStringList paths;
        for (int n : some)
            paths.append(data.filePath(fileNames[n - 1]));
        bool stopped = false;
        const std::vector<PictureLooking::Looked> looked =
            ImportLooking::lookAt(paths, QList<bool>(some.size(), true), err, &stopped);
        for (qsizetype i = 0; i < some.size(); ++i) {
            // A picture without text keeps the description it had, even when all are being
            // replaced.
            if (looked[size_t(i)].text.isEmpty())
                continue;
            store.goTo(some[i]);
            QString error;
            if (!store.writeText(kDescriptionField, looked[size_t(i)].text, &error)) {
                err << "picture-store: record " << some[i] << ": " << error << Qt::endl;
                // Descriptions written before the failure are not undone here.
                return 1;
            }
            ++described;
        }
        err << "picture-store: read " << std::min(from + batch, records.size()) << " of " << records.size()
            << " pictures" << Qt::endl;
        // Tested after the writing, so texts already found in a stopped batch are still stored.
        if (stopped)
            break;
    }
    out << "described " << described << " of " << records.size() << " records" << Qt::endl;
    return 0;
}

} // namespace LibraryTool
