/*
 * Reads and writes the CSV form of picture descriptions, with optional category and favourite
 * columns. read loads the file, lets CsvReader split it, then checks each record and turns the
 * good ones into entries; a faulty record adds a problem and is skipped, so one call reports
 * faults from the whole file. write produces the same columns in the same order, under the titles
 * that read recognises.
 */
#include "DescriptionsFile.h"

#include "CsvReader.h"
#include "library/files/FileOps.h"
#include "library/files/LibraryLayout.h"

namespace DescriptionsFile {

namespace {

// The order is that of the fields in read and write, so the three must change together.
const QStringList kTitles{QStringLiteral("file_name"), QStringLiteral("description"),
                          QStringLiteral("category"), QStringLiteral("favourite")};

// all_of is true for an empty range, hence the separate test. Only ASCII digits pass, whereas
// QChar::isDigit also takes those of other scripts.
bool isDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QList<Entry> read(const QString& path, const std::function<bool(const QString&)>& namesAFile,
                  QStringList* problems, bool* tookTitles) {
    *tookTitles = false;
    QList<Entry> entries;
    QString reason;
    const QByteArray content = FileOps::readWholeFile(path, &reason);
    // Failure is told by the reason, not by empty content, so an empty file simply gives no
    // entries.
    if (!reason.isEmpty()) {
        problems->append(QStringLiteral("cannot be read: ") + reason);
        return entries;
    }
    // The whole text is parsed first, so CSV problems come before those found below, whatever
    // their line numbers.
    const QList<CsvReader::Record> records = CsvReader::parse(QString::fromUtf8(content), problems);
    for (const CsvReader::Record& record : records) {
        const QStringList& f = record.fields;
        // Export's own titles go without a word; others are said.
        if (record.line == 1 && f == kTitles.mid(0, f.size()))
            continue;
        // A first line whose first field names no file is taken for titles; tookTitles lets the
        // caller tell the user, since a mistyped file name there is skipped the same way.
        if (record.line == 1 && (f.isEmpty() || !namesAFile(f[0]))) {
            *tookTitles = true;
            continue;
        }
        const auto problem = [&](const QString& what) {
            problems->append(QStringLiteral("line %1: %2").arg(record.line).arg(what));
        };
        if (f.size() < 2 || f.size() > 4 || f[0].isEmpty()) {
            problem(QStringLiteral("a record holds a file name, a description and optionally a category "
                                   "number and a favourite mark"));
            continue;
        }
        // size counts UTF-16 units, so a character outside the basic plane counts as two.
        if (f[1].size() > LibraryLayout::kMostDescriptionCharacters) {
            problem(QStringLiteral("the description is %1 characters long; a description holds at most %2")
                        .arg(f[1].size())
                        .arg(LibraryLayout::kMostDescriptionCharacters));
            continue;
        }
        Entry entry{f[0], f[1], std::nullopt, std::nullopt, record.line};
        // An empty field leaves the category unset, just like a missing one; the favourite below
        // works alike.
        if (f.size() >= 3 && !f[2].isEmpty()) {
            if (!isDigits(f[2])) {
                problem(QStringLiteral("category \"%1\" is not a category number").arg(f[2]));
                continue;
            }
            entry.category = f[2];
        }
        if (f.size() == 4 && !f[3].isEmpty()) {
            if (f[3] != u"true" && f[3] != u"false") {
                problem(QStringLiteral("favourite \"%1\" is neither true nor false").arg(f[3]));
                continue;
            }
            entry.favourite = f[3] == u"true";
        }
        entries.append(entry);
    }
    return entries;
}

QByteArray write(const QList<Entry>& entries) {
    QString text = kTitles.join(u',') + QStringLiteral("\r\n");
    // Unset values become empty fields, which read turns back into unset ones. The category is
    // written without quoting, which suits the plain digits read accepts.
    for (const Entry& e : entries)
        text +=
            CsvReader::field(e.fileName) + u',' + CsvReader::field(e.description) + u',' +
            e.category.value_or(QString()) + u',' +
            (e.favourite ? (*e.favourite ? QStringLiteral("true") : QStringLiteral("false")) : QString()) +
            QStringLiteral("\r\n");
    return text.toUtf8();
}

} // namespace DescriptionsFile
