#include "library/settings/Gb18030.h"

#include <cerrno>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace Gb18030 {

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

Converter openConverter(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    return Converter(cd);
}

// Converts `input`; on a byte sequence the source encoding does not allow, emits `replacement`
// and skips one byte.
QByteArray convert(const char* to, const char* from, const QByteArray& input, const QByteArray& replacement) {
    const Converter cd = openConverter(to, from);
    QByteArray output;
    output.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = size_t(input.size());
    size_t used = 0;
    while (inLeft > 0) {
        char* out = output.data() + used;
        size_t outLeft = size_t(output.size()) - used;
        const size_t result = iconv(cd.get(), &in, &inLeft, &out, &outLeft);
        used = size_t(output.size()) - outLeft;
        if (result != size_t(-1))
            break;
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
        } else {
            // EILSEQ or EINVAL (a truncated sequence at the end).
            output.resize(qMax<qsizetype>(output.size(), used + replacement.size() + 16));
            output.replace(qsizetype(used), replacement.size(), replacement);
            used += size_t(replacement.size());
            ++in;
            --inLeft;
        }
    }
    output.resize(qsizetype(used));
    return output;
}

} // namespace

QByteArray encode(const QString& text) {
    // GB18030 maps every Unicode character, so nothing is replaced in this direction.
    return convert("GB18030", "UTF-8", text.toUtf8(), QByteArray("?"));
}

QString decode(const QByteArray& bytes) {
    return QString::fromUtf8(convert("UTF-8", "GB18030", bytes, QByteArray("\xEF\xBF\xBD")));
}

} // namespace Gb18030
