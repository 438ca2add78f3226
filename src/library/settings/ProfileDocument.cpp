/*
 * Holds a profile file as lines grouped under their section headers, so that one value can change
 * while the other lines keep their order. Parsing puts each line either before the first section
 * or into the latest one, and records in a hash where each folded section name first occurs.
 * Reading and changing a value go through that hash to a section and then scan its lines for the
 * key. Nothing is stored as key and value: lines are split anew at each lookup.
 */
#include "library/settings/ProfileDocument.h"

#include <utility>

namespace {

bool isHeader(const QString& line, QString* name) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return false;
    // The last bracket ends the name, so "[a]b]" gives "a]b"; without one, "[abc" still opens
    // section "abc".
    const qsizetype close = trimmed.lastIndexOf(u']');
    *name = close > 0 ? trimmed.mid(1, close - 1) : trimmed.mid(1);
    return true;
}

// Splits "key=value" into its trimmed parts; a line without "=" holds no key.
bool splitKeyLine(const QString& line, QString* key, QString* value) {
    // Only the first "=" divides: "a=b=c" is key "a" with value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    return true;
}

// Letters beyond A to Z are left alone, so names that differ in the case of an accented letter
// stay different.
QChar foldAscii(QChar c) {
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}

} // namespace

QString ProfileDocument::lookupName(const QString& name) {
    QString folded = name.trimmed();
    for (QChar& c : folded)
        c = foldAscii(c);
    return folded;
}

bool ProfileDocument::sameName(const QString& a, const QString& b) {
    return lookupName(a) == lookupName(b);
}

void ProfileDocument::appendSection(const QString& name, const QStringList& lines) {
    // A later section of a name already seen stays in the text but is never found.
    const QString lookup = lookupName(name);
    // The size before the append is the index the new section gets. Sections are only ever added
    // at the end, so indexes already in the hash stay right.
    if (!m_firstSection.contains(lookup))
        m_firstSection.insert(lookup, m_sections.size());
    m_sections.append(Section{name, lines});
}

ProfileDocument ProfileDocument::fromText(const QString& text) {
    ProfileDocument doc;
    QStringList lines = text.split(u'\n');
    // A final line feed leaves an empty piece after the split; kept, it would add a blank line
    // each time the text is read and written again.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        QString name;
        if (isHeader(line, &name))
            doc.appendSection(name, {});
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

// The pointer leads into m_sections and is good only until a section is appended.
const ProfileDocument::Section* ProfileDocument::findSection(const QString& name) const {
    const auto found = m_firstSection.constFind(lookupName(name));
    return found == m_firstSection.cend() ? nullptr : &m_sections[*found];
}

ProfileDocument::Section* ProfileDocument::findSection(const QString& name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

QString ProfileDocument::value(const QString& section, const QString& key, const QString& fallback) const {
    // A blank name gives an empty string even when `fallback` is not empty; a missing section or
    // key gives `fallback`.
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return QString();
    const Section* s = findSection(section);
    if (!s)
        return fallback;
    for (const QString& line : s->lines) {
        QString k, v;
        if (splitKeyLine(line, &k, &v) && sameName(k, key))
            return v;
    }
    return fallback;
}

void ProfileDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const QString keyLine = key + u'=' + value;
    Section* s = findSection(section);
    if (!s) {
        appendSection(section, {keyLine});
        return;
    }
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
    // A new key goes after the last line that is not blank: with "a=1" and two blank lines it is
    // inserted at 1, and the blank lines still part it from the next section. With no such line,
    // lastUsed is -1 and the key goes first.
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
