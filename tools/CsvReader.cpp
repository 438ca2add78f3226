/*
 * Turns CSV text into records and quotes single fields for writing. parse walks the text once with
 * one index: the outer loop starts records, the middle one collects fields, and the inner one
 * reads quoted text. A running line count feeds both the records and the problem messages, and a
 * bad record does not stop the ones after it.
 */
#include "CsvReader.h"

namespace CsvReader {

QList<Record> parse(const QString& text, QStringList* problems) {
    QList<Record> records;
    int line = 1;
    qsizetype i = 0;
    const qsizetype end = text.size();
    while (i < end) {
        Record record{line, {}};
        QString problem;
        bool recordEnds = false;
        while (!recordEnds) {
            QString value;
            if (i < end && text[i] == u'"') {
                // Kept because line moves on inside the quotes; an unclosed field is reported
                // where it opened, not at the end of the text.
                const int opened = line;
                ++i;
                bool closed = false;
                while (i < end) {
                    const QChar c = text[i++];
                    // A doubled quote must be tested before a single one, or it would end the
                    // field: "a""b" gives a"b.
                    if (c == u'"' && i < end && text[i] == u'"') {
                        value += u'"';
                        ++i;
                    } else if (c == u'"') {
                        closed = true;
                        break;
                    } else {
                        line += c == u'\n';
                        value += c;
                    }
                }
                if (!closed)
                    problem = QStringLiteral("line %1: a quoted field is not closed").arg(opened);
                else if (i < end && text[i] != u',' && text[i] != u'\n' &&
                         !(text[i] == u'\r' && i + 1 < end && text[i + 1] == u'\n') && problem.isEmpty())
                    problem = QStringLiteral("line %1: text after the closing quote of a field").arg(line);
            }
            // The rest of the field up to a comma or the line end (all of it after a problem).
            while (i < end && text[i] != u',' && text[i] != u'\n') {
                // Only the CR of a CR LF is dropped; a lone CR stays in the value.
                if (!(text[i] == u'\r' && i + 1 < end && text[i + 1] == u'\n'))
                    value += text[i];
                ++i;
            }
            record.fields.append(value);
            // After a comma the loop runs again even at the end of the text, so "a," gives two
            // fields, the second empty.
            if (i < end && text[i] == u',') {
                ++i;
            } else {
                recordEnds = true;
                if (i < end) { // the line end
                    ++i;
                    ++line;
                }
            }
        }
        if (!problem.isEmpty())
            problems->append(problem);
        else
            records.append(record);
    }
    return records;
}

QString field(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // replace changes its string in place, hence the copy of the const text.
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace CsvReader
