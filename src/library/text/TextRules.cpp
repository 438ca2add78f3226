/*
 * Holds pure functions for reading integers, naming files and placing records on pages. Parsing
 * passes each character through asciiForm, so full-width signs, digits and blanks take the same
 * path as ASCII ones. Records count from 1, rows from 0.
 */
#include "library/text/TextRules.h"

#include <cstdlib>
#include <limits>

namespace TextRules {

namespace {

QChar asciiForm(QChar c) {
    const char16_t u = c.unicode();
    // Full-width forms lie in the same order as ASCII 0x21 to 0x7E: U+FF15 becomes 0x15 - 0x01 +
    // 0x21 = 0x35, the digit 5.
    if (u >= 0xFF01 && u <= 0xFF5E)
        return QChar(char16_t(u - 0xFF01 + 0x21));
    if (u == 0x3000)
        return QChar(u' ');
    return c;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

qint32 textToInteger(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(asciiForm(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (asciiForm(text[i]) == u'-' || asciiForm(text[i]) == u'+')) {
        negative = asciiForm(text[i]) == u'-';
        ++i;
    }
    // One above the largest qint32, so that -2147483648 can be reached; a positive result is cut
    // back by one at the end.
    constexpr qint64 limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 value = 0;
    for (; i < n; ++i) {
        const QChar c = asciiForm(text[i]);
        if (c < u'0' || c > u'9')
            break;
        // Clamping at each digit keeps the next multiplication by 10 well inside 64 bits, however
        // long the number.
        value = std::min(limit, value * 10 + (c.unicode() - u'0'));
    }
    if (negative)
        return qint32(-value);
    return qint32(std::min<qint64>(value, std::numeric_limits<qint32>::max()));
}

QString integerToText(qint64 value) {
    return QString::number(value);
}

QString pathExtension(QStringView path) {
    qsizetype dot = -1;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        // A separator or blank forgets earlier dots: "a.b/c" gives nothing, "a.b/c.tar.gz" gives
        // ".gz".
        if (c == u'/' || c == u'\\' || c == u' ')
            dot = -1;
        else if (c == u'.')
            dot = i;
    }
    return dot < 0 ? QString() : path.mid(dot).toString();
}

QString newFileName(int recordNumber, QStringView sourcePath) {
    return integerToText(recordNumber) + pathExtension(sourcePath);
}

int pageCount(int recordCount) {
    return recordCount / kPageSize + (recordCount % kPageSize != 0 ? 1 : 0);
}

// The pages needed for records 1 to `record` end with its own: 30 gives page 1, 31 gives page 2.
int pageOfRecord(int record) {
    return pageCount(record);
}

int rowOfRecord(int record) {
    return std::abs((record - 1) % kPageSize);
}

} // namespace TextRules
