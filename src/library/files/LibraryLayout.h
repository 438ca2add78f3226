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

// A description holds at most this many characters: enough for any caption, and a library of
// 999 of them stays quick to load and to search.
inline constexpr int kMostDescriptionCharacters = 10000;

// Whether a stored file name names a file directly inside the data folder: not empty, no
// separator, no "." or "..", no zero. Any other name counts as a missing picture.
inline bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QChar(0));
}

} // namespace LibraryLayout
