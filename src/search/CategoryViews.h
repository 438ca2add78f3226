#pragma once

class BrowsingModel;
class ComboBox;
class MessageBoxService;
class PictureLibrary;
class QAbstractButton;
class QCheckBox;

// The category box 快捷分类选择: choosing an item lists that category's pictures or the favourites,
// or, in data-editing mode, assigns the category to the picture of the list's current row.
class CategoryViews {
  public:
    struct Controls {
        ComboBox* categoryViewBox;
        QCheckBox* editInPlaceCheckBox;      // 勾上双击可修改: data-editing mode
        QCheckBox* modifyCategoriesCheckBox; // 修改: the categories are being renamed
        QAbstractButton* addCategoryButton;
    };

    CategoryViews(BrowsingModel& browsing, PictureLibrary& library, const Controls& controls,
                  MessageBoxService& messages);

    void itemChosen();
    void ListCategory(int c);
    void ListFavourites();

  private:
    void assignToCurrentRow();

    BrowsingModel& browsing;
    PictureLibrary& library;
    Controls ui;
    MessageBoxService& messages;
};
