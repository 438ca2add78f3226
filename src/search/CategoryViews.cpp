#include "search/CategoryViews.h"

#include "app/MainWindowControls.h"
#include "library/LibraryState.h"
#include "library/platform/MessageBoxService.h"
#include "library/text/TextRules.h"

using TextRules::integerToText;

CategoryViews::CategoryViews(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages)
    : ui(ui), library(library), messages(messages) {}

void CategoryViews::itemChosen() {
    if (ui.editInPlaceCheckBox->isChecked()) {
        assignToCurrentRow();
        return;
    }
    if (ui.modifyCategoriesCheckBox->isChecked()) {
        messages.show(QStringLiteral("请按照右边提示步骤修改分类！！！"));
        ui.addCategoryButton->setEnabled(false);
        return;
    }
    const int c = ui.categoryViewBox->itemValueAt(ui.categoryViewBox->currentItem());
    if (c != 0)
        ListCategory(c);
    else
        ListFavourites();
}

void CategoryViews::assignToCurrentRow() {
    const int c = ui.categoryViewBox->itemValueAt(ui.categoryViewBox->currentItem());
    const int row = ui.recordList->currentRowIndex();
    const int n = TextRules::textToInteger(ui.recordList->cell(row, 0));
    // Without a chosen picture the category would land on record 1.
    if (row < 0 || n < 1 || n > library.pictures.RecordCount()) {
        messages.show(QStringLiteral("请先在左边列表中选中要分类的图片，再选择分类！！！"),
                      MessageBoxService::Ok, QStringLiteral("注意："));
        return;
    }
    QString error;
    if (!library.pictures.setCategory(n, integerToText(c), &error))
        messages.show(QStringLiteral("分类没有保存：") + error, MessageBoxService::OkExclamation,
                      QStringLiteral("注意："));
}

void CategoryViews::appendHit(int n, int& hits) {
    const PictureLibrary& pictures = library.pictures;
    const int row = ui.recordList->appendRow();
    ui.recordList->setCell(row, 0, pictures.serial(n));
    ui.recordList->setCell(row, 1, pictures.description(n));
    ++hits;
    ui.hitCountLabel->setText(integerToText(hits));
    ui.hitCountCaption->show();
    ui.hitCountLabel->show();
}

// A listing without hits says so instead of keeping an earlier count.
void CategoryViews::showNoHits(int hits) {
    if (hits > 0)
        return;
    ui.hitCountLabel->setText(integerToText(0));
    ui.hitCountCaption->show();
    ui.hitCountLabel->show();
}

void CategoryViews::ListCategory(int c) {
    ui.recordList->deleteAllRows();
    const QString wanted = integerToText(c);
    const PictureLibrary& pictures = library.pictures;
    int hits = 0;
    for (int n = 1; n <= pictures.RecordCount(); ++n)
        if (pictures.category(n) == wanted)
            appendHit(n, hits);
    showNoHits(hits);
}

void CategoryViews::ListFavourites() {
    ui.recordList->deleteAllRows();
    const PictureLibrary& pictures = library.pictures;
    int hits = 0;
    for (int n = 1; n <= pictures.RecordCount(); ++n)
        if (pictures.favourite(n))
            appendHit(n, hits);
    showNoHits(hits);
}
