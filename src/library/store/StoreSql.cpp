#include "library/store/StoreSql.h"

#include "library/store/CipherLibraries.h"
#include "library/text/ErrorWording.h"

#include <cstring>
#include <memory>

namespace StoreSql {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QString lastError(sqlite3* db) {
    return ErrorWording::forStoreError(cipherLibraries().sqlite3_extended_errcode(db),
                                       cipherLibraries().sqlite3_system_errno(db),
                                       QString::fromUtf8(cipherLibraries().sqlite3_errmsg(db)));
}

QString columnText(sqlite3_stmt* statement, int column) {
    const auto* text =
        reinterpret_cast<const char*>(cipherLibraries().sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, qsizetype(std::strlen(text))) : QString();
}

bool execute(sqlite3* db, const char* sql, QString* error) {
    char* message = nullptr;
    if (cipherLibraries().sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    setError(error,
             ErrorWording::forStoreError(
                 cipherLibraries().sqlite3_extended_errcode(db), cipherLibraries().sqlite3_system_errno(db),
                 QString::fromUtf8(message ? message : cipherLibraries().sqlite3_errmsg(db))));
    cipherLibraries().sqlite3_free(message);
    return false;
}

bool ensureTable(sqlite3* db, const char* name, const char* createSql, QString* error) {
    sqlite3_stmt* raw = nullptr;
    if (cipherLibraries().sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1",
                                             -1, &raw, nullptr) != SQLITE_OK) {
        setError(error, lastError(db));
        return false;
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> query(raw,
                                                                      cipherLibraries().sqlite3_finalize);
    cipherLibraries().sqlite3_bind_text(raw, 1, name, -1, SQLITE_STATIC);
    const int rc = cipherLibraries().sqlite3_step(raw);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        setError(error, lastError(db));
        return false;
    }
    return execute(db, createSql, error);
}

} // namespace StoreSql
