#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The description file of a picture folder, CSV in UTF-8 (RFC 4180): one record per picture with
// its file name and description, and optionally its category number and favourite mark
// (true/false). Export writes it with a title line; import reads it with or without one.
namespace DescriptionsFile {

inline const QString kFileName = QStringLiteral("descriptions.csv");

struct Entry {
    QString fileName;
    QString description;
    std::optional<QString> category; // digits only
    std::optional<bool> favourite;
    int line = 0; // where the record starts in the file, from 1
};

// The entries of the file at `path`, in file order; every record that does not parse, and a file
// that cannot be read, is said in `problems` (with its line). A first line of export's column
// titles is passed over; so is any other first line whose first field names no file (as
// `namesAFile` tells), with `tookTitles` set.
QList<Entry> read(const QString& path, const std::function<bool(const QString&)>& namesAFile,
                  QStringList* problems, bool* tookTitles);

// The file's content for `entries`: the title line, then a record each, with CR LF line ends.
QByteArray write(const QList<Entry>& entries);

} // namespace DescriptionsFile
