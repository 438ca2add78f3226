#pragma once

#include "library/files/Trash.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

// The encrypted record store "data.edb": numbered records (from 1) of numbered fields, each field
// declared text or logical, with a current record. Every write is on disk when the call returns.
class PictureStore {
  public:
    enum class FieldType { Text, Logical };
    struct Field {
        int number;
        QString name;
        FieldType type;
    };

    // The five fields of a picture record.
    static QList<Field> pictureFields();

    // Makes a new, empty store file; fails when the file exists.
    static bool create(const QString& file, const QString& password, const QList<Field>& fields,
                       QString* error = nullptr);

    PictureStore();
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // Fails, with a reason for the user, when the file is missing, is not a store of this program,
    // is damaged or the password does not fit. Nothing is written to the file then. Every page is
    // read to find damage, unless the file's stamp is `checkedStamp`, the one closeSound() gave:
    // a file as it was left then is read only as far as opening reads it (its layout and every
    // record's page), and the rest is looked at as it is read.
    bool open(const QString& file, const QString& password, QString* error = nullptr,
              const QString& checkedStamp = {});
    bool isOpen() const;
    // Whether the open store can only be read (the file or its folder may not be written).
    bool isReadOnly() const;
    // Whether the last open failed at the password: the file cannot be read with it (a file that
    // is no store at all looks the same).
    bool passwordRejected() const { return m_passwordRejected; }
    // Closes the store; nothing is written.
    void close();
    // Closes the store, as close(); the stamp of its file as it is left, when the store was open
    // and its readers met neither damage nor a fault since it opened; empty otherwise.
    QString closeSound();

    int recordCount() const; // 0 when no store is open
    void goTo(int record);   // clamped to 1..count; record 1 when empty
    void goToLast();
    bool addBlankRecord(QString* error = nullptr);
    int currentRecord() const;

    // The declared type of a field, none for a field the store lacks.
    std::optional<FieldType> fieldType(int field) const;
    QList<Field> fields() const;
    // What keeps the store from holding `expected` (a field missing or of another type), one text
    // a field; none when it holds them.
    QStringList layoutProblems(const QList<Field>& expected) const;

    // A broken expectation of a reader or writer: no store open, no such field, or a field of
    // another declared type. The texts are those of the fatal report.
    struct Fault {
        QString message;
        int code = 0; // 0: none to say
    };
    // The last fault met since the last call (or the store's closing), none when there was none.
    std::optional<Fault> takeFault() { return std::exchange(m_fault, std::nullopt); }

    // Readers give "" or false, and keep the fault, when no store is open, the field does not
    // exist or its declared type is another. A record that does not exist reads "" or false. A
    // column that cannot be read to its end (a damaged page) is a fault too.
    QString readText(int field);
    bool readLogical(int field);
    // A text field of every record, in record order, read at once; the same reports.
    QStringList readTextColumn(int field);
    QList<bool> readLogicalColumn(int field);

    // The same faults, false and the fault's text in `error`, without a store or field; nothing
    // happens on a record that does not exist.
    bool writeText(int field, const QString& value, QString* error = nullptr);
    bool writeLogical(int field, bool value, QString* error = nullptr);

    // Appends a whole record in one transaction: `values` are its fields from 1 on (QString for a
    // text field, bool for a logical one). Either the record with every field is stored, or nothing.
    bool appendRecord(const QList<QVariant>& values, QString* error = nullptr);
    // Appends several records in one transaction: all of them are stored, or none.
    bool appendRecords(const QList<QList<QVariant>>& records, QString* error = nullptr);

    // Inserts a whole record as record `record` (1 to count + 1): the records from there on move up
    // one place and their `serialField` becomes their new number in text. One transaction: all of
    // it is stored, or nothing.
    bool insertRecord(int record, const QList<QVariant>& values, int serialField, QString* error = nullptr);

    // A picture record removed with its picture put in the trash: what puts both back.
    struct RemovedRecord {
        int record = 0;
        QString fileName;
        QString category;
        QString description;
        bool favourite = false;
        Trash::Entry trashed; // empty when the picture did not go to the trash
    };
    // Keeps a removed record (in a table of its own, made at the first), so that it can be put
    // back once its picture is, in this run or a later one.
    bool keepRemoved(const RemovedRecord& removed, QString* error = nullptr);
    // The removed records kept, the oldest first.
    QList<RemovedRecord> keptRemoved();
    // Forgets the removed record whose picture went to `trashFile`.
    bool forgetRemoved(const QString& trashFile, QString* error = nullptr);

    // What the program makes of each picture file and keeps beside the records, each kind in a
    // table of its own made at its first write: a small picture for the quick picker, and the
    // fingerprint that tells the same picture again.
    enum class FileValues { Thumbnails, Fingerprints };
    struct KeptForFile {
        QString fileName;
        QString stamp;    // the file as it was when the value was made
        QByteArray value; // as its maker wrote it
    };
    QList<KeptForFile> keptForFiles(FileValues kind);
    // Keeps `kept` in place of what is kept of that kind for its file.
    bool keepForFile(FileValues kind, const KeptForFile& kept, QString* error = nullptr);
    // Keeps all of `kept` in one transaction: one write to the disk for the lot.
    bool keepForFiles(FileValues kind, const QList<KeptForFile>& kept, QString* error = nullptr);
    // The files picked in the quick picker, in a table of their own too.
    // The files picked, the last picked first, at most kPicksKept of them.
    QStringList pickedFiles();
    bool notePicked(const QString& fileName, QString* error = nullptr);
    static constexpr int kPicksKept = 100;
    // Forgets what is kept of the picture file `fileName` and its pick (its record is gone).
    bool forgetFile(const QString& fileName, QString* error = nullptr);

    // Removes record `record`: the records after it move down one place and their `serialField`
    // becomes their new number in text. One transaction: all of it is stored, or nothing.
    bool removeRecord(int record, int serialField, QString* error = nullptr);

    // Writes the whole store, encrypted with `password`, to the new file `file` and flushes it;
    // the open store is left as it was. A copy that could not be made whole is removed.
    bool copyTo(const QString& file, const QString& password, QString* error = nullptr);

  private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // Reads the store's layout and record count; with `wholeFile`, every page of the store first.
    bool checkSchema(bool wholeFile, QString* error);
    // Whether a read stepped to its end; damage (or a file changed under it) noted otherwise.
    bool readToTheEnd(int lastStep);
    // Stores `records` as records `first` on, the records from there on moving up (their
    // `serialField` renumbered; 0 when none move).
    bool insertRecords(int first, const QList<QList<QVariant>>& records, int serialField, QString* error);
    // Hands every record's value of a field to `take`, in record order, after the readers' checks.
    void readColumn(int field, FieldType type, const std::function<void(sqlite3_stmt*)>& take);
    // The field, when a store is open and holds it with that type; none after keeping the fault.
    const Field* checkedField(int field, FieldType expected);
    sqlite3_stmt* cachedStatement(std::map<int, Statement>& cache, const char* sqlPattern, int field);
    // Positions the field's reader on the current record; none on a record that does not exist.
    sqlite3_stmt* stepToCurrent(int field, FieldType type);
    bool write(int field, FieldType type, const QVariant& value, QString* error);

    std::unique_ptr<sqlite3, DatabaseCloser> m_db;
    QList<Field> m_fields;
    int m_count = 0;
    int m_current = 1;
    bool m_passwordRejected = false;
    std::optional<Fault> m_fault;
    QString m_file;
    bool m_unsound = false; // damage or a fault met since the store opened
    std::map<int, Statement> m_readStatements;
    std::map<int, Statement> m_writeStatements;
};
