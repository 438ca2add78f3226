#pragma once

#include <QList>
#include <QStringView>

class PictureLibrary;

// The incremental search over the descriptions, run over the live library as it is now.
namespace SearchFilter {

// The records whose description holds every word of `text` as the matcher reads them, in record
// order.
QList<int> hits(const PictureLibrary& library, QStringView text);

} // namespace SearchFilter
