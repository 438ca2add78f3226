/*
 * Turns text into a form that stays on one output line by replacing control and format characters
 * with escapes. File names come as raw bytes: they are cut into UTF-8 characters that pass through
 * the text escaping, and a byte that starts no valid character is escaped by itself.
 */
#include "ShownText.h"

#include <QStringDecoder>

namespace ShownText {

namespace {

QString byteEscape(unsigned value) {
    return QStringLiteral("\\x%1").arg(value, 2, 16, QChar(u'0'));
}

// The length of the UTF-8 character that starts at `at`, 0 when the bytes there are no UTF-8.
qsizetype utf8Length(QByteArrayView bytes, qsizetype at) {
    const uchar lead = uchar(bytes[at]);
    // 0xC3 >> 5 is 0x6, so two bytes are expected; a continuation byte such as 0x80 matches no
    // pattern and gives 0.
    const qsizetype length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    // The decoder judges what the lead byte alone cannot: continuations, overlong forms, surrogates.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes.sliced(at, length));
    // A four-byte character decodes to a surrogate pair, hence two QChars.
    return decoder.hasError() || decoded.size() != (length == 4 ? 2 : 1) ? 0 : length;
}

} // namespace

QString escaped(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // Doubled, or a backslash followed by n in the text would look like an escaped line break.
        if (c == u'\\')
            shown += QStringLiteral("\\\\");
        else if (c == u'\n')
            shown += QStringLiteral("\\n");
        else if (c == u'\r')
            shown += QStringLiteral("\\r");
        else if (c == u'\t')
            shown += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            shown += c.unicode() < 0x100 ? byteEscape(c.unicode())
                                         : QStringLiteral("\\u{%1}").arg(c.unicode(), 4, 16, QChar(u'0'));
        else
            shown += c;
    }
    return shown;
}

QString escapedName(const QByteArray& name) {
    QString shown;
    for (qsizetype at = 0; at < name.size();) {
        const qsizetype length = utf8Length(name, at);
        // Moves on by one byte only, so that the bytes 61 FF 62 come out as a\xffb.
        if (length == 0) {
            shown += byteEscape(uchar(name[at]));
            ++at;
        } else {
            shown += escaped(QString::fromUtf8(QByteArrayView(name).sliced(at, length)));
            at += length;
        }
    }
    return shown;
}

} // namespace ShownText
