#pragma once

#include "library/filing/PictureFiling.h"
#include "library/matcher/TextMatcher.h"
#include "library/store/PictureStore.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>

// The picture library as it is now, the one place the window learns it from: every record of the
// store, held in memory field by field, and the number of files in the data folder. Every write
// the program makes goes through here, and every edit is announced, so the list, the preview, the
// search, the category views and the counts never work on a copy that has gone stale.
//
//   PictureLibrary  records and files as they are now; every add and edit (this room)
//   store/          the encrypted record store data.edb, its opening and its password
//   files/          the library folder, its lock, filing pictures in, whole-file operations
//   pictures/       decoding pictures: codecs, orientation, colour
//   settings/       the category file and its profile format, the hot key setting
//   platform/       the desktop's services: message boxes, file dialog, clipboard, hot key
class PictureLibrary : public QObject {
    Q_OBJECT
  public:
    // `store` is opened by the caller; the library reads it at load() and writes it on every edit.
    explicit PictureLibrary(PictureStore& store);

    // Every record of a store, field by field, as load() takes them.
    struct Records {
        QStringList serials;
        QStringList fileNames;
        QStringList categories;
        QStringList descriptions;
        QList<bool> favourites;
        QList<TextMatcher::Prepared> searchable;
        QStringList pickedFiles;
    };
    // Reads every record of `store` (none when it is not open), on whatever thread has the store
    // to itself: a start reads them while its window is being built. A broken expectation met
    // on the way stays with the store for load() to find.
    static Records readRecords(PictureStore& store);

    // Reads every record of the store (none when it is not open) and takes the number of files
    // that the listing of the data folder `dataDirectory` found. A store of another layout gives
    // no records and breaks the library (see storeBroken).
    void load(const QString& dataDirectory, int files);
    // The same with the records read already by readRecords, from this library's store.
    void load(const QString& dataDirectory, int files, Records records);
    // The fatal report of the broken expectation about the store that the library met, empty
    // while it met none.
    const QString& brokenReport() const { return m_brokenReport; }

    int RecordCount() const { return int(m_serials.size()); }
    // RecordCount divided by the page size, rounded up; 0 for an empty library.
    int PageCount() const;
    // The files in the data folder as the program last counted them: at start-up, at every add
    // and every capacity check.
    int fileCount() const { return m_fileCount; }

    // Fields of record n (1 to RecordCount); a record that does not exist reads "" or false.
    QString serial(int n) const { return m_serials.value(n - 1); }
    QString fileName(int n) const { return m_fileNames.value(n - 1); }
    QString category(int n) const { return m_categories.value(n - 1); }
    QString description(int n) const { return m_descriptions.value(n - 1); }
    bool favourite(int n) const { return m_favourites.value(n - 1); }
    // The serials and descriptions of every record, in record order, as they are now.
    const QStringList& SerialColumn() const { return m_serials; }
    const QStringList& DescriptionColumn() const { return m_descriptions; }
    // Record n's description made ready for the matcher, whenever it is stored anew: what the
    // search runs over.
    const TextMatcher::Prepared& searchable(int n) const { return m_searchable.at(n - 1); }

    // Whether one more picture may be added, judged on the data folder as it is now.
    struct Room {
        enum Verdict {
            Free,
            Full,         // the data folder would then hold more files than the library takes
            FilesMissing, // records whose picture files are not in the data folder
        };
        Verdict verdict = Free;
        QStringList missingFiles; // the stored names of the missing files, in record order
    };
    Room roomForOneMore();

    // Adds a picture as the record after the last one (its file copied into the data folder);
    // gives its number, or 0 with a reason in `error` when nothing was added. A record stored
    // whose file is not yet in place gives its number and a warning in `error`.
    int addPicture(const QString& sourcePath, const QString& category, const QString& description,
                   bool favourite, QString* error);
    // Adds several pictures at once, all or nothing, as the records after the last one (see
    // PictureFiling::addPictures, whose `copied` it passes on); gives the first new record's number,
    // or 0 with a reason in `error` (empty when `copied` gave the batch up).
    int addPictures(const QList<PictureFiling::NewPicture>& pictures, QString* error,
                    const std::function<bool(int copied)>& copied = {});
    // Removes record n: its picture goes to the desktop's trash and the records after it move down
    // one place, renumbered. False, with a reason in `error`, when nothing was removed; a picture
    // that could not be put in the trash gives true and a warning in `error`.
    // `removed`, when given, is told what puts the record back.
    bool removePicture(int n, QString* error, PictureFiling::RemovedPicture* removed = nullptr);
    // Puts a record removed back, with its picture taken out of the trash (see
    // PictureFiling::restorePicture); gives its number, or 0 with the reason in `error`.
    int restorePicture(const PictureFiling::RemovedPicture& removed, QString* error);
    // Each stores one field of record n; false, with a reason in `error`, when nothing was stored.
    bool setDescription(int n, const QString& description, QString* error);
    bool setCategory(int n, const QString& category, QString* error);
    bool setFavourite(int n, bool favourite, QString* error);

    // What is kept in the store of each record's picture file (see PictureStore::KeptForFile), and
    // the quick picker's picks; forgotten with the record.
    QList<PictureStore::KeptForFile> keptForFiles(PictureStore::FileValues kind) { return m_store.keptForFiles(kind); }
    bool keepForFiles(PictureStore::FileValues kind, const QList<PictureStore::KeptForFile>& kept, QString* error);
    // The records picked last, the last picked first.
    QList<int> recentlyPicked() const;
    bool notePicked(int n, QString* error);

  signals:
    // A field of record n was stored anew.
    void recordChanged(int n);
    // Record n is gone and the records after it are renumbered.
    void recordRemoved(int n);
    // Record n is new, and the records from n on are renumbered.
    void recordInserted(int n);
    // The library was read, or a record added or removed: it now holds `records`.
    void recordCountChanged(int records);
    // A read or write of the store met a broken expectation about it (a field missing or of
    // another type): the program cannot go on with it. `report` is the fatal report's text.
    void storeBroken(const QString& report);

  private:
    bool exists(int n) const { return n >= 1 && n <= RecordCount(); }
    // Stores field `field` of record n and reads the record back as it now stands.
    bool write(int n, int field, const QVariant& value, QString* error);
    // Appends record n, read from the store, to the columns.
    void appendFromStore(int n);
    // Reads record n from the store into its place in the columns.
    void readBack(int n);
    // False, after announcing storeBroken, when the store met a broken expectation since asked last.
    bool storeSound();

    PictureStore& m_store;
    QString m_dataDirectory;
    int m_fileCount = 0;
    QStringList m_serials;
    QStringList m_fileNames;
    QStringList m_categories;
    QStringList m_descriptions;
    QList<bool> m_favourites;
    QList<TextMatcher::Prepared> m_searchable;
    QStringList m_pickedFiles; // the last picked first
    QString m_brokenReport;
};
