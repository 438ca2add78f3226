#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// The commands of the store tool, each working on a library folder (the folder that holds
// data.edb and data/). Each returns the process exit code and writes what it has to say to `out`
// and its errors to `err`.
namespace LibraryTool {

int init(const QString& library, QTextStream& out, QTextStream& err);
// `withText`: a picture the descriptions file does not describe gets the text read in it.
int import(const QString& library, const QString& folder, const QString& category,
           const QString& descriptionsCsv, bool withText, QTextStream& out, QTextStream& err);
// `search`: only the records whose description the program's search finds for it.
int list(const QString& library, bool csv, const std::optional<QString>& search, QTextStream& out,
         QTextStream& err);
int check(const QString& library, QTextStream& out, QTextStream& err);
// Lists the records that hold the same picture (the same pixels, whatever their files) or pictures
// that look alike (one shrunk or compressed again from the other); exit code 1 when any do.
int checkDuplicates(const QString& library, QTextStream& out, QTextStream& err);
// Finishes or undoes the adds that were cut short, as the program's start does.
int repair(const QString& library, QTextStream& out, QTextStream& err);
int demo(const QString& library, QTextStream& out, QTextStream& err);
// Gives the records without a description (every record with `all`, once the user says yes on
// `in`) the text read in their pictures; each is written as soon as a few are read, so that a run
// stopped part-way keeps what it read and the next goes on with the rest.
int describe(const QString& library, bool all, QTextStream& in, QTextStream& out, QTextStream& err);

} // namespace LibraryTool
