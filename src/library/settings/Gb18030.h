#pragma once

#include <QByteArray>
#include <QString>

// Conversion between the program's Unicode texts and GB18030, the code page of its own files.
// GB18030 encodes every GBK character with the same bytes and can carry any other character too.
namespace Gb18030 {

QByteArray encode(const QString& text);

// Bytes that are not valid GB18030 become U+FFFD rather than being lost silently.
QString decode(const QByteArray& bytes);

} // namespace Gb18030
