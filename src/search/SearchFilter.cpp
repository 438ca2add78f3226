/*
 * Splits the query into words once, then tests the searchable text of each record against them,
 * from record 1 up.
 */
#include "search/SearchFilter.h"

#include "library/PictureLibrary.h"
#include "library/matcher/TextMatcher.h"

namespace SearchFilter {

QList<int> hits(const PictureLibrary& library, QStringView text) {
    const QStringList words = TextMatcher::queryWords(text);
    QList<int> found;
    for (int n = 1; n <= library.RecordCount(); ++n)
        if (TextMatcher::matches(library.searchable(n), words))
            found.append(n);
    return found;
}

} // namespace SearchFilter
