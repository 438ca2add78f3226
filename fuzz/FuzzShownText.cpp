// Any file name or text the store tool shows on a line of its own: nothing of it may break the
// line or reach the terminal as a control character, and a plain name is shown as it is.
#include "ShownText.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool isPlainLine(const QString& shown) {
    for (const QChar c : shown)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray name(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString shown = ShownText::escapedName(name);
    const QString text = QString::fromUtf8(name);
    if (!isPlainLine(shown) || !isPlainLine(ShownText::escaped(text)))
        std::abort();
    // Whole UTF-8 without backslashes or control characters is shown unchanged.
    if (text.toUtf8() == name && !text.contains(u'\\') && !text.contains(QChar::ReplacementCharacter) &&
        isPlainLine(text) && shown != text)
        std::abort();
    return 0;
}
