#pragma once

#include <QString>

class ComboBox;
class EditBox;
class QAbstractButton;
class QCheckBox;
class CategoryNames;
class MessageBoxService;

// Adding categories and renaming them in both category boxes. The category file is saved after
// every change, so no category is lost to a crash.
class CategoryEditor {
  public:
    struct Controls {
        ComboBox* addCategoryBox;  // the categories
        ComboBox* categoryViewBox; // the favourites, then the categories
        EditBox* categoryNameBox;
        QAbstractButton* addCategoryButton;
        QCheckBox* modifyCategoriesCheckBox;
    };
    CategoryEditor(const Controls& controls, CategoryNames& categories, MessageBoxService& messages);

    void switchModes();    // modifyCategoriesCheckBox
    void addCategory();    // addCategoryButton
    void modifyCategory(); // renameCategoryButton

    // Writes the categories, in order, to the category file; reports a failure.
    void saveCategories();

  private:
    // Refuses a name the category file cannot carry or that another category (not `ownItem` of
    // addCategoryBox) already has, with a message; true when the name can be used.
    bool acceptName(const QString& name, int ownItem);

    Controls ui;
    CategoryNames& categories;
    MessageBoxService& messages;
};
