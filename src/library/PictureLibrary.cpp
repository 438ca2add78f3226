/*
 * Keeps the library's records in memory as parallel lists, one per field plus a prepared search
 * form, with record n at index n - 1 in each. Changes go to the store first, through PictureFiling
 * or a field write, and the lists are then filled from what the store holds. Adding appends to the
 * lists, a field write refreshes one record, and removing or restoring reloads everything because
 * later serials shift. Signals go out after the lists are up to date, so a listener that asks back
 * gets the new state. A fault the store has recorded is announced through storeBroken.
 */
#include "library/PictureLibrary.h"

#include "library/files/FileOps.h"
#include "library/files/LibraryLayout.h"
#include "library/filing/PictureFiling.h"
#include "library/platform/FatalReport.h"
#include "library/store/PictureStore.h"
#include "library/text/TextRules.h"

#include <QHash>
#include <QVariant>

namespace {

// The fields of a picture record.
enum Field { kSerial = 1, kFileName = 2, kCategory = 3, kDescription = 4, kFavourite = 5 };

// A description of exactly the limit passes. The length is QString's, in UTF-16 units, so a
// character outside the basic plane counts as two. `error` is written only on refusal and must not
// be null.
bool descriptionFits(const QString& description, QString* error) {
    if (description.size() <= LibraryLayout::kMostDescriptionCharacters)
        return true;
    *error = QStringLiteral("图片描述有%1个字，最多只能有%2个字")
                 .arg(description.size())
                 .arg(LibraryLayout::kMostDescriptionCharacters);
    return false;
}

} // namespace

PictureLibrary::PictureLibrary(PictureStore& store) : m_store(store) {}

// Works only on the store passed in and touches none of the lists, so the result can be handed to
// load later. A closed store gives empty records.
PictureLibrary::Records PictureLibrary::readRecords(PictureStore& store) {
    Records records;
    if (!store.isOpen())
        return records;
    // One pass over the store per field; a store of another layout gives no records at all.
    records.serials = store.readTextColumn(kSerial);
    records.descriptions = store.readTextColumn(kDescription);
    records.fileNames = store.readTextColumn(kFileName);
    records.categories = store.readTextColumn(kCategory);
    records.favourites = store.readLogicalColumn(kFavourite);
    records.pickedFiles = store.pickedFiles();
    // One prepared text per description, in the same order, so that both lists share an index.
    records.searchable.reserve(records.descriptions.size());
    for (const QString& description : std::as_const(records.descriptions))
        records.searchable.append(TextMatcher::Prepared(description));
    return records;
}

void PictureLibrary::load(const QString& dataDirectory, int files) {
    load(dataDirectory, files, readRecords(m_store));
}

void PictureLibrary::load(const QString& dataDirectory, int files, Records records) {
    m_dataDirectory = dataDirectory;
    m_fileCount = files;
    // A fault met while the columns were read shows up only here. Everything read is then dropped,
    // rather than keeping lists that might differ in length.
    if (m_store.isOpen() && !storeSound())
        records = Records();
    m_serials = std::move(records.serials);
    m_descriptions = std::move(records.descriptions);
    m_fileNames = std::move(records.fileNames);
    m_categories = std::move(records.categories);
    m_favourites = std::move(records.favourites);
    m_searchable = std::move(records.searchable);
    m_pickedFiles = std::move(records.pickedFiles);
    emit recordCountChanged(RecordCount());
}

bool PictureLibrary::keepForFiles(PictureStore::FileValues kind, const QList<PictureStore::KeptForFile>& kept,
                                  QString* error) {
    return m_store.keepForFiles(kind, kept, error);
}

// Picks are kept by file name, which survives renumbering, and are turned into record numbers
// here. Numbers start at 1, so the hash's default of 0 means that no record has that file, and the
// pick is passed over.
QList<int> PictureLibrary::recentlyPicked() const {
    QHash<QString, int> records;
    records.reserve(m_fileNames.size());
    for (int n = 1; n <= RecordCount(); ++n)
        records.insert(m_fileNames[n - 1], n);
    QList<int> picked;
    for (const QString& file : m_pickedFiles)
        if (const int n = records.value(file))
            picked.append(n);
    return picked;
}

bool PictureLibrary::notePicked(int n, QString* error) {
    if (!exists(n)) {
        *error = QStringLiteral("记录 %1 不存在").arg(n);
        return false;
    }
    // The list in memory changes only once the store has taken the pick.
    if (!m_store.notePicked(fileName(n), error))
        return false;
    // Removing before prepending keeps a file from appearing twice: picking C when the list is A,
    // B, C gives C, A, B.
    m_pickedFiles.removeAll(fileName(n));
    m_pickedFiles.prepend(fileName(n));
    if (m_pickedFiles.size() > PictureStore::kPicksKept)
        m_pickedFiles.resize(PictureStore::kPicksKept);
    return true;
}

int PictureLibrary::PageCount() const {
    return TextRules::pageCount(RecordCount());
}

// Capacity is judged by the files in the folder, counted afresh, not by the number of records. A
// full library returns at once, without looking for missing files.
PictureLibrary::Room PictureLibrary::roomForOneMore() {
    const QStringList names = FileOps::listFiles(m_dataDirectory);
    m_fileCount = int(names.size());
    Room room;
    if (m_fileCount >= LibraryLayout::kCapacity) {
        room.verdict = Room::Full;
        return room;
    }
    // The name is checked to be plain before it is joined to the folder. The two are joined
    // without a separator, so m_dataDirectory has to end with one.
    for (const QString& name : m_fileNames)
        if (!LibraryLayout::isPlainFileName(name) || !FileOps::isFileNotLink(m_dataDirectory + name))
            room.missingFiles.append(name);
    if (!room.missingFiles.isEmpty())
        room.verdict = Room::FilesMissing;
    return room;
}

int PictureLibrary::addPicture(const QString& sourcePath, const QString& category, const QString& description,
                               bool favourite, QString* error) {
    if (!descriptionFits(description, error))
        return 0;
    const int n = PictureFiling::addPicture(m_store, m_dataDirectory, sourcePath, category, description,
                                            favourite, error);
    if (n == 0)
        return 0;
    m_fileCount = int(FileOps::listFiles(m_dataDirectory).size());
    // Catches up with the store one record at a time: with 10 records held and n = 11, record 11
    // alone is read.
    while (RecordCount() < n)
        appendFromStore(RecordCount() + 1);
    emit recordCountChanged(RecordCount());
    return n;
}

int PictureLibrary::addPictures(const QList<PictureFiling::NewPicture>& pictures, QString* error,
                                const std::function<bool(int copied)>& copied) {
    // Every description is checked before any filing starts, so one that is too long refuses the
    // whole batch with nothing copied.
    for (const PictureFiling::NewPicture& picture : pictures)
        if (!descriptionFits(picture.description, error))
            return 0;
    const int first = PictureFiling::addPictures(m_store, m_dataDirectory, pictures, error, copied);
    if (first == 0)
        return 0;
    m_fileCount = int(FileOps::listFiles(m_dataDirectory).size());
    // The last new record is first + size - 1: three pictures from record 11 end at 13.
    while (RecordCount() < first + int(pictures.size()) - 1)
        appendFromStore(RecordCount() + 1);
    emit recordCountChanged(RecordCount());
    return first;
}

bool PictureLibrary::removePicture(int n, QString* error, PictureFiling::RemovedPicture* removed) {
    if (!exists(n)) {
        *error = QStringLiteral("记录 %1 不存在").arg(n);
        return false;
    }
    const QString fileName = this->fileName(n);
    if (!PictureFiling::removePicture(m_store, m_dataDirectory, n, error, PictureFiling::Disposal::Trash, removed))
        return false;
    m_pickedFiles.removeAll(fileName);
    m_fileCount = int(FileOps::listFiles(m_dataDirectory).size());
    // The serials after n were renumbered in the store: they are read again, with the rest.
    load(m_dataDirectory, m_fileCount);
    // load has already announced the new count, so listeners hear of the count before they hear
    // which record went.
    emit recordRemoved(n);
    return true;
}

int PictureLibrary::restorePicture(const PictureFiling::RemovedPicture& removed, QString* error) {
    // Only a full library refuses; missing files of other records don't stop a restore.
    if (roomForOneMore().verdict == Room::Full) {
        *error = QStringLiteral("图库已满（最多999张），请先删除部分图片");
        return 0;
    }
    const int n = PictureFiling::restorePicture(m_store, m_dataDirectory, removed, error);
    if (n == 0)
        return 0;
    m_fileCount = int(FileOps::listFiles(m_dataDirectory).size());
    // The serials from n on were renumbered in the store: they are read again, with the rest.
    load(m_dataDirectory, m_fileCount);
    emit recordInserted(n);
    return n;
}

// Every list gets a blank slot first, because readBack assigns by index. n must be the record
// right after the last one held.
void PictureLibrary::appendFromStore(int n) {
    m_serials.append(QString());
    m_fileNames.append(QString());
    m_categories.append(QString());
    m_descriptions.append(QString());
    m_favourites.append(false);
    m_searchable.append(TextMatcher::Prepared());
    readBack(n);
}

// Returns true when the store has no fault to report; otherwise keeps the report text, emits
// storeBroken and returns false.
bool PictureLibrary::storeSound() {
    const std::optional<PictureStore::Fault> fault = m_store.takeFault();
    if (!fault)
        return true;
    m_brokenReport = FatalReport::reportText(fault->message, fault->code);
    emit storeBroken(m_brokenReport);
    return false;
}

// goTo sets the record that the reads after it refer to, so it has to come first. The search form
// is rebuilt with the description, or searches would go on matching the old text.
void PictureLibrary::readBack(int n) {
    m_store.goTo(n);
    m_serials[n - 1] = m_store.readText(kSerial);
    m_fileNames[n - 1] = m_store.readText(kFileName);
    m_categories[n - 1] = m_store.readText(kCategory);
    m_descriptions[n - 1] = m_store.readText(kDescription);
    m_favourites[n - 1] = m_store.readLogical(kFavourite);
    m_searchable[n - 1] = TextMatcher::Prepared(m_descriptions[n - 1]);
    storeSound();
}

// The shared path of the setters. A failed write leaves the lists as they were and announces no
// change.
bool PictureLibrary::write(int n, int field, const QVariant& value, QString* error) {
    if (!exists(n)) {
        *error = QStringLiteral("第%1张图片不存在").arg(n);
        return false;
    }
    m_store.goTo(n);
    const bool stored = field == kFavourite ? m_store.writeLogical(field, value.toBool(), error)
                                            : m_store.writeText(field, value.toString(), error);
    if (!stored) {
        storeSound();
        return false;
    }
    // Read from the store rather than copied from `value`, so memory holds what was really stored.
    readBack(n);
    emit recordChanged(n);
    return true;
}

bool PictureLibrary::setDescription(int n, const QString& description, QString* error) {
    // The length check comes first, and && keeps a description that is too long from reaching the
    // store.
    return descriptionFits(description, error) && write(n, kDescription, description, error);
}

bool PictureLibrary::setCategory(int n, const QString& category, QString* error) {
    return write(n, kCategory, category, error);
}

bool PictureLibrary::setFavourite(int n, bool favourite, QString* error) {
    return write(n, kFavourite, favourite, error);
}
