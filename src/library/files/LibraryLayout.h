#pragma once

#include <QString>

// What a library folder holds, and the limits the whole program keeps to.
namespace LibraryLayout {

inline const QString kStoreFileName = QStringLiteral("data.edb");
inline const QString kDataFolderName = QStringLiteral("data");
inline const QString kCategoryFileName = QStringLiteral("配置.ini");
inline const QString kDefaultPictureName = QStringLiteral("001.jpg");

// At most this many files in the data folder.
inline constexpr int kCapacity = 999;

// Whether a stored file name names a file directly inside the data folder: not empty, no
// separator, no "." or "..", no zero. Any other name counts as a missing picture.
inline bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QChar(0));
}

} // namespace LibraryLayout
