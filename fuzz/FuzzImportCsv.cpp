// Any description file of picture-store import: parsed into records, and every field written back
// as CSV reads as itself.
#include "CsvReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList problems;
    for (const CsvReader::Record& record : CsvReader::parse(text, &problems))
        for (const QString& field : record.fields) {
            QStringList none;
            const QList<CsvReader::Record> back = CsvReader::parse(CsvReader::field(field), &none);
            const bool same =
                field.isEmpty() ? back.isEmpty() : (back.size() == 1 && back[0].fields == QStringList{field});
            if (!none.isEmpty() || !same)
                std::abort();
        }
    return 0;
}
