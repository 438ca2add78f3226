#pragma once

#include <QList>
#include <QStringView>

class PictureLibrary;

// The incremental search over the descriptions, run over the live library as it is now.
namespace SearchFilter {

// The records whose description holds `text`, in record order.
QList<int> hits(const PictureLibrary& library, QStringView text);

// Whether `description` holds `text`, ASCII letters compared without regard to case and every
// other character only equal to itself.
bool matches(QStringView description, QStringView text);

} // namespace SearchFilter
