#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Whether a description holds what a user typed, however it was typed: every word of the query
// (split at blanks) is found somewhere in the description, in any order. Case, full and half width
// and simplified and traditional characters are the same. A word with Latin letters also matches a
// run of Han characters whose pinyin spells it, without tones: whole syllables (xiaohua for 笑话),
// initials (xh; zh, ch and sh too), a mixture (xiaoh, xhua, 笑hua), the last syllable begun
// (xiaohu); every reading of a character counts, and an apostrophe may part syllables (wan'an).
namespace TextMatcher {

// A text made ready for matching once (a description, whenever it is stored anew): folded, and
// for every Han character its readings.
struct Prepared {
    Prepared() = default;
    explicit Prepared(QStringView text);

    QString folded;
    // Per UTF-16 unit of `folded`: the character's entry in the reading table, kNoReadings for
    // none (and for the second unit of a surrogate pair).
    QList<quint16> readings;
};
inline constexpr quint16 kNoReadings = 0xFFFF;

// `text` with case, width and traditional characters folded, unit for unit where it can be.
QString fold(QStringView text);

// The folded words of a query; none for a blank query.
QStringList queryWords(QStringView query);

// Whether `text` holds every one of `words` (as queryWords gives them); true for no words.
bool matches(const Prepared& text, const QStringList& words);

} // namespace TextMatcher
