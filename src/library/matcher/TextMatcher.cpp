#include "library/matcher/TextMatcher.h"

#include "library/matcher/ReadingTable.h"

#include <QChar>

#include <algorithm>
#include <vector>

namespace TextMatcher {

namespace {

using ReadingTable::kEntries;
using ReadingTable::kEntryCount;

// The entry of Han character `c` in the reading table, kNoReadings for none.
quint16 readingsOf(char32_t c) {
    const ReadingTable::Entry* end = kEntries + kEntryCount;
    const ReadingTable::Entry* found = std::lower_bound(
        kEntries, end, c, [](const ReadingTable::Entry& e, char32_t v) { return e.codePoint < v; });
    return found != end && found->codePoint == c ? quint16(found - kEntries) : kNoReadings;
}

char32_t simplifiedOf(char32_t c) {
    const ReadingTable::Variant* end = ReadingTable::kSimplified + ReadingTable::kSimplifiedCount;
    const ReadingTable::Variant* found =
        std::lower_bound(ReadingTable::kSimplified, end, c,
                         [](const ReadingTable::Variant& v, char32_t x) { return v.from < x; });
    return found != end && found->from == c ? found->to : c;
}

char32_t foldCodePoint(char32_t c) {
    // Full and half width forms are their plain characters ("ｈａｐｐｙ", "１２３", the ideographic blank).
    const QChar::Decomposition tag = QChar::decompositionTag(c);
    if (tag == QChar::Wide || tag == QChar::Narrow) {
        const QString plain = QChar::decomposition(c);
        if (!plain.isEmpty())
            c = plain.at(0).unicode();
    }
    return simplifiedOf(QChar::toCaseFolded(c));
}

// Calls `take(code point, units)` for each code point of `text`.
template <typename Take> void forEachCodePoint(QStringView text, Take take) {
    for (qsizetype i = 0; i < text.size();) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            take(QChar::surrogateToUcs4(text[i], text[i + 1]), 2);
            i += 2;
        } else {
            take(char32_t(text[i].unicode()), 1);
            ++i;
        }
    }
}

void appendCodePoint(QString& to, char32_t c) {
    if (QChar::requiresSurrogates(c)) {
        to.append(QChar(QChar::highSurrogate(c)));
        to.append(QChar(QChar::lowSurrogate(c)));
    } else {
        to.append(QChar(char16_t(c)));
    }
}

// The first letters of every reading of each entry, as bits a to z, and none after the last entry,
// where kNoReadings is looked up.
const std::vector<quint32>& initialMasks() {
    static const std::vector<quint32> masks = [] {
        std::vector<quint32> of(size_t(kEntryCount) + 1, 0);
        for (int e = 0; e < kEntryCount; ++e)
            for (quint32 r = 0; r < kEntries[e].readingCount; ++r)
                of[size_t(e)] |=
                    1u
                    << (ReadingTable::kSyllables[ReadingTable::kReadings[kEntries[e].firstReading + r]][0] -
                        'a');
        return of;
    }();
    return masks;
}

bool isLatinLetter(QChar c) {
    return c >= u'a' && c <= u'z';
}

int unitsAt(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// Matches one word against runs of a prepared text that begin at any place: a depth-first walk
// over (place in the word, place in the text) that remembers the pairs that failed, so that no pair
// is walked twice.
class RunMatcher {
  public:
    RunMatcher(const Prepared& text, QStringView word) : text(text), word(word) {}

    bool anywhere() {
        const QStringView folded = text.folded;
        const char16_t first = word[0].unicode();
        const quint32 initial = isLatinLetter(word[0]) ? 1u << (first - u'a') : 0u;
        const quint32* masks = initialMasks().data();
        const quint16* readings = text.readings.constData();
        const qsizetype size = folded.size();
        // A second surrogate has no readings and equals no first character of a word.
        for (qsizetype at = 0; at < size; ++at)
            if (((masks[std::min<int>(readings[at], kEntryCount)] & initial) ||
                 folded[at].unicode() == first) &&
                from(0, at))
                return true;
        return false;
    }

  private:
    // The places that failed are remembered once a walk has gone far enough for it to pay: most
    // walks end within a few steps.
    bool failedBefore(qsizetype w, qsizetype t) const {
        return failed && failed[size_t(w) * size_t(text.folded.size() + 1) + size_t(t)] == current;
    }
    void markFailed(qsizetype w, qsizetype t) {
        if (!failed) {
            if (++steps < kStepsWithoutMemory)
                return;
            startMemory();
        }
        failed[size_t(w) * size_t(text.folded.size() + 1) + size_t(t)] = current;
    }
    void startMemory() {
        const size_t cells = size_t(word.size() + 1) * size_t(text.folded.size() + 1);
        static thread_local std::vector<quint8> failedIn;
        static thread_local quint8 generation = 0;
        if (failedIn.size() < cells)
            failedIn.assign(cells, 0);
        if (++generation == 0) { // wrapped: every old mark must go
            std::fill(failedIn.begin(), failedIn.end(), quint8(0));
            generation = 1;
        }
        failed = failedIn.data();
        current = generation;
    }

    bool from(qsizetype w, qsizetype t) {
        if (w == word.size())
            return true;
        const QStringView folded = text.folded;
        if (t >= folded.size() || failedBefore(w, t))
            return false;
        const int units = unitsAt(folded, t);
        const int wordUnits = unitsAt(word, w);
        if (units == wordUnits && folded.sliced(t, units) == word.sliced(w, wordUnits) &&
            from(w + wordUnits, t + units))
            return true;
        const quint16 entry = text.readings[t];
        if (entry != kNoReadings && isLatinLetter(word[w]) && bySyllable(entry, w, t + units))
            return true;
        markFailed(w, t);
        return false;
    }

    // The character's readings against the word from `w` on; `next` is the text after the character.
    bool bySyllable(quint16 entry, qsizetype w, qsizetype next) {
        const ReadingTable::Entry& e = kEntries[entry];
        for (quint32 r = 0; r < e.readingCount; ++r) {
            const char* syllable = ReadingTable::kSyllables[ReadingTable::kReadings[e.firstReading + r]];
            qsizetype shared = 0;
            while (syllable[shared] && w + shared < word.size() &&
                   word[w + shared] == QLatin1Char(syllable[shared]))
                ++shared;
            if (shared == 0)
                continue;
            if (syllable[shared] == '\0' && from(w + shared, next)) // the whole syllable
                return true;
            if (w + shared == word.size()) // the word ends in the syllable: it is being typed
                return true;
            if (from(w + 1, next)) // the initial
                return true;
            const bool twoLetterInitial =
                syllable[1] == 'h' && (syllable[0] == 'z' || syllable[0] == 'c' || syllable[0] == 's');
            if (twoLetterInitial && shared >= 2 && from(w + 2, next))
                return true;
        }
        return false;
    }

    static constexpr int kStepsWithoutMemory = 64;
    const Prepared& text;
    QStringView word;
    quint8* failed = nullptr;
    quint8 current = 0;
    int steps = 0;
};

bool matchesWord(const Prepared& text, const QString& word) {
    if (text.folded.contains(word))
        return true;
    if (!std::any_of(word.cbegin(), word.cend(), isLatinLetter))
        return false;
    // Syllables may be parted by apostrophes; they are no characters of the text.
    if (!word.contains(u'\''))
        return RunMatcher(text, word).anywhere();
    QString spelled = word;
    spelled.remove(u'\'');
    return RunMatcher(text, spelled).anywhere();
}

} // namespace

Prepared::Prepared(QStringView text) {
    folded.reserve(text.size());
    readings.reserve(text.size());
    forEachCodePoint(text, [this](char32_t c, int) {
        const char32_t plain = foldCodePoint(c);
        quint16 entry = readingsOf(c);
        if (entry == kNoReadings && plain != c)
            entry = readingsOf(plain);
        appendCodePoint(folded, plain);
        readings.append(entry);
        if (QChar::requiresSurrogates(plain))
            readings.append(kNoReadings);
    });
}

QString fold(QStringView text) {
    QString folded;
    folded.reserve(text.size());
    forEachCodePoint(text, [&folded](char32_t c, int) { appendCodePoint(folded, foldCodePoint(c)); });
    return folded;
}

QStringList queryWords(QStringView query) {
    return fold(query).split(QChar(u' '), Qt::SkipEmptyParts);
}

bool matches(const Prepared& text, const QStringList& words) {
    return std::all_of(words.cbegin(), words.cend(),
                       [&text](const QString& word) { return matchesWord(text, word); });
}

} // namespace TextMatcher
