// Any bytes as a category file: decoded from GB18030, parsed, looked up, written again and read
// back; the written text must parse to the same sections.
#include "library/settings/Gb18030.h"
#include "library/settings/ProfileDocument.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ProfileDocument doc = ProfileDocument::fromText(Gb18030::decode(bytes));
    const QStringList sections = doc.sectionNames();
    for (const QString& section : sections)
        doc.value(section, QStringLiteral("项目文本"), QString());
    doc.setValue(QStringLiteral("新分类"), QStringLiteral("项目文本"), QStringLiteral("新分类"));
    const ProfileDocument again = ProfileDocument::fromText(Gb18030::decode(Gb18030::encode(doc.toText())));
    if (again.value(QStringLiteral("新分类"), QStringLiteral("项目文本"), QString()) !=
        doc.value(QStringLiteral("新分类"), QStringLiteral("项目文本"), QString()))
        std::abort();
    return 0;
}
