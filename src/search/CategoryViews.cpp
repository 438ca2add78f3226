/*
 * Turns a choice in the category box into one of two things: a new listing in the browsing model,
 * or a category written to the current row's picture. The two check boxes, read at each choice,
 * decide which.
 */
#include "search/CategoryViews.h"

#include "app/controls/ComboBox.h"
#include "library/BrowsingModel.h"
#include "library/PictureLibrary.h"
#include "library/platform/MessageBoxService.h"
#include "library/text/TextRules.h"

#include <QCheckBox>

using TextRules::integerToText;

CategoryViews::CategoryViews(BrowsingModel& browsing, PictureLibrary& library, const Controls& controls,
                             MessageBoxService& messages)
    : browsing(browsing), library(library), ui(controls), messages(messages) {}

void CategoryViews::itemChosen() {
    // Tested first, so data editing wins when both boxes are checked.
    if (ui.editInPlaceCheckBox->isChecked()) {
        assignToCurrentRow();
        return;
    }
    if (ui.modifyCategoriesCheckBox->isChecked()) {
        // While categories are being modified a choice lists nothing; it only shows the hint and
        // disables the add button.
        messages.show(QStringLiteral("请按照右边提示步骤修改分类！！！"));
        ui.addCategoryButton->setEnabled(false);
        return;
    }
    const int c = ui.categoryViewBox->itemValueAt(ui.categoryViewBox->currentItem());
    // The item with value 0 stands for the favourites.
    if (c != 0)
        ListCategory(c);
    else
        ListFavourites();
}

void CategoryViews::assignToCurrentRow() {
    const int c = ui.categoryViewBox->itemValueAt(ui.categoryViewBox->currentItem());
    const int n = browsing.recordAt(browsing.currentRow());
    // Without a chosen picture the category would land on record 1.
    if (n < 1) {
        messages.show(QStringLiteral("请先在左边列表中选中要分类的图片，再选择分类！！！"),
                      MessageBoxService::Style::Ok, QStringLiteral("注意："));
        return;
    }
    QString error;
    // A successful write is silent; only a failure is told, with the library's reason.
    if (!library.setCategory(n, integerToText(c), &error))
        messages.show(QStringLiteral("分类没有保存：") + error, MessageBoxService::Style::Warning,
                      QStringLiteral("注意："));
}

void CategoryViews::ListCategory(int c) {
    browsing.showCategory(c);
}

void CategoryViews::ListFavourites() {
    browsing.showFavourites();
}
