// Any description against any query through the matcher: no crash, and no hit that neither rule
// gives: a word is found as it stands, or it holds Latin letters and begins where the description
// has that character or a Han character read with that initial.
#include "library/matcher/TextMatcher.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

bool mayBeginPinyin(const QString& folded, const QString& word) {
    QString spelled = word;
    spelled.remove(u'\'');
    if (spelled.isEmpty() ||
        !std::any_of(spelled.cbegin(), spelled.cend(), [](QChar c) { return c >= u'a' && c <= u'z'; }))
        return false;
    // Han characters of the word must stand in the description themselves.
    for (QChar c : spelled)
        if (c.unicode() >= 0x3400 && !c.isSurrogate() && !folded.contains(c))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString description = input.section(u'\n', 0, 0);
    const QString query = input.section(u'\n', 1);
    const TextMatcher::Prepared prepared(description);
    if (prepared.readings.size() != prepared.folded.size())
        std::abort();
    const QStringList words = TextMatcher::queryWords(query);
    if (!TextMatcher::matches(prepared, words))
        return 0;
    for (const QString& word : words)
        if (!prepared.folded.contains(word) && !mayBeginPinyin(prepared.folded, word))
            std::abort();
    return 0;
}
