/*
 * Carries out the gestures a user makes on one picture and reports the outcome, in a message box
 * or through say. Most start at isRecord() or pictureFileOf(), which show the refusal themselves,
 * so callers just return. A copy is decoded in the background: its end is queued on m_copyEnds and
 * counts only if m_copying still holds the same job. Deletes that can be taken back are stacked in
 * m_deleted, and undoDelete() works from its end.
 */
#include "use/PictureActions.h"

#include "browse/Preview.h"
#include "edit/FavouriteEditor.h"
#include "library/LibraryState.h"
#include "library/files/FileOps.h"
#include "library/filing/LibraryFolder.h"
#include "library/pictures/DecodeJob.h"
#include "library/pictures/PictureDecoder.h"
#include "library/platform/PlatformServices.h"
#include "use/PictureDragData.h"

#include <QDir>
#include <QMenu>
#include <QUrl>

#include <utility>

PictureActions::PictureActions(LibraryState& library, PlatformServices& services, Preview& preview,
                               FavouriteEditor& favourites, std::function<void(const QString&)> sayForAWhile,
                               std::function<void()> deleteUndoable)
    : library(library), services(services), preview(preview), favourites(favourites),
      say(std::move(sayForAWhile)), deleteUndoable(std::move(deleteUndoable)) {}

PictureActions::~PictureActions() {
    // The job's callback uses this object. Abandoning waits for a callback under way, and an end
    // already queued is dropped when m_copyEnds is destroyed.
    if (m_copying)
        m_copying->abandon();
}

int PictureActions::recordOnShow() const {
    const int n = library.browsing.recordOnShow();
    return n >= 1 && n <= library.pictures.RecordCount() ? n : 0;
}

void PictureActions::refuse(const QString& text) {
    services.messages.show(text, MessageBoxService::Style::Ok, QStringLiteral("注意："));
}

bool PictureActions::isRecord(int n) {
    if (n >= 1 && n <= library.pictures.RecordCount())
        return true;
    refuse(QStringLiteral("请先选择一张图片。"));
    return false;
}

// An empty result means the refusal has already been shown; a caller that added its own message
// would tell the user twice.
QString PictureActions::pictureFileOf(int n) {
    if (!isRecord(n))
        return {};
    const QString path = LibraryFolder::picturePath(library.pictures.fileName(n));
    if (!FileOps::isFileNotLink(path)) {
        refuse(QStringLiteral("第%1张图片的文件 %2 不在图库的 data 文件夹中。")
                   .arg(n)
                   .arg(library.pictures.fileName(n)));
        return {};
    }
    return path;
}

QMimeData* PictureActions::dragData(int n) {
    const QString path = pictureFileOf(n);
    // Null tells the caller there is nothing to drag; otherwise it gets a new object, whose decode
    // is already running.
    if (path.isEmpty())
        return nullptr;
    // The whole picture, as far as the memory budget of a decode allows.
    return new PictureDragData(path, DecodeJob::start(PictureSource::ofFile(path), QSize()));
}

void PictureActions::copyPicture(int n, std::function<void()> copied, CopyForms forms) {
    const QString path = pictureFileOf(n);
    // Refused before the running copy is touched, so a bad request does not stop an earlier one.
    // `copied` is not called then, nor when the decode fails or the copy is replaced.
    if (path.isEmpty())
        return;
    if (m_copying)
        m_copying->abandon();
    // The whole picture, as far as the memory budget of a decode allows.
    m_copying = DecodeJob::start(PictureSource::ofFile(path), QSize());
    // Called with the job locked, which abandoning it waits for: this is there while it is queued.
    const DecodeJob* job = m_copying.get();
    // The callback only queues; clipboard, messages and `copied` are left to the thread of
    // m_copyEnds. It holds the job as a bare pointer, used for comparison and never followed.
    m_copying->whenDone([this, job, n, path, forms, copied = std::move(copied)] {
        QMetaObject::invokeMethod(
            &m_copyEnds,
            [this, job, n, path, forms, copied] {
                // The end of a replaced copy may already be queued. If record 8 is copied before
                // the end of record 5's copy is handled, that end finds another job here and does
                // nothing.
                if (!m_copying || m_copying.get() != job)
                    return;
                // m_copying is emptied first, so `copied` may start a new copy. The picture is
                // kept by value, as the job may be gone after this statement.
                const PictureDecoder::Picture decoded = std::exchange(m_copying, nullptr)->picture();
                const QImage& picture = decoded.image;
                if (picture.isNull()) {
                    refuse(QStringLiteral("第%1张图片的文件不能读取。").arg(n));
                    return;
                }
                // An empty path asks for the picture alone.
                services.clipboard.setPicture(picture, forms == CopyForms::PictureAndFile ? path : QString(),
                                              decoded.animation);
                say(QStringLiteral("已复制第%1张图片（%2×%3）").arg(n).arg(picture.width()).arg(picture.height()));
                if (copied)
                    copied();
            },
            Qt::QueuedConnection);
    });
}

void PictureActions::copyFilePath(int n) {
    const QString path = pictureFileOf(n);
    if (path.isEmpty())
        return;
    services.clipboard.setText(QDir::toNativeSeparators(path));
    say(QStringLiteral("已复制文件路径：") + QDir::toNativeSeparators(path));
}

void PictureActions::openFolder(int n) {
    const QString path = pictureFileOf(n);
    if (!path.isEmpty())
        services.addresses.showInFolder(path);
}

void PictureActions::openWithOtherProgram(int n) {
    const QString path = pictureFileOf(n);
    if (!path.isEmpty())
        services.addresses.open(QUrl::fromLocalFile(path).toString());
}

void PictureActions::setFavourite(int n, bool favourite) {
    if (!isRecord(n))
        return;
    // Nothing is said here when the write fails.
    if (favourites.write(n, favourite))
        say(favourite ? QStringLiteral("第%1张图片已设为常用").arg(n)
                      : QStringLiteral("第%1张图片已取消常用").arg(n));
}

void PictureActions::deletePicture(int n) {
    if (!isRecord(n))
        return;
    PictureLibrary& pictures = library.pictures;
    const QString question =
        QStringLiteral("确定要删除第%1张图片吗？\r\n描述：%2\r\n\r\n图片文件会移到回收站，可以从那里恢复；"
                       "后面的图片序号依次减一。")
            .arg(n)
            .arg(pictures.description(n));
    // Any answer but Yes leaves the library as it is.
    if (services.messages.show(question, MessageBoxService::Style::RiskyQuestion,
                               QStringLiteral("删除图片")) != MessageBoxService::Answer::Yes)
        return;
    QString problem;
    PictureFiling::RemovedPicture removed;
    // On false nothing was deleted and `problem` says why. On true it may still hold a text, which
    // is dealt with further down.
    if (!pictures.removePicture(n, &problem, &removed)) {
        services.messages.show(QStringLiteral("第%1张图片没有删除：").arg(n) + problem,
                               MessageBoxService::Style::Warning, QStringLiteral("注意："));
        return;
    }
    library.browsing.hideHitCount();
    // The record that took the deleted one's place is shown, or the one before at the end.
    const int shown = std::min(n, pictures.RecordCount());
    // Deleting 7 of 10 shows the new 7; deleting 10 of 10 shows 9; deleting the only record gives
    // 0, and the preview is emptied.
    if (shown >= 1) {
        preview.JumpToRecord(shown);
    } else {
        preview.showNothing();
    }
    // The record is gone, but something went wrong on the way: this delete is not offered for
    // undo.
    if (!problem.isEmpty()) {
        services.messages.show(problem, MessageBoxService::Style::Warning, QStringLiteral("注意："));
        return;
    }
    m_deleted.append(removed);
    say(QStringLiteral("第%1张图片已删除，图片文件在回收站中；按 Ctrl+Z 可以撤销").arg(n));
    if (deleteUndoable)
        deleteUndoable();
}

void PictureActions::undoDelete() {
    if (m_deleted.isEmpty()) {
        say(QStringLiteral("没有可以撤销的删除"));
        return;
    }
    QString problem;
    // The newest goes first, because each delete shifted the numbers that later ones were made
    // with. After deleting 3 and then 3 again, the second must return before the first.
    const int n = library.pictures.restorePicture(m_deleted.last(), &problem);
    // In a full library the entry is kept, so the same undo can be tried again once there is room.
    if (n == 0) {
        services.messages.show(QStringLiteral("删除的图片没有恢复：") + problem, MessageBoxService::Style::Warning,
                               QStringLiteral("注意："));
        // A delete that cannot be taken back now will not be later either, but for a full library.
        if (library.pictures.roomForOneMore().verdict != PictureLibrary::Room::Full)
            m_deleted.removeLast();
        return;
    }
    m_deleted.removeLast();
    library.browsing.hideHitCount();
    preview.JumpToRecord(n);
    say(QStringLiteral("第%1张图片已恢复").arg(n));
}

void PictureActions::showMenu(int n, QPoint position, QWidget* parent) {
    QMenu menu(parent);
    menu.addAction(QStringLiteral("复制图片"), [this, n] { copyPicture(n, {}, CopyForms::PictureOnly); });
    menu.addAction(QStringLiteral("复制图片和文件"), [this, n] { copyPicture(n); });
    menu.addAction(QStringLiteral("复制文件路径"), [this, n] { copyFilePath(n); });
    menu.addAction(QStringLiteral("打开所在文件夹"), [this, n] { openFolder(n); });
    menu.addAction(QStringLiteral("用其他程序打开"), [this, n] { openWithOtherProgram(n); });
    // Read once for both label and action, so the entry does what it says.
    const bool favourite = library.pictures.favourite(n);
    menu.addAction(favourite ? QStringLiteral("取消常用") : QStringLiteral("设为常用"),
                   [this, n, favourite] { setFavourite(n, !favourite); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("删除图片…"), [this, n] { deletePicture(n); });
    // Tested here rather than with the method of that name, which would show a message. Without a
    // record the menu still opens, with its entries greyed.
    const bool isRecord = n >= 1 && n <= library.pictures.RecordCount();
    for (QAction* action : menu.actions())
        action->setEnabled(isRecord);
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(position);
}
