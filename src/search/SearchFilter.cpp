#include "search/SearchFilter.h"

#include "library/PictureLibrary.h"

namespace SearchFilter {

namespace {

char16_t foldAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

} // namespace

bool matches(QStringView description, QStringView text) {
    const qsizetype last = description.size() - text.size();
    for (qsizetype start = 0; start <= last; ++start) {
        qsizetype i = 0;
        while (i < text.size() && foldAscii(description[start + i].unicode()) == foldAscii(text[i].unicode()))
            ++i;
        if (i == text.size())
            return true;
    }
    return false;
}

QList<int> hits(const PictureLibrary& library, QStringView text) {
    QList<int> found;
    for (int n = 1; n <= library.RecordCount(); ++n)
        if (matches(library.description(n), text))
            found.append(n);
    return found;
}

} // namespace SearchFilter
