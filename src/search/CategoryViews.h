#pragma once

struct LibraryState;
struct MainWindowControls;
class MessageBoxService;

// The category box categoryViewBox: choosing an item lists that category's pictures or the favourites, or,
// in data-editing mode, assigns the category to the picture of the list's current row.
class CategoryViews {
  public:
    CategoryViews(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages);

    void itemChosen();
    void ListCategory(int c);
    void ListFavourites();

  private:
    void assignToCurrentRow();
    // A row for record n; the running count of hits into the hit-count labels.
    void appendHit(int n, int& hits);
    void showNoHits(int hits);

    MainWindowControls& ui;
    LibraryState& library;
    MessageBoxService& messages;
};
