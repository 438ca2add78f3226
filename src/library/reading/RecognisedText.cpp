/*
 * Judges the words the text engine read by their confidence and joins the sure ones into a
 * description. Confidence is weighted by trimmed length, so a long word counts for more than a
 * stray mark.
 */
#include "library/reading/RecognisedText.h"

#include <QStringList>

#include <algorithm>

namespace RecognisedText {

namespace {

bool isSure(const Word& word) { return word.confidence >= kLeastWordConfidence && !word.text.trimmed().isEmpty(); }

// Latin letters and digits are written with spaces between words; Chinese is not, and the engine's
// spaces between its characters are none of the text's.
bool isLatin(QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x2E80; }

bool isChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3400 && c.unicode() < 0xA000; });
}

} // namespace

// Unsure words count too: 4 characters at 90 and 1 at 40 give (360 + 40) / 5 = 80. Without
// characters the result is 0, not a division by zero.
double confidenceOf(const QList<Line>& lines) {
    double confidence = 0;
    qsizetype characters = 0;
    for (const Line& line : lines)
        for (const Word& word : line) {
            const qsizetype size = word.text.trimmed().size();
            confidence += word.confidence * size;
            characters += size;
        }
    return characters > 0 ? confidence / characters : 0;
}

// Needs a sure and an unsure word that both hold Chinese; unsure Latin words do not count.
bool mayBeOtherScript(const QList<Line>& lines) {
    bool sure = false, unsure = false;
    for (const Line& line : lines)
        for (const Word& word : line)
            if (isChinese(word.text))
                (isSure(word) ? sure : unsure) = true;
    return sure && unsure;
}

// A sum, not a mean, so more text weighs more: among sure words, 10 characters at 80 weigh 8, 2 at
// 95 only 1.9.
double weightOf(const QList<Line>& lines) {
    double weight = 0;
    for (const Line& line : lines)
        for (const Word& word : line)
            if (isSure(word))
                weight += word.text.trimmed().size() * word.confidence / 100.0;
    return weight;
}

QString descriptionOf(const QList<Line>& lines, int limit) {
    QStringList words;
    double confidence = 0;
    int characters = 0;
    for (const Line& line : lines)
        for (const Word& word : line) {
            if (!isSure(word))
                continue;
            const QString text = word.text.trimmed();
            words.append(text);
            confidence += word.confidence * text.size();
            characters += text.size();
        }
    // A lone character is no description; this test also keeps the division from meeting zero.
    if (characters < 2 || confidence / characters < kLeastMeanConfidence)
        return {};
    QString description;
    for (const QString& word : words) {
        const QString joined = description.isEmpty() || !isLatin(description.back()) || !isLatin(word.front())
                                   ? description + word
                                   : description + QLatin1Char(' ') + word;
        // Cuts between words and stops at the first that does not fit; if that is the first word,
        // the description stays empty.
        if (joined.size() > limit)
            break;
        description = joined;
    }
    return description;
}

} // namespace RecognisedText
