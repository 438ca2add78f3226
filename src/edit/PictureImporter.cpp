#include "edit/PictureImporter.h"

#include "app/controls/ComboBox.h"
#include "browse/Preview.h"
#include "library/LibraryState.h"
#include "library/files/FileOps.h"
#include "library/files/LibraryLayout.h"
#include "library/filing/LibraryFolder.h"
#include "library/filing/PictureImport.h"
#include "library/platform/MessageBoxService.h"
#include "library/text/TextRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

using TextRules::integerToText;

namespace {

// At most this many left-out files are named in the final message; the rest are counted.
constexpr int kNamedSkips = 20;

// Why a file was left out, in the window's words.
QString skipReason(const PictureImport::Verdict& verdict) {
    using PictureImport::Verdict;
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

struct Batch {
    QStringList pictures; // full paths, in order
    QStringList skipped;  // "name：reason"
};

Batch collect(const QList<QUrl>& addresses) {
    Batch batch;
    const auto judge = [&batch](const QString& path, const PictureImport::Verdict& verdict) {
        if (verdict.importable())
            batch.pictures.append(path);
        else
            batch.skipped.append(QFileInfo(path).fileName() + QStringLiteral("：") + skipReason(verdict));
    };
    for (const QUrl& address : addresses) {
        if (!address.isLocalFile()) {
            batch.skipped.append(address.toDisplayString() + QStringLiteral("：不是本机上的文件"));
            continue;
        }
        const QString path = QDir::cleanPath(address.toLocalFile());
        if (!QFileInfo(path).isDir()) {
            judge(path, PictureImport::judgeFile(path));
            continue;
        }
        for (const QByteArray& name : PictureImport::entryNames(path))
            judge(QDir(path).filePath(QFile::decodeName(name)), PictureImport::judgeEntry(path, name));
    }
    return batch;
}

} // namespace

PictureImporter::PictureImporter(ComboBox* addCategoryBox, LibraryState& library, MessageBoxService& messages,
                                 Preview& preview, QWidget* window)
    : addCategoryBox(addCategoryBox), library(library), messages(messages), preview(preview), window(window) {
}

void PictureImporter::importDropped(const QList<QUrl>& addresses) {
    const auto warn = [this](const QString& text) {
        messages.show(text, MessageBoxService::Style::Warning, QStringLiteral("注意："));
    };
    if (!library.pictureStore.isOpen()) {
        warn(QStringLiteral("图片数据库没有打开，不能添加图片。"));
        return;
    }
    if (addCategoryBox->count() == 0) {
        warn(QStringLiteral(
            "还没有任何分类。请先在窗口上方“修改或添加新分类”的输入框里写上分类名，点它右边的“添加”。"));
        return;
    }
    const int chosen = addCategoryBox->currentItem() >= 0 ? addCategoryBox->currentItem() : 0;
    const QString category = integerToText(addCategoryBox->itemValueAt(chosen));
    const Batch batch = collect(addresses);
    for (const QString& picture : batch.pictures)
        if (FileOps::isFileNotLink(picture) &&
            QFileInfo(picture).absolutePath() == QDir::cleanPath(LibraryFolder::dataDirectory())) {
            warn(QStringLiteral("拖入的图片已经在图库的 data 文件夹里了，没有添加。"));
            return;
        }
    // The capacity is judged before anything is copied.
    const int room =
        LibraryLayout::kCapacity - int(FileOps::listFiles(LibraryFolder::dataDirectory()).size());
    if (int(batch.pictures.size()) > room) {
        warn(QStringLiteral("图库最多放%1张图片，现在还能放%2张，拖入的图片有%3张。\r\n一张也没有添加。")
                 .arg(LibraryLayout::kCapacity)
                 .arg(std::max(room, 0))
                 .arg(batch.pictures.size()));
        return;
    }
    QList<PictureFiling::NewPicture> pictures;
    for (const QString& path : batch.pictures)
        pictures.append({path, category, QFileInfo(path).completeBaseName(), false});

    int first = 0;
    QString problem;
    if (!pictures.isEmpty()) {
        QProgressDialog progress(QStringLiteral("正在添加图片……"), QStringLiteral("取消"), 0,
                                 int(pictures.size()), window);
        progress.setObjectName(QStringLiteral("importProgress"));
        progress.setWindowTitle(QStringLiteral("添加图片"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        first = library.pictures.addPictures(pictures, &problem, [&](int copied) {
            progress.setLabelText(QStringLiteral("正在添加图片：%1 / %2").arg(copied).arg(pictures.size()));
            progress.setValue(copied);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
        if (first == 0 && problem.isEmpty()) {
            messages.show(QStringLiteral("已取消，这一批图片一张也没有添加。"), MessageBoxService::Style::Ok,
                          QStringLiteral("添加图片"));
            return;
        }
    }
    if (first > 0) {
        preview.JumpToRecord(first);
    }
    QString text = first > 0 ? QStringLiteral("已添加%1张图片（第%2至第%3张）。")
                                   .arg(pictures.size())
                                   .arg(first)
                                   .arg(first + pictures.size() - 1)
                             : QStringLiteral("没有添加图片。");
    if (!problem.isEmpty())
        text += QStringLiteral("\r\n") + problem;
    if (!batch.skipped.isEmpty()) {
        text += QStringLiteral("\r\n\r\n没有添加的文件（%1个）：").arg(batch.skipped.size());
        for (const QString& skipped : batch.skipped.mid(0, kNamedSkips))
            text += QStringLiteral("\r\n") + skipped;
        if (batch.skipped.size() > kNamedSkips)
            text += QStringLiteral("\r\n……");
    }
    messages.show(text,
                  first > 0 && problem.isEmpty() ? MessageBoxService::Style::Ok
                                                 : MessageBoxService::Style::Warning,
                  QStringLiteral("添加图片"));
}
