// Any line of a description file of picture-store import: split into fields, and every field
// written back as CSV reads as itself.
#include "LibraryTool.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& field : LibraryTool::splitCsvLine(line)) {
        if (field.contains(u'\n') || field.contains(u'\r'))
            continue; // a line break inside a field needs the reader of whole files
        const QStringList back = LibraryTool::splitCsvLine(LibraryTool::csvField(field));
        if (back.size() != 1 || back.first() != field)
            std::abort();
    }
    return 0;
}
