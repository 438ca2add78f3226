#pragma once

#include <QString>
#include <QTextStream>

// The store tool's maintenance commands. Each needs the library to itself (it refuses while the
// program or another command holds it), returns the process exit code, and leaves the library
// whole when it is stopped at any moment.
namespace LibraryMaintenance {

// Every record's picture under its stored file name in FOLDER (new or empty), and the description
// file with the records in order, for `import --descriptions` to rebuild them.
int exportTo(const QString& library, const QString& folder, QTextStream& out, QTextStream& err);

// A gzip-compressed tar archive of data.edb, data/ and the category file, taken while nothing
// changes them; the archive appears whole or not at all.
int backup(const QString& library, const QString& archive, QTextStream& out, QTextStream& err);

// Removes record `record` and its picture; the records after it move down one place.
int remove(const QString& library, const QString& record, QTextStream& out, QTextStream& err);

// Re-encrypts the store with a new password read from the terminal or standard input, into a new
// file that then replaces the store in one step.
int rekey(const QString& library, QTextStream& out, QTextStream& err);

} // namespace LibraryMaintenance
