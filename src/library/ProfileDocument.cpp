/*
 * Holds INI-style text as an ordered list of sections, each with its raw lines, so comments, blank
 * lines and unknown entries survive a load and save. Keys are not parsed on loading; lines are
 * split when a value is looked up or set. Names match after trimming and without regard to ASCII
 * case, and the first match wins, so later duplicates are kept but not reached.
 */
#include "ProfileDocument.h"

#include <utility>

namespace {

// The last bracket closes the name: "[a]b]" gives "a]b", and "[abc" without one gives "abc". Text
// after the closing bracket is dropped and will not be written back.
bool isHeader(const QString& line, QString* name) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return false;
    const qsizetype close = trimmed.lastIndexOf(u']');
    *name = close > 0 ? trimmed.mid(1, close - 1) : trimmed.mid(1);
    return true;
}

// Splits "key=value" into its trimmed parts; a line without "=" holds no key.
bool splitKeyLine(const QString& line, QString* key, QString* value) {
    // Only the first "=" splits, so "a=b=c" has the key "a" and the value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    return true;
}

// Only A to Z are folded, independent of locale; other letters must match exactly.
QChar foldAscii(QChar c) {
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}

} // namespace

bool ProfileDocument::sameName(const QString& a, const QString& b) {
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i)
        if (foldAscii(x[i]) != foldAscii(y[i]))
            return false;
    return true;
}

ProfileDocument ProfileDocument::fromText(const QString& text) {
    ProfileDocument doc;
    QStringList lines = text.split(u'\n');
    // Text ending in a line break splits into one empty piece too many. Kept, it would add a blank
    // line at each load and save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        // Both line endings are accepted, but toText writes CRLF throughout.
        if (line.endsWith(u'\r'))
            line.chop(1);
        QString name;
        if (isHeader(line, &name))
            doc.m_sections.append(Section{name, {}});
        else if (doc.m_sections.isEmpty())
            doc.m_leadingLines.append(line);
        else
            doc.m_sections.last().lines.append(line);
    }
    return doc;
}

QStringList ProfileDocument::sectionNames() const {
    QStringList names;
    for (const Section& s : m_sections)
        names.append(s.name);
    return names;
}

const ProfileDocument::Section* ProfileDocument::findSection(const QString& name) const {
    for (const Section& s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

ProfileDocument::Section* ProfileDocument::findSection(const QString& name) {
    // The cast is sound because this overload runs only on a non-const document.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

QString ProfileDocument::value(const QString& section, const QString& key, const QString& fallback) const {
    const Section* s = findSection(section);
    if (!s)
        return fallback;
    for (const QString& line : s->lines) {
        QString k, v;
        if (splitKeyLine(line, &k, &v) && sameName(k, key))
            return v;
    }
    // Reached only when no line has the key; "key=" counts as found and gives an empty value.
    return fallback;
}

void ProfileDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const QString keyLine = key + u'=' + value;
    Section* s = findSection(section);
    if (!s) {
        m_sections.append(Section{section, {keyLine}});
        return;
    }
    // A new key goes after the last non-blank line, keeping the blank lines before the next
    // section in place. For "a=1" and two blank lines it lands at index 1; in an empty section, at
    // 0.
    qsizetype lastUsed = -1;
    for (qsizetype i = 0; i < s->lines.size(); ++i) {
        QString k, v;
        if (splitKeyLine(s->lines[i], &k, &v) && sameName(k, key)) {
            s->lines[i] = keyLine;
            return;
        }
        if (!s->lines[i].trimmed().isEmpty())
            lastUsed = i;
    }
    s->lines.insert(lastUsed + 1, keyLine);
}

QString ProfileDocument::toText() const {
    QString text;
    for (const QString& line : m_leadingLines)
        text += line + QStringLiteral("\r\n");
    for (const Section& s : m_sections) {
        text += u'[' + s.name + QStringLiteral("]\r\n");
        for (const QString& line : s.lines)
            text += line + QStringLiteral("\r\n");
    }
    return text;
}
