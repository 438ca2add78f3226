#include "edit/PictureImporter.h"

#include "app/controls/ComboBox.h"
#include "browse/Preview.h"
#include "edit/FileRefusal.h"
#include "library/LibraryState.h"
#include "library/files/FileOps.h"
#include "library/files/LibraryLayout.h"
#include "library/filing/LibraryFolder.h"
#include "library/filing/PictureImport.h"
#include "library/likeness/PictureFingerprints.h"
#include "library/platform/MessageBoxService.h"
#include "library/text/TextRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QTimer>

using TextRules::integerToText;

namespace {

// At most this many files of a list in the final message are named; the rest are counted.
constexpr int kNamedSkips = 20;
// The looking's progress is shown once it takes longer than this, and updated this often.
constexpr int kShownAfterMs = 500;
constexpr int kLookedAtEveryMs = 100;

// Both lists keep the order in which the files were met. importDropped later adds held pictures to
// `skipped` but leaves `pictures` as it is, because the looked-at results are matched to it by
// index.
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
            batch.skipped.append(QFileInfo(path).fileName() + QStringLiteral("：") +
                                 FileRefusal::whyNotTaken(verdict));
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

// Why a picture of the batch is left out as held already: the same pixels as a record's (the
// first of `kin`, the records it is kin of), or as a picture before it in the batch (`made`, of
// `taken`); empty when it is not.
QString heldAlready(const PictureLikeness::Fingerprint& fingerprint,
                    const QList<PictureFingerprints::Kin>& kin,
                    const QList<PictureLikeness::Fingerprint>& made,
                    const QList<PictureFiling::NewPicture>& taken) {
    using PictureLikeness::Kinship;
    if (!kin.isEmpty() && kin.first().kinship == Kinship::Same)
        return QStringLiteral("这张图片已在图库中：第%1张").arg(kin.first().record);
    for (qsizetype i = 0; i < made.size(); ++i)
        if (PictureLikeness::kinship(fingerprint, made[i]) == Kinship::Same)
            return QStringLiteral("与%1是同一张图片").arg(QFileInfo(taken[i].sourcePath).fileName());
    return {};
}

// The file name of the first picture of the batch before this one (`made`, of `taken`) that the
// picture of `fingerprint` looks like; empty when there is none.
QString lookedLikeEarlier(const PictureLikeness::Fingerprint& fingerprint,
                          const QList<PictureLikeness::Fingerprint>& made,
                          const QList<PictureFiling::NewPicture>& taken) {
    for (qsizetype i = 0; i < made.size(); ++i)
        if (PictureLikeness::kinship(fingerprint, made[i]) == PictureLikeness::Kinship::Alike)
            return QFileInfo(taken[i].sourcePath).fileName();
    return {};
}

// `lines` under `heading` with their count, at most kNamedSkips of them named.
QString namedList(const QString& heading, const QStringList& lines) {
    QString text = QStringLiteral("\r\n\r\n%1（%2个）：").arg(heading).arg(lines.size());
    for (const QString& line : lines.mid(0, kNamedSkips))
        text += QStringLiteral("\r\n") + line;
    if (lines.size() > kNamedSkips)
        text += QStringLiteral("\r\n……");
    return text;
}

} // namespace

// Nothing passed in is owned here: the box, the window and the referenced objects must outlive the
// importer.
PictureImporter::PictureImporter(ComboBox* addCategoryBox, LibraryState& library, PictureFingerprints& fingerprints,
                                 MessageBoxService& messages, Preview& preview, QWidget* window)
    : addCategoryBox(addCategoryBox), library(library), fingerprints(fingerprints), messages(messages),
      preview(preview), window(window) {
}

// Returns the results in a list that importDropped reads with the index of `paths`. The local
// event loop holds this call until the looking is done while the window still handles events, so
// importDropped can be entered again meanwhile; m_importing turns that second call away.
std::vector<PictureLooking::Looked> PictureImporter::lookAt(const QStringList& paths) {
    PictureLooking looking(paths, QList<bool>(paths.size(), true));
    QProgressDialog progress(QStringLiteral("正在读出图片中的文字……"), QStringLiteral("不再读文字"), 0,
                             int(looking.toRead()), window);
    progress.setObjectName(QStringLiteral("textProgress"));
    progress.setWindowTitle(QStringLiteral("添加图片"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kShownAfterMs);
    // The window answers meanwhile; the dialog keeps the user from starting another change.
    QEventLoop waiting;
    QTimer looks;
    // Being done is tested first, so the loop ends whether or not the user cancelled. A cancel
    // does not quit the loop: it stops only the text reading, and the wait goes on because the
    // duplicate check needs the fingerprints. Later ticks take the cancel branch again, so
    // stopReading is called repeatedly.
    QObject::connect(&looks, &QTimer::timeout, &waiting, [&] {
        if (looking.isDone()) {
            waiting.quit();
            return;
        }
        if (progress.wasCanceled()) {
            looking.stopReading();
            progress.setLabelText(QStringLiteral("正在查看图片……"));
            return;
        }
        progress.setLabelText(QStringLiteral("正在读出图片中的文字：%1 / %2").arg(looking.textsRead()).arg(looking.toRead()));
        progress.setValue(int(looking.textsRead()));
    });
    // The timer fires only while the loop below runs, so the first check comes one interval after
    // the start, even for a short batch.
    looks.start(kLookedAtEveryMs);
    waiting.exec();
    // Takes the progress dialog away before a message box may open. An engine error is only a
    // warning: the results are still returned, and pictures without text get their file name as
    // description.
    progress.reset();
    if (!looking.engineError().isEmpty())
        messages.show(looking.engineError(), MessageBoxService::Style::Warning, QStringLiteral("注意："));
    return looking.looked();
}

void PictureImporter::importDropped(const QList<QUrl>& addresses) {
    const auto warn = [this](const QString& text) {
        messages.show(text, MessageBoxService::Style::Warning, QStringLiteral("注意："));
    };
    if (!library.pictureStore.isOpen()) {
        warn(QStringLiteral("图片数据库没有打开，不能添加图片。"));
        return;
    }
    // The window answers while a batch is looked at: another drop waits for its turn.
    if (m_importing) {
        warn(QStringLiteral("正在添加另一批图片，请等它添加完再拖入。"));
        return;
    }
    const QScopedValueRollback importing(m_importing, true);
    if (addCategoryBox->count() == 0) {
        warn(QStringLiteral(
            "还没有任何分类。请先在窗口上方“修改或添加新分类”的输入框里写上分类名，点它右边的“添加”。"));
        return;
    }
    const int chosen = addCategoryBox->currentItem() >= 0 ? addCategoryBox->currentItem() : 0;
    const QString category = integerToText(addCategoryBox->itemValueAt(chosen));
    Batch batch = collect(addresses);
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
    const std::vector<PictureLooking::Looked> looked =
        batch.pictures.isEmpty() ? std::vector<PictureLooking::Looked>() : lookAt(batch.pictures);
    QList<PictureFiling::NewPicture> pictures;
    QList<PictureLikeness::Fingerprint> made;
    QStringList alike; // the pictures taken that look like another, as they are named
    for (qsizetype i = 0; i < batch.pictures.size(); ++i) {
        const QString& path = batch.pictures[i];
        const QString name = QFileInfo(path).fileName();
        const PictureLikeness::Fingerprint& fingerprint = looked[size_t(i)].fingerprint;
        const QList<PictureFingerprints::Kin> kin = fingerprints.kinOf(fingerprint);
        if (const QString held = heldAlready(fingerprint, kin, made, pictures); !held.isEmpty()) {
            batch.skipped.append(name + QStringLiteral("：") + held);
            continue;
        }
        // A picture that only looks like a record's or one before it in the batch (shrunk,
        // compressed again) is added, as the batch is not stopped for a question, and named.
        if (!kin.isEmpty())
            alike.append(name + QStringLiteral("：与第%1张很像").arg(kin.first().record));
        else if (const QString earlier = lookedLikeEarlier(fingerprint, made, pictures); !earlier.isEmpty())
            alike.append(name + QStringLiteral("：与%1很像").arg(earlier));
        const QString& text = looked[size_t(i)].text;
        pictures.append({path, category, text.isEmpty() ? QFileInfo(path).completeBaseName() : text, false});
        made.append(fingerprint);
    }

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
        for (qsizetype i = 0; i < made.size(); ++i)
            fingerprints.keep(first + int(i), made[i]);
        preview.JumpToRecord(first);
    }
    QString text = first > 0 ? QStringLiteral("已添加%1张图片（第%2至第%3张）。")
                                   .arg(pictures.size())
                                   .arg(first)
                                   .arg(first + pictures.size() - 1)
                             : QStringLiteral("没有添加图片。");
    if (!problem.isEmpty())
        text += QStringLiteral("\r\n") + problem;
    if (first > 0 && !alike.isEmpty())
        text += namedList(QStringLiteral("添加了、但与别的图片很像的"), alike);
    if (!batch.skipped.isEmpty())
        text += namedList(QStringLiteral("没有添加的文件"), batch.skipped);
    messages.show(text,
                  first > 0 && problem.isEmpty() ? MessageBoxService::Style::Ok
                                                 : MessageBoxService::Style::Warning,
                  QStringLiteral("添加图片"));
}
