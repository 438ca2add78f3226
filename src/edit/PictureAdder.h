#pragma once

struct LibraryState;
struct MainWindowControls;
class MessageBoxService;

// Choosing a picture file ("浏览") and adding it to the library ("添加").
class PictureAdder {
  public:
    PictureAdder(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages);

    void browse();
    void add();

  private:
    MainWindowControls& ui;
    LibraryState& library;
    MessageBoxService& messages;
};
