/*
 * Makes, opens, reads, changes and copies an encrypted SQLite file that holds numbered records and
 * a table describing their fields. open() keys the connection, checks the layout and fills the
 * field list, the count and the current record, on which the other methods rely. Single values are
 * read and written at the current record through statements cached per field, while inserts and
 * removals renumber the records so that they stay 1 to count. A misused field or a column read
 * short leaves a fault and marks the store unsound, and closeSound() then gives no stamp.
 */
#include "library/store/PictureStore.h"

#include "library/files/FileOps.h"
#include "library/store/CipherLibraries.h"
#include "library/store/StoreKey.h"
#include "library/store/StorePassword.h"
#include "library/store/StoreSql.h"
#include "library/text/ErrorWording.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace StoreSql;

namespace {

// checkSchema() compares this text character by character with the one SQLite kept in the file, so
// a change of even one blank makes existing stores be refused.
const char kFieldsTableSql[] =
    "CREATE TABLE fields(number INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL)";
QString typeName(PictureStore::FieldType type) {
    return type == PictureStore::FieldType::Text ? QStringLiteral("text") : QStringLiteral("logical");
}

// Columns are named by field number, so a field's name never becomes part of a column name: field
// 3 is "f3".
QString columnName(int field) {
    return QStringLiteral("f") + QString::number(field);
}

// The text that create() runs and checkSchema() builds again to compare. Fields 1 (text) and 5
// (logical) give "CREATE TABLE records(number INTEGER PRIMARY KEY, f1 TEXT NOT NULL DEFAULT '', f5
// INTEGER NOT NULL DEFAULT 0)". The defaults let addBlankRecord() insert a number alone.
QString recordsTableSql(const QList<PictureStore::Field>& fields) {
    QString sql = QStringLiteral("CREATE TABLE records(number INTEGER PRIMARY KEY");
    for (const PictureStore::Field& f : fields)
        sql += QStringLiteral(", ") + columnName(f.number) +
               (f.type == PictureStore::FieldType::Text ? QStringLiteral(" TEXT NOT NULL DEFAULT ''")
                                                        : QStringLiteral(" INTEGER NOT NULL DEFAULT 0"));
    return sql + u')';
}

// Keys the store `file` that `db` has opened.
bool applyKey(sqlite3* db, const QString& file, const QString& password) {
    // A local UTF-8 copy of the password, wiped once the key is applied, whether or not that
    // worked.
    QByteArray key = password.toUtf8();
    const bool keyed = StoreKey::applyKey(db, file, key);
    wipePassword(key);
    return keyed;
}

// Whether SQLCipher could be loaded (see CipherLibraries.h), saying why not.
bool cipherLibrariesLoaded(QString* error) {
    // Has to be asked before the first use of cipherLibraries(), which ends the program when the
    // libraries cannot be loaded; here the same failure is an ordinary error.
    QString why;
    if (CipherLibraries::load(&why))
        return true;
    setError(error, ErrorWording::withDetail(QStringLiteral("无法加载加密数据库程序库 SQLCipher"), why));
    return false;
}

// A new store file is never made over an existing file, nor without a password.
bool mayMakeStoreFile(const QString& file, const QString& password, QString* error) {
    if (QFileInfo::exists(file)) {
        setError(error, QStringLiteral("文件已存在：") + file);
        return false;
    }
    if (password.isEmpty()) {
        setError(error, QStringLiteral("密码不能为空"));
        return false;
    }
    return true;
}

// The empty file a store is made in, with exactly `mode` (its journal takes the same).
bool makeEmptyStoreFile(const QString& file, FileOps::Mode mode, QString* error) {
    QString reason;
    if (FileOps::createEmptyFile(file, mode, &reason))
        return true;
    setError(error, QStringLiteral("无法创建文件 ") + file + QStringLiteral("：") + reason);
    return false;
}

// Removes a store file being made, and its journal, unless it was made whole.
struct RemoveUnlessMade {
    QString file;
    bool made = false;
    // Runs at each return after the empty file was made, so no error path has to remove it itself.
    // Removing a journal that is not there does nothing.
    ~RemoveUnlessMade() {
        if (!made)
            QFile::remove(file), QFile::remove(file + QStringLiteral("-journal"));
    }
};

const QString kNotOurStore = QStringLiteral("文件不是本程序的图片数据库（结构不符）");

} // namespace

void PictureStore::DatabaseCloser::operator()(sqlite3* db) const {
    cipherLibraries().sqlite3_close(db);
}
void PictureStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    cipherLibraries().sqlite3_finalize(statement);
}

// The numbers decide the columns: the serial lies in f1, the favourite mark in f5.
QList<PictureStore::Field> PictureStore::pictureFields() {
    return {{1, QStringLiteral("serial"), FieldType::Text},
            {2, QStringLiteral("file_name"), FieldType::Text},
            {3, QStringLiteral("category"), FieldType::Text},
            {4, QStringLiteral("description"), FieldType::Text},
            {5, QStringLiteral("favourite"), FieldType::Logical}};
}

bool PictureStore::create(const QString& file, const QString& password, const QList<Field>& fields,
                          QString* error) {
    if (!cipherLibrariesLoaded(error) || !mayMakeStoreFile(file, password, error))
        return false;
    // Only its owner may read a store, whatever the umask: under the default password anyone
    // could read the records otherwise.
    if (!makeEmptyStoreFile(file, FileOps::kOwnerOnly, error))
        return false;
    // A store that could not be made whole is no store: nothing of it stays behind.
    RemoveUnlessMade cleanUp{file};
    sqlite3* raw = nullptr;
    const int rc = cipherLibraries().sqlite3_open_v2(QFile::encodeName(file).constData(), &raw,
                                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Takes the handle before `rc` is looked at, since SQLite may give one that needs closing even
    // when opening fails. Being declared after `cleanUp`, it is destroyed first, so the file is
    // closed before a half-made store is removed.
    std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    if (rc != SQLITE_OK) {
        setError(error, raw ? lastError(raw) : QStringLiteral("无法创建文件 ") + file);
        return false;
    }
    if (!applyKey(db.get(), file, password)) {
        setError(error, lastError(db.get()));
        return false;
    }
    // One script in one transaction: the two tables and the rows describing the fields appear
    // together or not at all.
    QString sql = QStringLiteral("BEGIN; ") + QString::fromLatin1(kFieldsTableSql) + QStringLiteral("; ") +
                  recordsTableSql(fields) + QStringLiteral("; ");
    for (const Field& f : fields) {
        // Found while the script is still being put together, so nothing has run yet and `cleanUp`
        // removes the empty file.
        if (f.number < 1) {
            setError(error, QStringLiteral("field numbers start at 1"));
            return false;
        }
        QString name = f.name;
        // A quote in a name is doubled to stay inside the SQL text. Name and type go into one
        // arg() call, which fills %2 and %3 in a single pass, so a name containing "%3" is left as
        // it is.
        sql += QStringLiteral("INSERT INTO fields VALUES(%1, '%2', '%3'); ")
                   .arg(f.number)
                   .arg(name.replace(u'\'', QStringLiteral("''")), typeName(f.type));
    }
    sql += QStringLiteral("COMMIT;");
    cleanUp.made = execute(db.get(), sql.toUtf8().constData(), error);
    return cleanUp.made;
}

PictureStore::PictureStore() = default;
PictureStore::~PictureStore() {
    close();
}

// Also the reset that open() starts with, so it works on a store already closed. The cached
// statements go before the connection, because sqlite3_close() refuses a connection that still has
// statements. The fault and the unsound mark go too, so they do not pass to the next file.
void PictureStore::close() {
    m_readStatements.clear();
    m_writeStatements.clear();
    m_db.reset();
    m_fields.clear();
    m_count = 0;
    m_current = 1;
    m_passwordRejected = false;
    m_fault.reset();
    m_file.clear();
    m_unsound = false;
}

// Closes the store held so far even if the new one then fails; after a failure the object is
// closed. When `checkedStamp` equals the file's present stamp only the check of the whole file is
// left out: the key, the layout and the numbering are still checked.
bool PictureStore::open(const QString& file, const QString& password, QString* error,
                        const QString& checkedStamp) {
    close();
    // A folder the user may not read hides whether the file is there: that is said as it is.
    if (const int lookUp = FileOps::lookUpError(file); lookUp != 0) {
        setError(error, lookUp == ENOENT ? QStringLiteral("文件不存在")
                        : lookUp == EACCES
                            ? ErrorWording::withDetail(QStringLiteral("没有权限读取这个文件或它所在的文件夹"),
                                                       QString::fromLocal8Bit(std::strerror(lookUp)))
                            : ErrorWording::forSystemError(lookUp));
        return false;
    }
    if (!QFileInfo(file).isFile()) {
        setError(error, QStringLiteral("这不是一个文件"));
        return false;
    }
    if (!cipherLibrariesLoaded(error))
        return false;
    // Taken before SQLite opens the file, so that nothing it writes (the rollback of an add cut
    // short) could make a changed file look as it was left.
    const std::optional<FileOps::FileStamp> stamp = FileOps::stampOf(file);
    // An empty stamp never matches, so a store without one is checked in full.
    const bool asLeft = stamp && !checkedStamp.isEmpty() && stamp->text() == checkedStamp;
    sqlite3* raw = nullptr;
    const int rc = cipherLibraries().sqlite3_open_v2(QFile::encodeName(file).constData(), &raw,
                                                     SQLITE_OPEN_READWRITE, nullptr);
    // Held before `rc` is tested, so that close() also releases the handle of a failed open.
    m_db.reset(raw);
    if (rc != SQLITE_OK || !applyKey(raw, file, password)) {
        setError(error, raw ? lastError(raw) : QStringLiteral("无法打开文件"));
        close();
        return false;
    }
    // A lock held by another connection is waited for, up to two seconds, before a statement fails
    // as busy.
    cipherLibraries().sqlite3_busy_timeout(raw, 2000);
    // Takes the reason of the first step below that fails; the steps after it are not run. The
    // last step ends in a SELECT because SQLite gives up an exclusive lock only when the file is
    // next accessed after the mode is set back to NORMAL.
    QString failure;
    // The checks at open hold the lock throughout, so that the decrypted pages stay cached between
    // them; the first of them reads the file, so a password that does not fit shows here or in
    // the checks. Then the lock goes with every transaction, so that the store tool can read the
    // store beside the program (a lock held for ever would refuse it after the first write).
    const bool opened = execute(raw, "PRAGMA synchronous=EXTRA; PRAGMA locking_mode=EXCLUSIVE", &failure) &&
                        checkSchema(!asLeft, &failure) &&
                        execute(raw, "PRAGMA locking_mode=NORMAL; SELECT count(*) FROM fields", &failure);
    if (!opened) {
        setError(error, failure);
        // The code is read before close() drops the connection, and the flag set after it, since
        // close() clears the flag. SQLITE_NOTADB is what a wrong password gives, as the first page
        // then does not decrypt to a database header; a file that is no database gives the same.
        const bool rejected = cipherLibraries().sqlite3_extended_errcode(raw) == SQLITE_NOTADB;
        close();
        m_passwordRejected = rejected;
        return false;
    }
    m_current = 1;
    m_file = file;
    return true;
}

// Soundness and file name are read before close() clears them, the stamp after it, so that it
// describes the file as the closed connection left it. The result is empty when the store was not
// open, was marked unsound, has a fault or cannot be stamped.
QString PictureStore::closeSound() {
    const bool sound = isOpen() && !m_unsound && !m_fault;
    const QString file = m_file;
    close();
    if (!sound)
        return {};
    const std::optional<FileOps::FileStamp> stamp = FileOps::stampOf(file);
    return stamp ? stamp->text() : QString();
}

// Takes the last result of stepping through a query. Anything but SQLITE_DONE means rows may be
// missing, and the mark set for it stays until close().
bool PictureStore::readToTheEnd(int lastStep) {
    if (lastStep == SQLITE_DONE)
        return true;
    m_unsound = true;
    return false;
}

// Goes from the tables present to the field rows, the records table's text, the whole file if
// asked, and the numbering. m_fields and m_count are set only once all of it has passed, so a
// refused file leaves neither behind.
bool PictureStore::checkSchema(bool wholeFile, QString* error) {
    sqlite3* db = m_db.get();
    sqlite3_stmt* raw = nullptr;
    int rc = cipherLibraries().sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master", -1, &raw,
                                                  nullptr);
    // Owns the statement from here on, which lets `raw` be used again for the next one. An owner
    // of null, after a failed prepare, does nothing.
    Statement master(raw);
    if (rc != SQLITE_OK) {
        setError(error, lastError(db));
        return false;
    }
    QString recordsSql;
    bool fieldsTable = false;
    // `objects` counts each row of sqlite_master, `sideTables` those whose name and SQL both match
    // a known side table. With two side tables the sum must be 2 + 2 = 4; an index would make it
    // 5, and a side table with other SQL is counted in `objects` alone, so both are refused.
    int objects = 0, sideTables = 0;
    while ((rc = cipherLibraries().sqlite3_step(raw)) == SQLITE_ROW) {
        ++objects;
        const QString type = columnText(raw, 0), name = columnText(raw, 1), sql = columnText(raw, 2);
        if (type == u"table" && name == u"fields" && sql == QLatin1String(kFieldsTableSql))
            fieldsTable = true;
        else if (type == u"table" && name == u"records")
            recordsSql = sql;
        else if (type == u"table" && std::any_of(std::begin(kSideTables), std::end(kSideTables),
                                                 [&](const SideTable& side) {
                                                     return name == QLatin1String(side.name) &&
                                                            sql == QLatin1String(side.createSql);
                                                 }))
            ++sideTables;
    }
    if (rc != SQLITE_DONE) {
        setError(error, lastError(db));
        return false;
    }
    // Exactly our tables: no views, triggers, indexes or virtual tables of unknown origin.
    if (objects != 2 + sideTables || !fieldsTable || recordsSql.isEmpty()) {
        setError(error, kNotOurStore);
        return false;
    }

    // The order matters: the text of the records table is rebuilt from this list and compared
    // below.
    rc = cipherLibraries().sqlite3_prepare_v2(db, "SELECT number, name, type FROM fields ORDER BY number", -1,
                                              &raw, nullptr);
    Statement fieldRows(raw);
    QList<Field> fields;
    int step = SQLITE_DONE;
    while (rc == SQLITE_OK && (step = cipherLibraries().sqlite3_step(raw)) == SQLITE_ROW) {
        const QString type = columnText(raw, 2);
        // The range is tested on the 64-bit value, because sqlite3_column_int() keeps only the low
        // 32 bits: 4294967297 would come out as field 1.
        if (cipherLibraries().sqlite3_column_type(raw, 0) != SQLITE_INTEGER ||
            cipherLibraries().sqlite3_column_int64(raw, 0) < 1 ||
            cipherLibraries().sqlite3_column_int64(raw, 0) > 1000 ||
            (type != u"text" && type != u"logical")) {
            setError(error, kNotOurStore);
            return false;
        }
        fields.append({cipherLibraries().sqlite3_column_int(raw, 0), columnText(raw, 1),
                       type == u"text" ? FieldType::Text : FieldType::Logical});
    }
    if (rc != SQLITE_OK || step != SQLITE_DONE) {
        setError(error, lastError(db));
        return false;
    }
    // Ties the two tables together: the columns of `records` must be the ones its field rows
    // describe, in number, order, type and default.
    if (recordsSql != recordsTableSql(fields)) {
        setError(error, kNotOurStore);
        return false;
    }

    if (wholeFile) {
        // Reads through the whole file, which is what a matching stamp saves. An intact file gives
        // the single row "ok" and a damaged one a description of the damage, so the first row is
        // enough.
        rc = cipherLibraries().sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
        Statement check(raw);
        if (rc != SQLITE_OK || cipherLibraries().sqlite3_step(raw) != SQLITE_ROW ||
            columnText(raw, 0) != u"ok") {
            setError(error, QStringLiteral("文件已损坏"));
            return false;
        }
    }

    // Numbers are unique, so a lowest of 1 and a highest equal to the count leave no gap: 1, 2, 3
    // gives 3, 3, 1 and passes, while 1, 2, 4 gives 3, 4, 1 and is refused. The coalesce values
    // make an empty table give 0, 0, 1, which passes too.
    rc = cipherLibraries().sqlite3_prepare_v2(
        db, "SELECT count(*), coalesce(max(number), 0), coalesce(min(number), 1) FROM records", -1, &raw,
        nullptr);
    Statement count(raw);
    if (rc != SQLITE_OK || cipherLibraries().sqlite3_step(raw) != SQLITE_ROW) {
        setError(error, lastError(db));
        return false;
    }
    const qint64 records = cipherLibraries().sqlite3_column_int64(raw, 0);
    // Records are numbered 1..count without gaps; anything else is not a store this program made.
    if (records != cipherLibraries().sqlite3_column_int64(raw, 1) ||
        cipherLibraries().sqlite3_column_int64(raw, 2) != 1 || records > 1000000) {
        setError(error, QStringLiteral("文件已损坏（记录编号不连续）"));
        return false;
    }
    m_fields = fields;
    // Fits an int, as more than 1000000 records were refused above.
    m_count = int(records);
    return true;
}

bool PictureStore::isOpen() const {
    return bool(m_db);
}
bool PictureStore::isReadOnly() const {
    return m_db && cipherLibraries().sqlite3_db_readonly(m_db.get(), "main") == 1;
}
int PictureStore::recordCount() const {
    return m_count;
}
int PictureStore::currentRecord() const {
    return m_current;
}
QList<PictureStore::Field> PictureStore::fields() const {
    return m_fields;
}

// Brings any number into range: with 5 records, 9 goes to 5 and 0 to 1. An empty store stays at 1,
// which is past its count of 0; the single reads and writes test for that.
void PictureStore::goTo(int record) {
    if (!isOpen())
        return;
    m_current = std::clamp(record, 1, std::max(1, m_count));
}

void PictureStore::goToLast() {
    goTo(m_count);
}

// Inserts only a number, the table's defaults filling the fields with empty texts and zeros. The
// new record becomes the current one, and the count rises only after the insert has worked.
bool PictureStore::addBlankRecord(QString* error) {
    if (!isOpen())
        return false;
    sqlite3_stmt* raw = nullptr;
    if (cipherLibraries().sqlite3_prepare_v2(m_db.get(), "INSERT INTO records(number) VALUES(?1)", -1, &raw,
                                             nullptr) != SQLITE_OK) {
        setError(error, lastError(m_db.get()));
        return false;
    }
    Statement insert(raw);
    cipherLibraries().sqlite3_bind_int(raw, 1, m_count + 1);
    if (cipherLibraries().sqlite3_step(raw) != SQLITE_DONE) {
        setError(error, lastError(m_db.get()));
        return false;
    }
    m_current = ++m_count;
    return true;
}

std::optional<PictureStore::FieldType> PictureStore::fieldType(int field) const {
    for (const Field& f : m_fields)
        if (f.number == field)
            return f.type;
    return std::nullopt;
}

// Compares by number and type. A field under another name, or one the store has beyond those
// expected, is no problem here.
QStringList PictureStore::layoutProblems(const QList<Field>& expected) const {
    QStringList problems;
    for (const Field& f : expected) {
        const std::optional<FieldType> type = fieldType(f.number);
        if (!type)
            problems.append(QStringLiteral("field %1 (%2) is missing").arg(f.number).arg(f.name));
        else if (*type != f.type)
            problems.append(QStringLiteral("field %1 (%2) has another type").arg(f.number).arg(f.name));
    }
    return problems;
}

// The gate before a field is used: it must exist in an open store and have the expected type. A
// refusal replaces the fault kept before and marks the store unsound until close(). The pointer
// returned leads into m_fields, so it holds only while that list is unchanged.
const PictureStore::Field* PictureStore::checkedField(int field, FieldType expected) {
    const auto fault = [this](const QString& message, int code = 0) -> const Field* {
        m_fault = Fault{message, code};
        m_unsound = true;
        return nullptr;
    };
    if (!isOpen())
        return fault(QStringLiteral("未指定当前数据库或者指定数据库未打开"));
    const auto found = std::find_if(m_fields.cbegin(), m_fields.cend(),
                                    [field](const Field& f) { return f.number == field; });
    if (found == m_fields.cend())
        return fault(QStringLiteral("指定字段不存在"));
    if (found->type != expected)
        return fault(QStringLiteral("数据或数组类型不匹配"), 5);
    return &*found;
}

// Prepares the statement for a field once and hands out the same one afterwards. Field 3 turns
// "SELECT %1 FROM records WHERE number=?1" into "SELECT f3 FROM records WHERE number=?1". The key
// is the field alone, so each pattern needs a cache of its own. If preparing fails, the entry
// stays empty and the next call tries again.
sqlite3_stmt* PictureStore::cachedStatement(std::map<int, Statement>& cache, const char* sqlPattern,
                                            int field) {
    Statement& statement = cache[field];
    if (!statement) {
        const QByteArray sql = QString::fromLatin1(sqlPattern).arg(columnName(field)).toUtf8();
        sqlite3_stmt* raw = nullptr;
        if (cipherLibraries().sqlite3_prepare_v2(m_db.get(), sql.constData(), -1, &raw, nullptr) != SQLITE_OK)
            return nullptr;
        statement.reset(raw);
    }
    // A statement that was stepped must be reset before SQLite accepts new values for it.
    cipherLibraries().sqlite3_reset(statement.get());
    return statement.get();
}

// Gives the cached statement standing on the current record's row, or null for a refused field, an
// empty store or a failed read. The caller has to reset it after taking the value, since a
// statement left on a row keeps its read transaction open.
sqlite3_stmt* PictureStore::stepToCurrent(int field, FieldType type) {
    if (!checkedField(field, type) || m_current > m_count)
        return nullptr;
    sqlite3_stmt* statement =
        cachedStatement(m_readStatements, "SELECT %1 FROM records WHERE number=?1", field);
    if (!statement)
        return nullptr;
    cipherLibraries().sqlite3_bind_int(statement, 1, m_current);
    if (cipherLibraries().sqlite3_step(statement) == SQLITE_ROW)
        return statement;
    cipherLibraries().sqlite3_reset(statement);
    return nullptr;
}

QString PictureStore::readText(int field) {
    sqlite3_stmt* row = stepToCurrent(field, FieldType::Text);
    if (!row)
        return QString();
    // Taken before the reset, after which the row's column can no longer be read.
    const QString value = columnText(row, 0);
    cipherLibraries().sqlite3_reset(row);
    return value;
}

// Hands each row to `take` as it is read, so by the time a fault is found the caller already holds
// the values before it. A list from a column reader is therefore complete only if no fault was
// set.
void PictureStore::readColumn(int field, FieldType type, const std::function<void(sqlite3_stmt*)>& take) {
    if (!checkedField(field, type))
        return;
    sqlite3_stmt* raw = nullptr;
    // Ordering by number puts record n at index n - 1 of the caller's list.
    const QByteArray sql =
        QStringLiteral("SELECT %1 FROM records ORDER BY number").arg(columnName(field)).toUtf8();
    // A column that cannot be read at all is as short as one that stops halfway.
    int step = cipherLibraries().sqlite3_prepare_v2(m_db.get(), sql.constData(), -1, &raw, nullptr);
    Statement column(raw);
    int rows = 0;
    if (step == SQLITE_OK)
        while ((step = cipherLibraries().sqlite3_step(raw)) == SQLITE_ROW) {
            take(raw);
            ++rows;
        }
    // A column of fewer records than the store counts would give records another's values.
    if (!readToTheEnd(step) || rows != m_count) {
        // A read that ended normally but with another number of rows, say 9 where m_count is 10,
        // is reported as a wrong record count; otherwise SQLite's own message is used.
        m_fault = Fault{QStringLiteral("图片数据库 data.edb 已损坏：") +
                        (step == SQLITE_DONE ? QStringLiteral("记录数不符") : lastError(m_db.get()))};
        m_unsound = true;
    }
}

QStringList PictureStore::readTextColumn(int field) {
    QStringList values;
    values.reserve(m_count);
    readColumn(field, FieldType::Text, [&values](sqlite3_stmt* row) { values.append(columnText(row, 0)); });
    return values;
}

QList<bool> PictureStore::readLogicalColumn(int field) {
    QList<bool> values;
    values.reserve(m_count);
    readColumn(field, FieldType::Logical, [&values](sqlite3_stmt* row) {
        values.append(cipherLibraries().sqlite3_column_int64(row, 0) != 0);
    });
    return values;
}

// False stands for a stored 0, an empty store and a failed read alike.
bool PictureStore::readLogical(int field) {
    sqlite3_stmt* row = stepToCurrent(field, FieldType::Logical);
    if (!row)
        return false;
    const bool value = cipherLibraries().sqlite3_column_int64(row, 0) != 0;
    cipherLibraries().sqlite3_reset(row);
    return value;
}

// Changes one field of the current record. The UPDATE runs outside any explicit transaction here,
// so SQLite commits it by itself when the step is done.
bool PictureStore::write(int field, FieldType type, const QVariant& value, QString* error) {
    if (!checkedField(field, type)) {
        setError(error, m_fault->message);
        return false;
    }
    // Only an empty store has its current record past the count: there is nothing to write to, and
    // that counts as success.
    if (m_current > m_count)
        return true;
    sqlite3_stmt* statement =
        cachedStatement(m_writeStatements, "UPDATE records SET %1=?2 WHERE number=?1", field);
    if (!statement) {
        setError(error, lastError(m_db.get()));
        return false;
    }
    cipherLibraries().sqlite3_bind_int(statement, 1, m_current);
    const QByteArray text = value.toString().toUtf8();
    if (type == FieldType::Text)
        cipherLibraries().sqlite3_bind_text(statement, 2, text.constData(), int(text.size()),
                                            SQLITE_TRANSIENT);
    else
        cipherLibraries().sqlite3_bind_int(statement, 2, value.toBool() ? 1 : 0);
    const bool done = cipherLibraries().sqlite3_step(statement) == SQLITE_DONE;
    if (!done)
        setError(error, lastError(m_db.get()));
    // Frees the cached statement at once, after the error text has been read, so that it holds no
    // lock until its next use.
    cipherLibraries().sqlite3_reset(statement);
    return done;
}

bool PictureStore::writeText(int field, const QString& value, QString* error) {
    return write(field, FieldType::Text, value, error);
}

bool PictureStore::writeLogical(int field, bool value, QString* error) {
    return write(field, FieldType::Logical, value, error);
}

bool PictureStore::appendRecord(const QList<QVariant>& values, QString* error) {
    return appendRecords({values}, error);
}

// Starting right after the last record shifts nothing, so the serial field is not needed and 0 can
// stand in for it.
bool PictureStore::appendRecords(const QList<QList<QVariant>>& records, QString* error) {
    return insertRecords(m_count + 1, records, 0, error);
}

// Accepts positions 1 to count + 1, the last of which appends. A closed store passes both tests
// here and gets its reason from insertRecords().
bool PictureStore::insertRecord(int record, const QList<QVariant>& values, int serialField, QString* error) {
    if (isOpen() && (record < 1 || record > m_count + 1)) {
        setError(error, QStringLiteral("记录 %1 不存在").arg(record));
        return false;
    }
    if (isOpen() && !checkedField(serialField, FieldType::Text)) {
        setError(error, m_fault->message);
        return false;
    }
    return insertRecords(record, {values}, serialField, error);
}

// Puts the records in as `first`, `first` + 1 and so on, all or none. The values of each stand in
// the order of m_fields, not by field number. Their serial text is taken as given; only the
// records that move have theirs rewritten. The last one inserted becomes the current record.
bool PictureStore::insertRecords(int first, const QList<QList<QVariant>>& records, int serialField,
                                 QString* error) {
    if (!isOpen()) {
        setError(error, QStringLiteral("未指定当前数据库或者指定数据库未打开"));
        return false;
    }
    if (records.isEmpty())
        return true;
    // The sizes of all the records are checked before the transaction starts, since the binding
    // loop below indexes each list by the fields of the store.
    for (const QList<QVariant>& values : records)
        if (values.size() != m_fields.size()) {
            setError(error, QStringLiteral("记录的字段数与数据库不符"));
            return false;
        }
    // The number takes ?1 and the value at index i takes ?(i + 2): fields 1 and 2 give
    // "number,f1,f2" and "?1,?2,?3".
    QString columns = QStringLiteral("number"), places = QStringLiteral("?1");
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        columns += u',' + columnName(m_fields[i].number);
        places += QStringLiteral(",?") + QString::number(i + 2);
    }
    const QString sql = QStringLiteral("INSERT INTO records(%1) VALUES(%2)").arg(columns, places);
    sqlite3_stmt* raw = nullptr;
    if (cipherLibraries().sqlite3_prepare_v2(m_db.get(), sql.toUtf8().constData(), -1, &raw, nullptr) !=
        SQLITE_OK) {
        setError(error, lastError(m_db.get()));
        return false;
    }
    Statement insert(raw);
    if (!execute(m_db.get(), "BEGIN IMMEDIATE", error))
        return false;
    // The records from `first` on make room, through negative numbers as a removal goes.
    if (first <= m_count) {
        // SQLite checks uniqueness row by row, so adding 1 directly could move record 3 onto a 4
        // still in place. Inserting one record at 3 among four first makes 3 and 4 into -4 and -5,
        // then 4 and 5. Both expressions of the second UPDATE see the old negative number, so the
        // serial text becomes "4" and "5" as well.
        const QString shift =
            QStringLiteral("UPDATE records SET number=-(number+%1) WHERE number>=%2; "
                           "UPDATE records SET number=-number, %3=CAST(-number AS TEXT) WHERE number<0;")
                .arg(records.size())
                .arg(first)
                .arg(columnName(serialField));
        if (!execute(m_db.get(), shift.toUtf8().constData(), error)) {
            execute(m_db.get(), "ROLLBACK", nullptr);
            return false;
        }
    }
    int number = first - 1;
    for (const QList<QVariant>& values : records) {
        // Readies the statement for the next record. A reset keeps the old values bound, but each
        // of them is bound anew below.
        cipherLibraries().sqlite3_reset(raw);
        cipherLibraries().sqlite3_bind_int(raw, 1, ++number);
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].type == FieldType::Text) {
                const QByteArray text = values[i].toString().toUtf8();
                cipherLibraries().sqlite3_bind_text(raw, int(i + 2), text.constData(), int(text.size()),
                                                    SQLITE_TRANSIENT);
            } else {
                cipherLibraries().sqlite3_bind_int(raw, int(i + 2), values[i].toBool() ? 1 : 0);
            }
        }
        if (cipherLibraries().sqlite3_step(raw) != SQLITE_DONE) {
            // Read before the ROLLBACK, which would replace the message.
            setError(error, lastError(m_db.get()));
            execute(m_db.get(), "ROLLBACK", nullptr);
            return false;
        }
    }
    if (!execute(m_db.get(), "COMMIT", error)) {
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then be
        // refused.
        execute(m_db.get(), "ROLLBACK", nullptr);
        return false;
    }
    // Count and position change only after the COMMIT, so on each failure above they still fit the
    // file.
    m_count += int(records.size());
    m_current = number;
    return true;
}

// Deletes the record and closes the gap, rewriting the serial texts of those after it. Removing 2
// of 4 makes 3 and 4 into -2 and -3, then 2 and 3.
bool PictureStore::removeRecord(int record, int serialField, QString* error) {
    if (!isOpen() || record < 1 || record > m_count) {
        setError(error, QStringLiteral("记录 %1 不存在").arg(record));
        return false;
    }
    if (!checkedField(serialField, FieldType::Text)) {
        setError(error, m_fault->message);
        return false;
    }
    // Numbers are unique at every row of an update: the later records go through negative numbers.
    const QString sql =
        QStringLiteral("BEGIN IMMEDIATE; DELETE FROM records WHERE number=%1; "
                       "UPDATE records SET number=-(number-1) WHERE number>%1; "
                       "UPDATE records SET number=-number, %2=CAST(-number AS TEXT) WHERE number<0; "
                       "COMMIT;")
            .arg(record)
            .arg(columnName(serialField));
    if (!execute(m_db.get(), sql.toUtf8().constData(), error)) {
        // The script stops at the statement that failed, which may leave its transaction open.
        execute(m_db.get(), "ROLLBACK", nullptr);
        return false;
    }
    --m_count;
    // The position keeps its number and so now means the record that followed, or the new last
    // one: at 4 of 4, a removal leaves 3.
    m_current = std::clamp(m_current, 1, std::max(1, m_count));
    return true;
}

// Notes a removed record together with where its file lies in the trash, so that keptRemoved() can
// list it later. The records table is not touched, so the removal itself is a separate call.
bool PictureStore::keepRemoved(const RemovedRecord& removed, QString* error) {
    if (!isOpen()) {
        setError(error, QStringLiteral("未指定当前数据库或者指定数据库未打开"));
        return false;
    }
    sqlite3* db = m_db.get();
    if (!ensureTable(db, kRemovedTable.name, kRemovedTable.createSql, error))
        return false;
    sqlite3_stmt* raw = nullptr;
    if (cipherLibraries().sqlite3_prepare_v2(db, "INSERT INTO removed VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1,
                                             &raw, nullptr) != SQLITE_OK) {
        setError(error, lastError(db));
        return false;
    }
    Statement insert(raw);
    // SQLITE_STATIC makes SQLite read these bytes in place, so the array has to live until the
    // step below is done.
    const QByteArray texts[] = {removed.trashed.file.toUtf8(), removed.trashed.info.toUtf8(),
                                removed.fileName.toUtf8(), removed.category.toUtf8(),
                                removed.description.toUtf8()};
    cipherLibraries().sqlite3_bind_text(raw, 1, texts[0].constData(), int(texts[0].size()), SQLITE_STATIC);
    cipherLibraries().sqlite3_bind_text(raw, 2, texts[1].constData(), int(texts[1].size()), SQLITE_STATIC);
    cipherLibraries().sqlite3_bind_int(raw, 3, removed.record);
    // The record number takes ?3, so the texts after it move up by one: texts[2] goes to ?4 and
    // texts[4] to ?6.
    for (int i = 2; i < 5; ++i)
        cipherLibraries().sqlite3_bind_text(raw, i + 2, texts[i].constData(), int(texts[i].size()),
                                            SQLITE_STATIC);
    cipherLibraries().sqlite3_bind_int(raw, 7, removed.favourite ? 1 : 0);
    if (cipherLibraries().sqlite3_step(raw) != SQLITE_DONE) {
        setError(error, lastError(db));
        return false;
    }
    return true;
}

// Lists the removed records, the one kept first leading. The columns are read out of order because
// the struct has the trash paths last.
QList<PictureStore::RemovedRecord> PictureStore::keptRemoved() {
    QList<RemovedRecord> kept;
    sqlite3_stmt* raw = nullptr;
    if (!isOpen() ||
        cipherLibraries().sqlite3_prepare_v2(m_db.get(),
                                             "SELECT trash_file, trash_info, number, file_name, category, "
                                             "description, favourite FROM removed ORDER BY rowid",
                                             -1, &raw, nullptr) != SQLITE_OK)
        return kept; // none kept yet: the table is made at the first
    Statement rows(raw);
    while (cipherLibraries().sqlite3_step(raw) == SQLITE_ROW)
        kept.append({cipherLibraries().sqlite3_column_int(raw, 2),
                     columnText(raw, 3),
                     columnText(raw, 4),
                     columnText(raw, 5),
                     cipherLibraries().sqlite3_column_int(raw, 6) != 0,
                     {columnText(raw, 0), columnText(raw, 1)}});
    return kept;
}

// Finds the entry by the path of the trashed file. An entry that is not there is a success too, as
// the DELETE then simply matches no row.
bool PictureStore::forgetRemoved(const QString& trashFile, QString* error) {
    sqlite3_stmt* raw = nullptr;
    if (!isOpen() ||
        cipherLibraries().sqlite3_prepare_v2(m_db.get(), "DELETE FROM removed WHERE trash_file=?1", -1, &raw,
                                             nullptr) != SQLITE_OK)
        return true; // nothing kept
    Statement forget(raw);
    const QByteArray file = trashFile.toUtf8();
    cipherLibraries().sqlite3_bind_text(raw, 1, file.constData(), int(file.size()), SQLITE_STATIC);
    if (cipherLibraries().sqlite3_step(raw) != SQLITE_DONE) {
        setError(error, lastError(m_db.get()));
        return false;
    }
    return true;
}

// Writes the whole open store into a new file under its own password, through a second database
// attached to the same connection. The open store stays the current one, and a copy that is not
// finished is removed again.
bool PictureStore::copyTo(const QString& file, const QString& password, QString* error) {
    if (!isOpen()) {
        setError(error, QStringLiteral("未指定当前数据库或者指定数据库未打开"));
        return false;
    }
    if (!mayMakeStoreFile(file, password, error))
        return false;
    // An attached file opens as the store did, without creating: the copy starts as an empty file,
    // readable by those who could read the store and nobody else.
    const FileOps::Mode mode =
        FileOps::modeOf(QFile::decodeName(cipherLibraries().sqlite3_db_filename(m_db.get(), "main")))
            .value_or(FileOps::kOwnerOnly);
    if (!makeEmptyStoreFile(file, mode, error))
        return false;
    RemoveUnlessMade cleanUp{file};
    sqlite3* db = m_db.get();
    sqlite3_stmt* raw = nullptr;
    if (cipherLibraries().sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS copy KEY ?2", -1, &raw, nullptr) !=
        SQLITE_OK) {
        setError(error, lastError(db));
        return false;
    }
    Statement attach(raw);
    // The path goes in the file system's encoding, the password in UTF-8. Both are bound rather
    // than written into the SQL, so quotes in them need no escaping.
    const QByteArray path = QFile::encodeName(file);
    QByteArray key = password.toUtf8();
    cipherLibraries().sqlite3_bind_text(raw, 1, path.constData(), int(path.size()), SQLITE_STATIC);
    cipherLibraries().sqlite3_bind_text(raw, 2, key.constData(), int(key.size()), SQLITE_STATIC);
    const bool attached = cipherLibraries().sqlite3_step(raw) == SQLITE_DONE;
    if (!attached)
        setError(error, lastError(db));
    // The statement still points at the bytes of `key`, so it is finalized before they are wiped.
    attach.reset();
    wipePassword(key);
    if (!attached)
        return false;
    // The copy is flushed as it is written: its commit is on disk before DETACH returns.
    const bool copied = execute(db, "PRAGMA copy.synchronous=FULL; SELECT sqlcipher_export('copy')", error);
    // Detached after a failed copy too, so that the name "copy" is free for the next one. Its
    // error is reported only if the copying worked, and so does not replace the first reason.
    const bool detached = execute(db, "DETACH DATABASE copy", copied ? error : nullptr);
    // Set only when both steps worked; otherwise `cleanUp` removes the file on return.
    cleanUp.made = copied && detached;
    return cleanUp.made;
}
