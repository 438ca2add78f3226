/*
 * Turns an import verdict into the Chinese wording shown to the user, with an empty string
 * standing for a file that is taken, so callers can test the text itself.
 */
#include "edit/FileRefusal.h"

#include "library/filing/PictureFiling.h"

namespace FileRefusal {

QString whyNotTaken(const PictureImport::Verdict& verdict) {
    using PictureImport::Verdict;
    // There is no default branch, so a compiler that checks enum switches can point out a reason
    // added later without its wording.
    switch (verdict.reason) {
    case Verdict::Importable:
        return {};
    case Verdict::NameNotUtf8:
        return QStringLiteral("文件名不是 UTF-8 文字，图库保存不了，请先改名");
    case Verdict::Hidden:
        return QStringLiteral("隐藏文件");
    case Verdict::Folder:
        return QStringLiteral("文件夹里的文件夹（只添加拖入的文件夹里直接放着的图片）");
    case Verdict::NotRegularFile:
        return QStringLiteral("不是普通文件");
    case Verdict::NotPictureType:
        return QStringLiteral("不是可以添加的图片类型（%1）")
            .arg(PictureFiling::pictureExtensions().join(u' '));
    case Verdict::HeaderUnreadable:
        return QStringLiteral("图片文件头读不出来，文件可能已损坏");
    case Verdict::TooLarge:
        return QStringLiteral("图片太大（%1×%2），程序显示不了")
            .arg(verdict.size.width())
            .arg(verdict.size.height());
    }
    return {};
}

} // namespace FileRefusal
