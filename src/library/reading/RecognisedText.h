#pragma once

#include <QList>
#include <QString>

// What the text engine gives for a picture, made into a description: the words it is sure of,
// its lines joined into one line, spaces kept only between Latin words.
namespace RecognisedText {

struct Word {
    QString text;
    float confidence = 0; // the engine's, 0-100
};
using Line = QList<Word>;

// Words the engine is less sure of are left out; so is a whole reading it is unsure of on the
// whole, or that keeps fewer than two characters: on a picture without text the engine finds
// shapes in leaves and tiles, and a wrong description is worse than none.
inline constexpr float kLeastWordConfidence = 60;
inline constexpr float kLeastMeanConfidence = 80;

// The description the lines make: empty when none is sure enough; at most `limit` characters,
// cut at a word.
QString descriptionOf(const QList<Line>& lines, int limit);

// How much of a reading is sure text: the characters of its sure words, weighted by confidence.
// Two readings of one picture (its dark text and its white text) are compared by it.
double weightOf(const QList<Line>& lines);

// The engine's mean confidence in a reading, over all its characters, sure or not.
double confidenceOf(const QList<Line>& lines);

// Whether the engine was sure of some Chinese characters and unsure of others: what a reading of
// traditional characters with the simplified model gives (and the other way round).
bool mayBeOtherScript(const QList<Line>& lines);

} // namespace RecognisedText
