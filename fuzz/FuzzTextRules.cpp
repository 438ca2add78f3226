// Any text through the shared text rules: numbers read and written again, extensions, new file
// names and the page of a record.
#include "library/text/TextRules.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qint32 number = TextRules::textToInteger(text);
    if (TextRules::textToInteger(TextRules::integerToText(number)) != number)
        std::abort();
    const QString extension = TextRules::pathExtension(text);
    if (!extension.isEmpty() && !text.contains(extension))
        std::abort();
    TextRules::newFileName(qBound(1, number, 999), text);
    if (number >= 1) {
        const int page = TextRules::pageOfRecord(number);
        if (page < 1 || TextRules::rowOfRecord(number) < 0 ||
            TextRules::rowOfRecord(number) >= TextRules::kPageSize)
            std::abort();
    }
    return 0;
}
