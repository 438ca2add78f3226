/*
 * Sets or clears the favourite mark of the record on show, and explains data editing once its
 * check box is ticked. toggleFavourite takes the record number from the browsing model, reads the
 * present mark from the library and stores the new one through write, which reports a failure
 * itself and returns whether the mark was stored.
 */
#include "edit/FavouriteEditor.h"

#include "library/BrowsingModel.h"
#include "library/PictureLibrary.h"
#include "library/platform/MessageBoxService.h"

#include <QCheckBox>

FavouriteEditor::FavouriteEditor(const BrowsingModel& browsing, PictureLibrary& library,
                                 QCheckBox* editInPlaceCheckBox, MessageBoxService& messages)
    : browsing(browsing), library(library), editInPlaceCheckBox(editInPlaceCheckBox), messages(messages) {}

bool FavouriteEditor::write(int r, bool favourite) {
    QString error;
    if (library.setFavourite(r, favourite, &error))
        return true;
    messages.show(QStringLiteral("常用图片设置没有保存：") + error, MessageBoxService::Style::Warning,
                  QStringLiteral("注意："));
    return false;
}

void FavouriteEditor::toggleFavourite() {
    const int r = browsing.recordOnShow();
    // Without a record on preview the mark would land on record 1.
    if (r < 1 || r > library.RecordCount()) {
        messages.show(QStringLiteral("请先选择一张图片，再设置为常用图片！！！"),
                      MessageBoxService::Style::Ok, QStringLiteral("注意："));
        return;
    }
    // A record already marked loses its mark only after a Yes; with another answer nothing is
    // written.
    if (library.favourite(r)) {
        if (messages.show(QStringLiteral("该图片已经设置为常用图片了\r\n请问是否取消图片常用设置？"),
                          MessageBoxService::Style::Question,
                          QStringLiteral("主人：请勿重复")) == MessageBoxService::Answer::Yes)
            write(r, false);
        return;
    }
    // The success message depends on the result, since after a failure write has already told the
    // user why.
    if (write(r, true))
        messages.show(QStringLiteral("该图片已经设置为常用图片了！可以放心使用！！！"),
                      MessageBoxService::Style::Ok, QStringLiteral("恭喜："));
}

void FavouriteEditor::editingNotice() {
    if (!editInPlaceCheckBox->isChecked())
        return;
    messages.show(
        QStringLiteral("    如果是对图片内容描述不满，或是，图片不够用可以把要添加的图片改名，\r\n"
                       "改为你要替换掉的原图片名！\r\n    你还可以选中该项，然后在其右上方把其进行分类！\r\n"
                       "你是否进行分类！"),
        MessageBoxService::Style::Ok, QStringLiteral("注意：正在修改数据："));
}
