#pragma once

#include <QtGlobal>

// The pinyin readings and simplified forms of Han characters, from Unicode's Unihan data, compiled
// in at build time (made by make-reading-table).
namespace ReadingTable {

// A Han character and its toneless readings: kReadings[firstReading] on, `readingCount` of them,
// each an index into kSyllables.
struct Entry {
    char32_t codePoint;
    quint32 firstReading : 24;
    quint32 readingCount : 8;
};
// A traditional character and its simplified form.
struct Variant {
    char32_t from;
    char32_t to;
};

extern const char* const kSyllables[]; // sorted
extern const int kSyllableCount;
extern const quint16 kReadings[];
extern const Entry kEntries[]; // in code point order
extern const int kEntryCount;
extern const Variant kSimplified[]; // in code point order
extern const int kSimplifiedCount;

} // namespace ReadingTable
