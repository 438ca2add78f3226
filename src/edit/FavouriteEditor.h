#pragma once

struct LibraryState;
struct MainWindowControls;
class MessageBoxService;

// Marking the picture on preview as a favourite or removing the mark, and the notice of the
// data-editing mode.
class FavouriteEditor {
  public:
    FavouriteEditor(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages);

    void toggleFavourite(); // 按钮17
    void editingNotice();   // 选择框1
    // Stores the mark of record r; says so when it could not.
    bool write(int r, bool favourite);

  private:
    MainWindowControls& ui;
    LibraryState& library;
    MessageBoxService& messages;
};
