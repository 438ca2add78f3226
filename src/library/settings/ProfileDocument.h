#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The text of a profile (INI) file with the lookup rules of the platform's profile functions:
// sections and keys are found by their names with outer blanks ignored and ASCII letter case
// folded, values come back without outer blanks, and writing keeps every other line in place.
class ProfileDocument {
  public:
    static ProfileDocument fromText(const QString& text);

    // Every section name, in file order, as it stands between the brackets.
    QStringList sectionNames() const;
    // The key's value in the first section of that name; "" when a name is blank.
    QString value(const QString& section, const QString& key, const QString& fallback) const;
    // Replaces the key's value in place, adds the key to its section, or appends the section.
    void setValue(const QString& section, const QString& key, const QString& value);

    // The file text, lines ended by CR LF.
    QString toText() const;

    static bool sameName(const QString& a, const QString& b);

  private:
    struct Section {
        QString name;
        QStringList lines; // the lines after the header, as read or written
    };

    // A name as lookups compare it: outer blanks dropped, ASCII letters in lower case.
    static QString lookupName(const QString& name);
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    void appendSection(const QString& name, const QStringList& lines);

    QStringList m_leadingLines; // lines before the first section
    QList<Section> m_sections;
    // The first section of every lookup name: a file of many sections is read in one pass.
    QHash<QString, qsizetype> m_firstSection;
};
