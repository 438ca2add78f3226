#pragma once

class BrowsingModel;
class MessageBoxService;
class PictureLibrary;
class QCheckBox;

// Marking the picture on preview as a favourite or removing the mark, and the notice of the
// data-editing mode.
class FavouriteEditor {
  public:
    FavouriteEditor(const BrowsingModel& browsing, PictureLibrary& library, QCheckBox* editInPlaceCheckBox,
                    MessageBoxService& messages);

    void toggleFavourite(); // 添加到常用
    void editingNotice();   // 勾上双击可修改 ticked
    // Stores the mark of record r; says so when it could not.
    bool write(int r, bool favourite);

  private:
    const BrowsingModel& browsing;
    PictureLibrary& library;
    QCheckBox* editInPlaceCheckBox;
    MessageBoxService& messages;
};
