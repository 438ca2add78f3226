#pragma once

struct LibraryState;
struct MainWindowControls;
class MessageBoxService;

// Marking the picture on preview as a favourite or removing the mark, and the notice of the
// data-editing mode.
class FavouriteEditor {
  public:
    FavouriteEditor(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages);

    void toggleFavourite(); // favouriteButton
    void editingNotice();   // editInPlaceCheckBox
    // Stores the mark of record r; says so when it could not.
    bool write(int r, bool favourite);

  private:
    MainWindowControls& ui;
    LibraryState& library;
    MessageBoxService& messages;
};
