/*
 * Keeps values made for picture files, and the list of pictures picked last, in side tables of the
 * open store. The first write makes a table; until then reading it gives an empty list. A write
 * prepares its statements first, a null one marking a failure, and then has them run in one
 * transaction. Replacing a value is a DELETE by file name followed by an INSERT, so the order of
 * the statements matters.
 */
#include "library/store/PictureStore.h"

#include "library/store/CipherLibraries.h"
#include "library/store/StoreSql.h"

using namespace StoreSql;

namespace {

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { cipherLibraries().sqlite3_finalize(statement); }
};
using Query = std::unique_ptr<sqlite3_stmt, Finalizer>;

// A bound value: a text (UTF-8), or the bytes of a blob.
struct Value {
    QByteArray bytes;
    bool blob = false;
};
Value text(const QString& value) {
    return {value.toUtf8(), false};
}

// The statement `sql` with copies of `values` bound as ?1, ?2, ...; null, with the reason, when it
// cannot be prepared (a table not yet made gives that too).
Query prepare(sqlite3* db, const QByteArray& sql, const QList<Value>& values, QString* error = nullptr) {
    sqlite3_stmt* raw = nullptr;
    if (cipherLibraries().sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, nullptr) !=
        SQLITE_OK) {
        // SQLite leaves `raw` null when it cannot prepare, so there is nothing to finalize here.
        setError(error, lastError(db));
        return nullptr;
    }
    // Parameters count from 1, so values[0] goes to ?1. SQLITE_TRANSIENT is needed because callers
    // step the statements after the loop in which their values lived.
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray& bytes = values[i].bytes;
        if (values[i].blob)
            cipherLibraries().sqlite3_bind_blob(raw, i + 1, bytes.constData(), int(bytes.size()),
                                                SQLITE_TRANSIENT);
        else
            cipherLibraries().sqlite3_bind_text(raw, i + 1, bytes.constData(), int(bytes.size()),
                                                SQLITE_TRANSIENT);
    }
    return Query(raw);
}

// Runs statements that change the store in one transaction: all of them hold, or none.
bool runTogether(sqlite3* db, const std::vector<Query>& statements, QString* error) {
    // Looked at before BEGIN, so that a statement that was not prepared leaves no transaction
    // open.
    for (const Query& statement : statements)
        if (!statement)
            return false; // its reason is said already
    // IMMEDIATE takes the write lock at once: a store another connection is writing is refused
    // here, before the first change.
    if (!execute(db, "BEGIN IMMEDIATE", error))
        return false;
    for (const Query& statement : statements)
        if (cipherLibraries().sqlite3_step(statement.get()) != SQLITE_DONE) {
            // The reason is read before ROLLBACK, which would replace it in the connection.
            setError(error, lastError(db));
            execute(db, "ROLLBACK", nullptr);
            return false;
        }
    return execute(db, "COMMIT", error);
}

// Lets a read tell a table not yet made from one that fails. The answer is also false when the
// query itself cannot be run.
bool hasTable(sqlite3* db, const SideTable& table) {
    const Query query = prepare(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1",
                                {{QByteArray(table.name), false}});
    return query && cipherLibraries().sqlite3_step(query.get()) == SQLITE_ROW;
}

const QString kNoStore = QStringLiteral("未指定当前数据库或者指定数据库未打开");

const SideTable& tableOf(PictureStore::FileValues kind) {
    return kind == PictureStore::FileValues::Thumbnails ? kThumbnailsTable : kFingerprintsTable;
}

} // namespace

// Gives the rows in whatever order SQLite reads them. A read that breaks off still returns the
// rows before the break, but readToTheEnd() then marks the store unsound, so closeSound() will
// give no stamp for it.
QList<PictureStore::KeptForFile> PictureStore::keptForFiles(FileValues kind) {
    QList<KeptForFile> kept;
    const SideTable& table = tableOf(kind);
    if (!isOpen() || !hasTable(m_db.get(), table))
        return kept;
    // The table's name is one of the store's own, never outside input.
    const Query rows = prepare(m_db.get(), QByteArray("SELECT file_name, stamp, ") +
                                               (kind == FileValues::Thumbnails ? "picture" : "value") +
                                               " FROM " + table.name,
                               {});
    // A query that could not be prepared counts as an error, and so takes the same path as a read
    // cut short.
    int step = rows ? SQLITE_DONE : SQLITE_ERROR;
    while (rows && (step = cipherLibraries().sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(cipherLibraries().sqlite3_column_blob(rows.get(), 2));
        // The bytes are copied into the QByteArray, since SQLite's pointer holds only until the
        // next step.
        kept.append({columnText(rows.get(), 0), columnText(rows.get(), 1),
                     QByteArray(bytes, cipherLibraries().sqlite3_column_bytes(rows.get(), 2))});
    }
    // What could be read is given: what is missing is made again.
    if (!readToTheEnd(step))
        qWarning("The store's table %s cannot be read to its end (%s): what is missing of it is made again",
                 table.name, qUtf8Printable(lastError(m_db.get())));
    return kept;
}

bool PictureStore::keepForFile(FileValues kind, const KeptForFile& kept, QString* error) {
    return keepForFiles(kind, {kept}, error);
}

// Keeps all the entries or none. They are handled in list order, so of two entries for one file
// name the later stays.
bool PictureStore::keepForFiles(FileValues kind, const QList<KeptForFile>& kept, QString* error) {
    if (!isOpen()) {
        setError(error, kNoStore);
        return false;
    }
    sqlite3* db = m_db.get();
    const SideTable& table = tableOf(kind);
    // The table has to exist before the statements are prepared, as SQLite checks table names
    // while preparing.
    if (!ensureTable(db, table.name, table.createSql, error))
        return false;
    std::vector<Query> statements;
    for (const KeptForFile& one : kept) {
        const Value name = text(one.fileName), stamp = text(one.stamp), value{one.value, true};
        statements.push_back(
            prepare(db, QByteArray("DELETE FROM ") + table.name + " WHERE file_name=?1", {name}, error));
        statements.push_back(prepare(db, QByteArray("INSERT INTO ") + table.name + " VALUES(?1, ?2, ?3)",
                                     {name, stamp, value}, error));
    }
    return runTogether(db, statements, error);
}

QStringList PictureStore::pickedFiles() {
    QStringList picked;
    if (!isOpen() || !hasTable(m_db.get(), kPickedTable))
        return picked;
    // The highest rowid is the latest pick, as notePicked() inserts a name anew each time. A read
    // that fails only shortens the list.
    const Query rows = prepare(m_db.get(), "SELECT file_name FROM picked ORDER BY rowid DESC", {});
    while (rows && cipherLibraries().sqlite3_step(rows.get()) == SQLITE_ROW && picked.size() < kPicksKept)
        picked.append(columnText(rows.get(), 0));
    return picked;
}

// Moves the name to the front and drops the oldest picks beyond kPicksKept. With A, B and C at
// rowids 1, 2 and 3, picking A again deletes row 1 and inserts A at 4, so pickedFiles() gives A,
// C, B. The trimming comes last so that it counts the new pick.
bool PictureStore::notePicked(const QString& fileName, QString* error) {
    if (!isOpen()) {
        setError(error, kNoStore);
        return false;
    }
    sqlite3* db = m_db.get();
    if (!ensureTable(db, kPickedTable.name, kPickedTable.createSql, error))
        return false;
    const Value name = text(fileName);
    std::vector<Query> statements;
    statements.push_back(prepare(db, "DELETE FROM picked WHERE file_name=?1", {name}, error));
    statements.push_back(prepare(db, "INSERT INTO picked VALUES(?1)", {name}, error));
    statements.push_back(prepare(db,
                                 "DELETE FROM picked WHERE rowid NOT IN "
                                 "(SELECT rowid FROM picked ORDER BY rowid DESC LIMIT " +
                                     QByteArray::number(kPicksKept) + ')',
                                 {}, error));
    return runTogether(db, statements, error);
}

// Removes the file's thumbnail, fingerprint and pick together. Tables not yet made are passed
// over, since a DELETE on one would not prepare and would stop the whole removal; with none of
// them made the transaction is empty and succeeds.
bool PictureStore::forgetFile(const QString& fileName, QString* error) {
    if (!isOpen()) {
        setError(error, kNoStore);
        return false;
    }
    sqlite3* db = m_db.get();
    const Value name = text(fileName);
    std::vector<Query> statements;
    for (const SideTable& table : {kThumbnailsTable, kFingerprintsTable, kPickedTable})
        if (hasTable(db, table))
            statements.push_back(
                prepare(db, QByteArray("DELETE FROM ") + table.name + " WHERE file_name=?1", {name}, error));
    return runTogether(db, statements, error);
}
