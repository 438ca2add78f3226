#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// The store's small helpers around the SQLite interface, shared by its source files.
namespace StoreSql {

void setError(QString* error, const QString& text);
// Why the last call on `db` failed, in the user's words with the store library's text after it.
QString lastError(sqlite3* db);
// A text column; a text ends at its first zero byte.
QString columnText(sqlite3_stmt* statement, int column);
bool execute(sqlite3* db, const char* sql, QString* error);
// Makes table `name` with `createSql` unless the store has it; false, with the reason, when it
// could not be made.
bool ensureTable(sqlite3* db, const char* name, const char* createSql, QString* error);

} // namespace StoreSql

// The tables a store may hold beside its fields and records, each made at its first use. A store
// holding any other object is not ours.
struct SideTable {
    const char* name;
    const char* createSql;
};
// Records removed with their pictures put in the trash, to be put back.
inline constexpr SideTable kRemovedTable{
    "removed", "CREATE TABLE removed(trash_file TEXT NOT NULL, trash_info TEXT NOT NULL, number INTEGER NOT NULL, "
               "file_name TEXT NOT NULL, category TEXT NOT NULL, description TEXT NOT NULL, favourite INTEGER NOT NULL)"};
// A small picture of each picture file, made for the file as its stamp tells it.
inline constexpr SideTable kThumbnailsTable{
    "thumbnails", "CREATE TABLE thumbnails(file_name TEXT NOT NULL, stamp TEXT NOT NULL, picture BLOB NOT NULL)"};
// The fingerprint of each picture file's picture, made for the file as its stamp tells it.
inline constexpr SideTable kFingerprintsTable{
    "fingerprints", "CREATE TABLE fingerprints(file_name TEXT NOT NULL, stamp TEXT NOT NULL, value BLOB NOT NULL)"};
// The picture files picked last, the last picked with the highest row id.
inline constexpr SideTable kPickedTable{"picked", "CREATE TABLE picked(file_name TEXT NOT NULL)"};
inline constexpr SideTable kSideTables[] = {kRemovedTable, kThumbnailsTable, kFingerprintsTable, kPickedTable};
