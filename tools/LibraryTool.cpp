/*
 * Runs the picture library's commands: creating, importing, listing, checking, finding duplicates,
 * repairing and filling a demo library. Each command but init opens the library through
 * LibraryAccess::open, as Use::Reading when it only reports and as Use::Maintaining when it
 * changes something, and gives up with 1 when that fails. Records count from 1 and must be
 * selected with goTo before their fields are read; field 2 holds the name of the picture's file in
 * data/. The longest path is the import's: the folder's entries are judged, ordered, decoded for
 * fingerprints, freed of duplicates, cut to the room left and then filed together. The exit code
 * is 0 only when nothing was refused, skipped or found wrong.
 */
#include "LibraryTool.h"

#include "CsvReader.h"
#include "DescriptionsFile.h"
#include "LibraryAccess.h"
#include "PathChecks.h"
#include "ImportLooking.h"
#include "ShownText.h"
#include "library/files/FileOps.h"
#include "library/files/LibraryLayout.h"
#include "library/filing/LibraryFolder.h"
#include "library/filing/PictureFiling.h"
#include "library/filing/PictureImport.h"
#include "library/likeness/PictureFingerprints.h"
#include "library/likeness/PictureLikeness.h"
#include "library/matcher/TextMatcher.h"
#include "library/pictures/PictureDecoder.h"
#include "library/settings/CategoryFile.h"
#include "library/store/PictureStore.h"
#include "library/text/TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSet>

#include <atomic>
#include <thread>
#include <vector>

namespace LibraryTool {

using namespace Qt::StringLiterals;

namespace {

using LibraryLayout::kCapacity;
using LibraryLayout::kDefaultPictureName;

using LibraryAccess::dataPath;
using LibraryAccess::storePath;
using LibraryAccess::Use;

// "1 problem", "2 problems".
QString counted(qsizetype n, QLatin1StringView one, QLatin1StringView many) {
    return QString::number(n) + u' ' + (n == 1 ? one : many);
}

// Why an entry is not imported, in the tool's words.
QString skipReason(const PictureImport::Verdict& verdict) {
    using PictureImport::Verdict;
    // An empty answer is what picturesToImport takes as leave to import. A new reason therefore
    // needs its own case with a text here, or it falls through to the empty string at the end and
    // the entry is let in.
    switch (verdict.reason) {
    case Verdict::Importable:
        return {};
    case Verdict::NameNotUtf8:
        return QStringLiteral("its name is no UTF-8 text, which the library cannot keep; rename it first");
    case Verdict::Hidden:
        return QStringLiteral("a hidden file");
    case Verdict::Folder:
        return QStringLiteral("a folder; only the pictures directly in FOLDER are imported");
    case Verdict::NotRegularFile:
        return QStringLiteral("no regular file (a pipe, a socket, a device or a broken link)");
    case Verdict::NotPictureType:
        return QStringLiteral("not a picture of an accepted type (%1)")
            .arg(PictureFiling::pictureExtensions().join(QStringLiteral(", ")));
    case Verdict::HeaderUnreadable:
        return QStringLiteral("its picture header does not parse");
    case Verdict::TooLarge: {
        // Four bytes a pixel. The first factor is widened before multiplying because the product
        // can pass the range of int: 30000 x 30000 pixels take 3,600,000,000 bytes. The shifts by
        // 20 round down to whole MiB, so 20000 x 10000 pixels, 800,000,000 bytes, are shown as 762
        // MiB.
        const qint64 bytes = qint64(verdict.size.width()) * verdict.size.height() * 4;
        return QStringLiteral(
                   "too large to show: %1 x %2 pixels take %3 MiB, the program shows pictures of at "
                   "most %4 MiB (%5 times as much)")
            .arg(verdict.size.width())
            .arg(verdict.size.height())
            .arg(bytes >> 20)
            .arg(PictureDecoder::kMemoryBudget >> 20)
            .arg(double(bytes) / double(PictureDecoder::kMemoryBudget), 0, 'f', 1);
    }
    }
    return {};
}

// The pictures of `folder` to import, in name order; every other entry is said on `err`, a line
// each (its name escaped), and counted in `skipped`. The description file, when it lies in the
// folder, is no entry to speak of.
QStringList picturesToImport(const QString& folder, const QString& descriptionsCsv, QTextStream& err,
                             int* skipped) {
    QStringList pictures;
    *skipped = 0;
    const QString descriptionsFile = QFileInfo(descriptionsCsv).canonicalFilePath();
    for (const QByteArray& raw : PictureImport::entryNames(folder)) {
        // The decoded name serves for paths and for the result, while judgeEntry and the message
        // get the raw bytes: decoding may not keep bytes that are no valid text, and the verdict
        // NameNotUtf8 depends on them.
        const QString name = QFile::decodeName(raw);
        // Canonical paths are compared so that the description file is recognised through links
        // and relative paths too. The path is empty for a file that does not exist; without the
        // first test, a broken link in the folder would equal an absent description file and be
        // passed over without a word.
        if (!descriptionsFile.isEmpty() &&
            QFileInfo(QDir(folder).filePath(name)).canonicalFilePath() == descriptionsFile)
            continue;
        const QString why = skipReason(PictureImport::judgeEntry(folder, raw));
        if (why.isEmpty()) {
            pictures.append(name);
        } else {
            err << "picture-store: skipped " << ShownText::escapedName(raw) << ": " << why << Qt::endl;
            ++*skipped;
        }
    }
    return pictures;
}

// The pictures to import but those the library holds already or that came before in the import
// (the same pixels, in whatever file), each named on `err`; one that looks like a record's, or
// like one before it in the import, is imported and named. `made` are the pictures'
// fingerprints; `fingerprints` gets those of the pictures kept, in their order.
QList<PictureFiling::NewPicture> withoutPicturesHeld(PictureStore& store, const QString& dataDirectory,
                                                     const QList<PictureFiling::NewPicture>& pictures,
                                                     const std::vector<PictureLooking::Looked>& made,
                                                     QList<PictureLikeness::Fingerprint>& fingerprints,
                                                     QTextStream& err, int* skipped) {
    using PictureLikeness::Kinship;
    // The library's fingerprints are fetched once, in record order, so that index + 1 is the
    // record number in the messages.
    const QList<PictureLikeness::Fingerprint> held = PictureFingerprints::ofRecords(store, dataDirectory);
    QList<PictureFiling::NewPicture> kept;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const PictureFiling::NewPicture& picture = pictures[i];
        const QString name = ShownText::escaped(QFileInfo(picture.sourcePath).fileName());
        // `made` runs parallel to `pictures`, so both are read with the same index; the caller
        // must not reorder one without the other.
        const PictureLikeness::Fingerprint& fingerprint = made[size_t(i)].fingerprint;
        const auto same = [&](const PictureLikeness::Fingerprint& other) {
            return PictureLikeness::kinship(fingerprint, other) == Kinship::Same;
        };
        // A search without a match gives the end iterator, whose distance from the start equals
        // the size; hence the comparison with size() as the test for a hit. The same idiom serves
        // the three searches below.
        if (const qsizetype record = std::find_if(held.cbegin(), held.cend(), same) - held.cbegin();
            record < held.size()) {
            err << "picture-store: skipped " << name << ": the library holds the same picture as record "
                << record + 1 << Qt::endl;
            ++*skipped;
            continue;
        }
        // `fingerprints` and `kept` grow together at the end of the loop, so an index found in one
        // is valid in the other. This needs `fingerprints` to be empty on entry. A skipped picture
        // is added to neither, so with three equal files the second and the third are both
        // reported against the first.
        if (const qsizetype earlier = std::find_if(fingerprints.cbegin(), fingerprints.cend(), same) - fingerprints.cbegin();
            earlier < fingerprints.size()) {
            err << "picture-store: skipped " << name << ": the same picture as "
                << ShownText::escaped(QFileInfo(kept[earlier].sourcePath).fileName()) << Qt::endl;
            ++*skipped;
            continue;
        }
        // Likeness is asked only after both tests for sameness have failed, and it drops nothing:
        // the picture is named once, against a record if one is alike, otherwise against an
        // earlier picture of this import.
        const auto alike = [&](const PictureLikeness::Fingerprint& other) {
            return PictureLikeness::kinship(fingerprint, other) == Kinship::Alike;
        };
        if (const qsizetype record = std::find_if(held.cbegin(), held.cend(), alike) - held.cbegin();
            record < held.size())
            err << "picture-store: " << name << " looks like the picture of record " << record + 1
                << "; imported" << Qt::endl;
        else if (const qsizetype earlier =
                     std::find_if(fingerprints.cbegin(), fingerprints.cend(), alike) - fingerprints.cbegin();
                 earlier < fingerprints.size())
            err << "picture-store: " << name << " looks like "
                << ShownText::escaped(QFileInfo(kept[earlier].sourcePath).fileName()) << "; imported"
                << Qt::endl;
        kept.append(picture);
        fingerprints.append(fingerprint);
    }
    return kept;
}

struct DemoPicture {
    QString description;
    int category;
    bool favourite;
};

QImage paintDemoPicture(int index, QSize size) {
    // The pixels of a new QImage are uninitialised, so the gradient has to cover the whole
    // rectangle before anything else is drawn.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    // The remainder keeps the hue within 0 to 359, and the second colour lies 120 degrees further
    // round. Index 10 gives 370 % 360 = 10 and 490 % 360 = 130.
    gradient.setColorAt(0, QColor::fromHsv((index * 37) % 360, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 37 + 120) % 360, 200, 120));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, std::max(2, size.width() / 100)));
    for (int i = 0; i < 6; ++i)
        painter.drawEllipse(QPoint(size.width() * (i + 1) / 7, size.height() / 2), size.width() / 12 + i * 3,
                            size.height() / 5);
    QFont font = painter.font();
    font.setPixelSize(std::max(12, size.height() / 5));
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(index));
    return image;
}

} // namespace

int init(const QString& library, QTextStream& out, QTextStream& err) {
    // An existing store is never replaced. demo relies on this refusal too: it calls init first
    // and stops on a non-zero result, before it touches any file.
    if (QFileInfo::exists(storePath(library))) {
        err << "picture-store: " << storePath(library) << " exists already; nothing changed" << Qt::endl;
        return 1;
    }
    QString reason;
    if (!LibraryFolder::createEmpty(library, &reason)) {
        err << "picture-store: cannot create a library in " << library << ": " << reason << Qt::endl;
        return 1;
    }
    out << "created " << storePath(library) << Qt::endl;
    return 0;
}

// The cheap refusals come first: the folder and the description file are checked before the
// library is opened, so a mistake in either leaves the library untouched. The result is 1 also
// when pictures were imported but some entry was skipped or found no room.
int import(const QString& library, const QString& folder, const QString& category,
           const QString& descriptionsCsv, bool withText, QTextStream& out, QTextStream& err) {
    if (!QFileInfo(folder).isDir()) {
        err << "picture-store: no folder " << folder << Qt::endl;
        return 1;
    }
    // The import adds files to data/ inside the library, so a source folder in there could overlap
    // with the place it writes to.
    if (PathChecks::isSameOrInside(folder, library)) {
        err << "picture-store: " << folder
            << " is the library folder or lies inside it; import pictures from "
            << "a folder outside the library; nothing changed" << Qt::endl;
        return 1;
    }
    QList<DescriptionsFile::Entry> described;
    if (!descriptionsCsv.isEmpty()) {
        QStringList problems;
        bool tookTitles = false;
        // The test for a plain name comes before the name is joined to the folder, because
        // QDir::filePath returns an absolute path unchanged and the lookup would then leave the
        // folder.
        const auto namesAFile = [&folder](const QString& name) {
            return LibraryLayout::isPlainFileName(name) && QFileInfo(QDir(folder).filePath(name)).isFile();
        };
        described = DescriptionsFile::read(descriptionsCsv, namesAFile, &problems, &tookTitles);
        for (const QString& problem : problems)
            err << "picture-store: " << descriptionsCsv << ", " << problem << Qt::endl;
        // All problems are printed before giving up, so that the user can mend the description
        // file in one pass.
        if (!problems.isEmpty())
            return 1;
        if (tookTitles)
            err << "picture-store: " << descriptionsCsv << ", line 1 names no file of " << folder
                << ": taken as column titles" << Qt::endl;
    }
    LibraryAccess::OpenLibrary opened;
    if (!LibraryAccess::open(library, Use::Maintaining, opened, err))
        return 1;
    PictureStore& store = opened.store;
    int skipped = 0;
    const QStringList names = picturesToImport(folder, descriptionsCsv, err, &skipped);
    // The pictures the description file names come first, in its order; the rest in name order.
    const QSet<QString> available(names.cbegin(), names.cend());
    QList<PictureFiling::NewPicture> ordered;
    QSet<QString> taken;
    // A line counts only if its file passed picturesToImport and no earlier line named it; the
    // first line for a file wins. Each accepted line adds one entry to `taken` and one to
    // `ordered`, so taken.size() is also the number of described pictures at the front of
    // `ordered`.
    for (const DescriptionsFile::Entry& entry : described) {
        if (!available.contains(entry.fileName) || taken.contains(entry.fileName)) {
            err << "picture-store: skipped " << descriptionsCsv << ", line " << entry.line << ": "
                << (taken.contains(entry.fileName)
                        ? "names " + ShownText::escaped(entry.fileName) + " a second time"
                        : ShownText::escaped(entry.fileName) + " is no picture of " + folder)
                << Qt::endl;
            ++skipped;
            continue;
        }
        taken.insert(entry.fileName);
        // A category in the description file goes before the one given for the whole import; a
        // line that gives no favourite mark means false.
        ordered.append({QDir(folder).filePath(entry.fileName), entry.category.value_or(category),
                        entry.description, entry.favourite.value_or(false)});
    }
    // The file's name without its last suffix becomes the description: "lake.v2.jpg" gives
    // "lake.v2". Text read in the picture may replace it below.
    for (const QString& name : names)
        if (!taken.contains(name))
            ordered.append(
                {QDir(folder).filePath(name), category, QFileInfo(name).completeBaseName(), false});
    // Each picture is decoded whole for its fingerprint; one that no description names gets the
    // text read in it as its description, or keeps its file's name when it has none.
    QStringList paths;
    QList<bool> readText;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        paths.append(ordered[i].sourcePath);
        // Text is read only in pictures without a line in the description file. With three
        // described pictures out of five, indexes 0 to 2 get false and 3 and 4 get the value of
        // withText.
        readText.append(withText && i >= taken.size());
    }
    const std::vector<PictureLooking::Looked> looked = ImportLooking::lookAt(paths, readText, err);
    for (qsizetype i = 0; i < ordered.size(); ++i)
        if (!looked[size_t(i)].text.isEmpty())
            ordered[i].description = looked[size_t(i)].text;
    QList<PictureLikeness::Fingerprint> fingerprints;
    // From here on `fingerprints` matches the shortened `ordered` index by index, while `looked`
    // still follows the old order and must not be used with it any more.
    ordered = withoutPicturesHeld(store, dataPath(library), ordered, looked, fingerprints, err, &skipped);
    // All in one go: the copies flushed together, the records in one transaction.
    const qsizetype room = std::max<qsizetype>(0, kCapacity - FileOps::listFiles(dataPath(library)).size());
    // Room is counted in files of data/, not in records. The lower bound of 0 matters here, as
    // mid() takes a length of -1 to mean all the rest. Cutting off only the tail keeps the indexes
    // in step with `fingerprints`: with room for 3 out of 5, pictures 0 to 2 are filed and 2 are
    // reported as not imported.
    const QList<PictureFiling::NewPicture> pictures = ordered.mid(0, room);
    QString reason;
    // The result is the record number of the first picture added, or 0 when none was. A reason can
    // come with a non-zero result; it is then printed as a warning and the import goes on.
    const int first = PictureFiling::addPictures(store, dataPath(library), pictures, &reason);
    if (!reason.isEmpty())
        err << "picture-store: " << reason << (first == 0 ? "; nothing was imported" : "") << Qt::endl;
    if (first == 0)
        return 1;
    // The fingerprints of the pictures imported, so that the next import knows them.
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        // The new records follow one another in the order of `pictures`: with first = 41, picture
        // 2 is record 43. The name is read back from the record because the fingerprint is kept
        // under the stored file name, not the source's.
        store.goTo(first + int(i));
        PictureFingerprints::keep(store, dataPath(library), store.readText(2), fingerprints[i]);
    }
    const bool full = ordered.size() > room;
    if (full)
        err << "picture-store: the library holds " << kCapacity << " files now; "
            << counted(ordered.size() - room, "picture"_L1, "pictures"_L1) << " not imported" << Qt::endl;
    if (skipped > 0)
        err << "picture-store: " << counted(skipped, "entry"_L1, "entries"_L1) << " of " << folder << " skipped"
            << Qt::endl;
    out << "imported " << counted(pictures.size(), "picture"_L1, "pictures"_L1) << "; the library holds "
        << counted(store.recordCount(), "record"_L1, "records"_L1) << Qt::endl;
    return full || skipped > 0 ? 1 : 0;
}

// The description's field in a picture record (see PictureStore::pictureFields).
constexpr int kDescriptionField = 4;

int list(const QString& library, bool csv, const std::optional<QString>& search, QTextStream& out,
         QTextStream& err) {
    LibraryAccess::OpenLibrary opened;
    if (!LibraryAccess::open(library, Use::Reading, opened, err))
        return 1;
    PictureStore& store = opened.store;
    const QStringList words = TextMatcher::queryWords(search.value_or(QString()));
    // The search reads the description by its field number, so the layout has to be the expected
    // one. Without a search no such check is made, and the fields are listed as the store declares
    // them.
    if (search && !store.layoutProblems(PictureStore::pictureFields()).isEmpty()) {
        err << "picture-store: " << library << " holds no picture descriptions to search" << Qt::endl;
        return 1;
    }
    const QString separator = csv ? QStringLiteral(",") : QStringLiteral("\t");
    if (csv)
        out << "serial,file_name,category,description,favourite\n";
    for (int n = 1; n <= store.recordCount(); ++n) {
        store.goTo(n);
        if (search && !TextMatcher::matches(TextMatcher::Prepared(store.readText(kDescriptionField)), words))
            continue;
        QStringList fields;
        // Every type other than Text is read as a logical value, so a further field type would
        // need its own branch here.
        for (const PictureStore::Field& f : store.fields()) {
            const QString value =
                f.type == PictureStore::FieldType::Text
                    ? store.readText(f.number)
                    : (store.readLogical(f.number) ? QStringLiteral("true") : QStringLiteral("false"));
            // One line a record: what could break it or move the cursor is shown escaped.
            fields.append(csv ? CsvReader::field(value) : ShownText::escaped(value));
        }
        out << fields.join(separator) << '\n';
    }
    // The rows end in a plain newline and are flushed once here, which spares a flush for each
    // record.
    out.flush();
    return 0;
}

int check(const QString& library, QTextStream& out, QTextStream& err) {
    LibraryAccess::OpenLibrary opened;
    if (!LibraryAccess::open(library, Use::Reading, opened, err))
        return 1;
    PictureStore& store = opened.store;
    int problems = 0;
    const auto problem = [&](const QString& text) {
        out << text << '\n';
        ++problems;
    };
    for (const QString& layoutProblem : store.layoutProblems(PictureStore::pictureFields()))
        problem(layoutProblem);
    // The tests below read fields 1 and 2 by number, which means nothing in a store of another
    // layout, so the check ends here.
    if (problems > 0) {
        out.flush();
        return 1;
    }
    QSet<QString> named;
    for (int n = 1; n <= store.recordCount(); ++n) {
        store.goTo(n);
        const QString serial = store.readText(1), fileName = store.readText(2);
        // Collected for the second loop, which can call a file ownerless only after all records
        // have been read.
        named.insert(fileName);
        // A record's serial repeats its position as text: the third record must hold "3".
        if (serial != TextRules::integerToText(n))
            problem(QStringLiteral("record %1: serial \"%2\" is not the record number").arg(n).arg(serial));
        // The link is tested first because isFileNotLink refuses links as well; in the other order
        // a linked picture would be reported merely as missing.
        if (LibraryLayout::isPlainFileName(fileName) && QFileInfo(dataPath(library) + fileName).isSymLink())
            problem(QStringLiteral(
                        "record %1: picture file \"%2\" is a symbolic link; the library takes none, so "
                        "the picture counts as missing")
                        .arg(n)
                        .arg(ShownText::escaped(fileName)));
        else if (!LibraryLayout::isPlainFileName(fileName) ||
                 !FileOps::isFileNotLink(dataPath(library) + fileName))
            problem(QStringLiteral("record %1: picture file \"%2\" is missing")
                        .arg(n)
                        .arg(ShownText::escaped(fileName)));
    }
    for (const QString& name : FileOps::listFiles(dataPath(library))) {
        // Left-overs are sorted out before the test for ownership, so that they are reported as
        // something repair can finish and not also as files without a record. The default picture
        // is exempt, since no record needs to name it.
        if (PictureFiling::isInterruptedChange(name))
            problem(QStringLiteral("file data/%1 is left from an add or a removal that was cut short; "
                                   "\"picture-store repair\" or the next start of the program finishes it")
                        .arg(ShownText::escaped(name)));
        else if (name != kDefaultPictureName && !named.contains(name))
            problem(QStringLiteral("file data/%1 belongs to no record").arg(ShownText::escaped(name)));
    }
    out << (problems ? counted(problems, "problem"_L1, "problems"_L1) + " found"_L1
                     : QStringLiteral("no problems found"))
        << Qt::endl;
    return problems ? 1 : 0;
}

int checkDuplicates(const QString& library, QTextStream& out, QTextStream& err) {
    LibraryAccess::OpenLibrary opened;
    if (!LibraryAccess::open(library, Use::Reading, opened, err))
        return 1;
    PictureStore& store = opened.store;
    // One entry for each record, a null one where there is no usable picture, so that index + 1
    // stays the record number. Every picture is decoded afresh here, but only its fingerprint is
    // kept, so the decoded images do not pile up in memory.
    QList<PictureLikeness::Fingerprint> fingerprints;
    for (int n = 1; n <= store.recordCount(); ++n) {
        store.goTo(n);
        const QString fileName = store.readText(2);
        const QString path = dataPath(library) + fileName;
        // A missing or unreadable picture has a null fingerprint, which is like none.
        fingerprints.append(LibraryLayout::isPlainFileName(fileName) && FileOps::isFileNotLink(path)
                                ? PictureLikeness::fingerprintOf(PictureDecoder::decode(FileOps::readWholeFile(path)).image)
                                : PictureLikeness::Fingerprint{});
    }
    int found = 0;
    // Each pair is compared once, so the work grows with the square of the records: 4 records make
    // 6 comparisons. The count is of pairs, not pictures; three equal pictures are reported as
    // three pairs.
    for (qsizetype a = 0; a < fingerprints.size(); ++a)
        for (qsizetype b = a + 1; b < fingerprints.size(); ++b) {
            const PictureLikeness::Kinship kinship = PictureLikeness::kinship(fingerprints[a], fingerprints[b]);
            if (kinship == PictureLikeness::Kinship::Different)
                continue;
            out << QStringLiteral("records %1 and %2 %3\n")
                       .arg(a + 1)
                       .arg(b + 1)
                       .arg(kinship == PictureLikeness::Kinship::Same ? QStringLiteral("hold the same picture")
                                                                      : QStringLiteral("hold pictures that look alike"));
            ++found;
        }
    out << (found ? counted(found, "pair"_L1, "pairs"_L1) + " found"_L1 : QStringLiteral("no duplicates found"))
        << Qt::endl;
    return found ? 1 : 0;
}

int repair(const QString& library, QTextStream& out, QTextStream& err) {
    LibraryAccess::OpenLibrary opened;
    if (!LibraryAccess::open(library, Use::Maintaining, opened, err))
        return 1;
    PictureStore& store = opened.store;
    QStringList files;
    const auto settled = PictureFiling::finishInterruptedChanges(store, dataPath(library), files);
    int failed = 0;
    for (const PictureFiling::SettledCopy& s : settled) {
        if (!s.done)
            ++failed;
        if (s.name.isEmpty())
            out << (s.done ? "removed data/" : "could not remove data/") << ShownText::escaped(s.copy)
                << " (no record holds it)\n";
        else
            out << (s.done ? "moved data/" : "could not move data/") << ShownText::escaped(s.copy)
                << " to data/" << ShownText::escaped(s.name) << '\n';
    }
    // Taken now, while `failed` counts only left-over files; the next loop adds failed records to
    // it. With 5 files of which 1 failed this is 4, and later failures must not lower it.
    const qsizetype settledDone = settled.size() - failed;
    // Deleted pictures put back from the trash get their records back.
    int reinstated = 0;
    for (const PictureFiling::RemovedPicture& removed : PictureFiling::picturesBackFromTheTrash(store, dataPath(library))) {
        QString problem;
        const int record = PictureFiling::reinstateRecord(store, removed, &problem);
        // Record numbers start at 1, so 0 stands for failure, with the cause in `problem`. The
        // loop goes on, and one failure does not hold up the other pictures.
        if (record == 0) {
            ++failed;
            out << "could not put back the record of data/" << ShownText::escaped(removed.fileName) << ": "
                << ShownText::escaped(problem) << '\n';
            continue;
        }
        ++reinstated;
        out << "put back data/" << ShownText::escaped(removed.fileName) << " as record " << record
            << " (it came back from the trash)\n";
    }
    // `failed` has to be tested as well: when the only work was a record that could not be put
    // back, the other two are still zero and the message would contradict the line printed above
    // it.
    if (settled.isEmpty() && reinstated == 0 && failed == 0)
        out << "nothing to repair" << Qt::endl;
    if (!settled.isEmpty())
        out << counted(settledDone, "left-over file"_L1, "left-over files"_L1) + " settled"_L1 << Qt::endl;
    if (reinstated > 0)
        out << counted(reinstated, "record"_L1, "records"_L1) + " put back"_L1 << Qt::endl;
    return failed ? 1 : 0;
}

int demo(const QString& library, QTextStream& out, QTextStream& err) {
    if (init(library, out, err) != 0)
        return 1;
    const QStringList categories{QStringLiteral("风景"), QStringLiteral("人物"), QStringLiteral("动物")};
    const QStringList subjects{QStringLiteral("湖边的日落"),   QStringLiteral("雪山下的小村庄"),
                               QStringLiteral("城市夜景"),     QStringLiteral("老人在公园下棋"),
                               QStringLiteral("孩子们放风筝"), QStringLiteral("毕业合影"),
                               QStringLiteral("橘猫晒太阳"),   QStringLiteral("草原上的马群"),
                               QStringLiteral("池塘里的锦鲤"), QStringLiteral("秋天的银杏大道")};
    const QString staging = QDir(library).filePath(QStringLiteral(".demo-staging"));
    // The folder is emptied first so that files already in it cannot mix with this run's, and it
    // is removed again once all pictures are filed.
    QDir(staging).removeRecursively();
    QDir().mkpath(staging);
    LibraryAccess::OpenLibrary opened;
    if (!LibraryAccess::open(library, Use::Maintaining, opened, err))
        return 1;
    PictureStore& store = opened.store;
    const int count = 40;
    for (int i = 1; i <= count; ++i) {
        const bool large = i == 17;
        // Apart from picture 17 the widths fall within 200 to 1099 and the heights within 150 to
        // 749; picture 1 measures 253 x 181.
        const QSize size = large ? QSize(4000, 3000) : QSize(200 + (i * 53) % 900, 150 + (i * 31) % 600);
        // The suffix also decides the encoding, because QImage::save picks the format from it when
        // none is given.
        const QString name = QStringLiteral("demo%1.%2").arg(i).arg(i % 3 == 0 ? "png" : "jpg");
        const QString source = QDir(staging).filePath(name);
        if (!paintDemoPicture(i, size).save(source)) {
            err << "picture-store: cannot write " << source << Qt::endl;
            return 1;
        }
        const int subject = (i - 1) % subjects.size();
        // Categories count from 1 in the order of `categories`, and the subjects are grouped in
        // threes to match: 0 to 2 give 1, 3 to 5 give 2, 6 to 8 give 3. Subject 9 would give 4,
        // which does not exist, and goes back to 1. Reordering either list breaks the match.
        const int category = subject / 3 + 1 > 3 ? 1 : subject / 3 + 1;
        const QString description = subjects[subject] + QStringLiteral("（第%1张）").arg(i);
        QString reason;
        // Stricter than the import: a reason counts as failure even when the picture was added.
        // Every seventh picture is a favourite, five of the 40.
        if (!PictureFiling::addPicture(store, dataPath(library), source, TextRules::integerToText(category),
                                       description, i % 7 == 0, &reason) ||
            !reason.isEmpty()) {
            err << "picture-store: " << reason << Qt::endl;
            return 1;
        }
    }
    QDir(staging).removeRecursively();
    // Written straight into data/ without a record, under the one name that check accepts there.
    if (!paintDemoPicture(0, QSize(376, 254)).save(dataPath(library) + kDefaultPictureName)) {
        err << "picture-store: cannot write the default picture" << Qt::endl;
        return 1;
    }
    QStringList items;
    for (const QString& c : categories)
        items.append(CategoryFile::padded(c));
    QString reason;
    if (!CategoryFile::save(QDir(library).filePath(LibraryLayout::kCategoryFileName), items, &reason)) {
        err << "picture-store: cannot write the category file: " << reason << Qt::endl;
        return 1;
    }
    out << "demo library with " << count << " pictures in " << library << Qt::endl;
    return 0;
}

} // namespace LibraryTool
