#include "PictureAdder.h"

#include "FileOps.h"
#include "LibraryFolder.h"
#include "LibraryLayout.h"
#include "LibraryState.h"
#include "MainWindowControls.h"
#include "MessageBoxService.h"
#include "PictureFiling.h"
#include "TextRules.h"

#include <QFileInfo>

using TextRules::integerToText;

PictureAdder::PictureAdder(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages)
    : ui(ui), library(library), messages(messages) {}

void PictureAdder::browse() {
    FileDialogControl* dialog = ui.通用对话框1;
    // Title and filter are set before every opening, the first one included.
    dialog->setTitle(QStringLiteral("请选择所要添加的图片："));
    dialog->setFilter(PictureFiling::pictureFileFilter());
    dialog->open();
    const QString path = dialog->fileName();
    if (path.isEmpty()) {
        messages.show(QStringLiteral("请选择要添加的图片"), MessageBoxService::Ok, QStringLiteral("注意："));
        return;
    }
    take(path);
}

void PictureAdder::take(const QString& path) {
    if (!PictureFiling::hasPictureExtension(path)) {
        messages.show(QStringLiteral("暂不支持该格式图片 请选择其他图片！！！"));
        return;
    }
    ui.编辑框3->writeText(path);
    ui.图片框1->setPictureBytes(FileOps::readWholeFile(ui.编辑框3->text()));
}

void PictureAdder::dropped(const QList<QUrl>& addresses) {
    const QString path =
        addresses.size() == 1 && addresses[0].isLocalFile() ? addresses[0].toLocalFile() : QString();
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        messages.show(QStringLiteral("一次只能拖入一个本机上的图片文件"), MessageBoxService::Ok,
                      QStringLiteral("注意："));
        return;
    }
    take(path);
}

void PictureAdder::add() {
    if (!library.pictureStore.isOpen()) {
        messages.show(QStringLiteral("图片数据库 data.edb 没有打开，不能添加图片！！！"),
                      MessageBoxService::OkExclamation, QStringLiteral("用户请注意："));
        return;
    }
    const int files = int(library.LibraryFileList.size());
    if (files == LibraryLayout::kCapacity || files < library.RecordCount) {
        messages.show(
            QStringLiteral("      程序使用图片最大使用量为999张\r\n您再添加将超出了我们软件的使用范围\r\n"
                           "      为了之前图片的合理利用\r\n程序将禁止使用添加功能,敬请谅解！！！"),
            MessageBoxService::OkExclamation, QStringLiteral("用户请注意："));
        ui.按钮19->setEnabled(false);
        return;
    }
    const bool favourite = ui.选择框2->isChecked();
    if (ui.编辑框3->text().isEmpty()) {
        if (messages.show(QStringLiteral("请添加即将录入的图片"), MessageBoxService::YesNo) ==
            MessageBoxService::AnswerYes)
            browse();
        return;
    }
    if (ui.编辑框4->text().isEmpty()) {
        messages.show(QStringLiteral("请添加相应的图片描述"));
        return;
    }
    if (ui.组合框1->currentItem() < 0) {
        messages.show(QStringLiteral("请选择相应图片的分类，以便用户更加快捷的查找"));
        return;
    }
    const int category = ui.组合框1->itemValueAt(ui.组合框1->currentItem());
    QString error;
    const int n =
        PictureFiling::addPicture(library.pictureStore, LibraryFolder::dataDirectory(), ui.编辑框3->text(),
                                  integerToText(category), ui.编辑框4->text(), favourite, &error);
    if (n == 0) {
        messages.show(QStringLiteral("图片没有添加：") + error, MessageBoxService::OkExclamation,
                      QStringLiteral("注意："));
        return;
    }
    if (!error.isEmpty())
        messages.show(error, MessageBoxService::OkExclamation, QStringLiteral("注意："));
    library.RecordCount = library.pictureStore.recordCount();
    library.PageCount = TextRules::pageCount(library.RecordCount);
    ui.标签6->setText(integerToText(library.PageCount));
    ui.标签12->setText(integerToText(n));

    ui.编辑框3->writeText(QString());
    ui.编辑框4->writeText(QString());
    ui.组合框1->setCurrentItem(-1);
    ui.组合框1->setStoredText(QStringLiteral("请选择以下分类"));
    ui.选择框2->setChecked(false);
    messages.show(QStringLiteral("第") + integerToText(n) + QStringLiteral("张图片添加成功！"),
                  MessageBoxService::Ok, QStringLiteral("主人：恭喜你"));
}
