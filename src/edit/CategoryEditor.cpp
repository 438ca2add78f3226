/*
 * Adds and renames categories, keeping two combo boxes, the CategoryNames list and the category
 * file in step. Both operations have acceptName approve the typed name before they touch a box,
 * then update the boxes, then the list, and save last, because saving writes whatever the list
 * holds at that moment.
 */
#include "edit/CategoryEditor.h"

#include "app/controls/ComboBox.h"
#include "app/controls/EditBox.h"
#include "library/CategoryNames.h"
#include "library/filing/LibraryFolder.h"
#include "library/platform/MessageBoxService.h"
#include "library/settings/CategoryFile.h"
#include "library/settings/ProfileDocument.h"

#include <QCheckBox>

CategoryEditor::CategoryEditor(const Controls& controls, CategoryNames& categories, MessageBoxService& messages)
    : ui(controls), categories(categories), messages(messages) {}

void CategoryEditor::switchModes() {
    ui.addCategoryButton->setEnabled(!ui.modifyCategoriesCheckBox->isChecked());
}

bool CategoryEditor::acceptName(const QString& name, int ownItem) {
    static const QString kForbidden = QStringLiteral("[]=\r\n");
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return kForbidden.contains(c); })) {
        messages.show(QStringLiteral("分类名称中不能有“[”、“]”、“=”或换行，请重新输入！！！"),
                      MessageBoxService::Style::Ok, QStringLiteral("注意："));
        return false;
    }
    // The category file finds sections by name without outer blanks and ASCII case: two such
    // names would merge into one category there.
    const QString padded = CategoryFile::padded(name);
    for (int i = 0; i < categories.items().size(); ++i) {
        // Skipping ownItem lets a category change just the case of its own name. An add passes -1,
        // which matches no index, so a new name is compared with the whole list.
        if (i != ownItem && ProfileDocument::sameName(categories.items()[i], padded)) {
            messages.show(QStringLiteral("已经有“") + name.trimmed() +
                              QStringLiteral("”这个分类了，请换一个名称！！！"),
                          MessageBoxService::Style::Ok, QStringLiteral("注意："));
            return false;
        }
    }
    return true;
}

void CategoryEditor::addCategory() {
    const QString name = ui.categoryNameBox->text();
    if (!acceptName(name, -1))
        return;
    // The view box starts with the favourites, so a category sits one place earlier in the add box
    // but carries the same value in both. With three categories g is 4: the new one becomes item 4
    // here and item 3 there, with value 4.
    const int g = ui.categoryViewBox->count();
    const QString t = CategoryFile::padded(name);
    ui.categoryViewBox->insertValueItem(g, t, g);
    ui.addCategoryBox->insertValueItem(g - 1, t, g);
    // The grown count shows that the insertion worked; otherwise the list and the file stay
    // untouched.
    if (ui.categoryViewBox->count() > g) {
        categories.append(t);
        saveCategories();
        messages.show(QStringLiteral("新分类  ") + name + QStringLiteral("  添加成功！！！"));
        ui.categoryNameBox->writeText(QString());
    } else {
        messages.show(QStringLiteral("添加失败！！！"));
    }
}

void CategoryEditor::modifyCategory() {
    const int a = ui.categoryViewBox->currentItem();
    if (!ui.modifyCategoriesCheckBox->isChecked()) {
        ui.addCategoryButton->setEnabled(true);
        return;
    }
    if (a == 0) {
        messages.show(QStringLiteral("其他分类均可改变，但常用图片分类为基本分类，不容改变！！！"),
                      MessageBoxService::Style::Ok, QStringLiteral("注意："));
        return;
    }
    const QString t = CategoryFile::padded(ui.categoryNameBox->text());
    // The order matters: a negative a ends this before any item text is asked for, and an
    // unchanged name ends it without a message.
    if (a < 0 || t == ui.categoryViewBox->itemTextAt(a) || !acceptName(ui.categoryNameBox->text(), a - 1))
        return;
    ui.categoryViewBox->setItemTextAt(a, t);
    ui.addCategoryBox->setItemTextAt(a - 1, t);
    categories.rename(a, t);
    saveCategories();
}

void CategoryEditor::saveCategories() {
    QString error;
    if (!CategoryFile::save(LibraryFolder::categoryFilePath(), categories.items(), &error))
        messages.show(QStringLiteral("分类没有保存到“配置.ini”：") + error, MessageBoxService::Style::Warning,
                      QStringLiteral("注意："));
}
