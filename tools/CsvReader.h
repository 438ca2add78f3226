#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// CSV as RFC 4180 has it: fields separated by commas, records by line ends (CR LF or LF); a
// field in double quotes may hold commas, line ends and doubled quotes.
namespace CsvReader {

struct Record {
    int line; // the line the record starts on, from 1
    QStringList fields;
};

// The records of `text`; a record that does not parse (text after a closing quote, a quote left
// open) is left out and said in `problems` with its line number. A last empty line is no record.
QList<Record> parse(const QString& text, QStringList* problems);

// A field as CSV writes it: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line end.
QString field(const QString& text);

} // namespace CsvReader
