#pragma once

#include <QString>
#include <QStringView>

// The text and numbering rules that several parts of the program share.
namespace TextRules {

// Reads the integer at the start of a text: full-width forms count as their ASCII twins, leading
// blanks are skipped, an optional sign and decimal digits follow; no digits give 0. A value beyond
// the 32-bit range saturates instead of overflowing.
qint32 textToInteger(QStringView text);

// Decimal, with a leading "-" when negative.
QString integerToText(qint64 value);

// The extension of the last path component as the Windows shell reports it: from its last "."
// (dot included, case kept), or empty when there is none. A blank also ends an extension there.
QString pathExtension(QStringView path);

// The library's own name for the file of record `recordNumber`, added from `sourcePath`.
QString newFileName(int recordNumber, QStringView sourcePath);

inline constexpr int kPageSize = 30;

// Pages needed for `recordCount` records, and the page / row that hold record `record`.
int pageCount(int recordCount);
int pageOfRecord(int record);
int rowOfRecord(int record);

} // namespace TextRules
