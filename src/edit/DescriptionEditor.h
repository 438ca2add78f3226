#pragma once

#include <QString>

struct LibraryState;
struct MainWindowControls;
class MessageBoxService;

// The in-place editor inPlaceDescriptionBox for a picture's description: with editInPlaceCheckBox ticked, a double-click on
// a description cell opens it over that cell; losing the focus or Enter stores the text, Esc
// cancels.
class DescriptionEditor {
  public:
    DescriptionEditor(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages);

    void cellDoubleClicked(int row, int column);
    void commit();  // inPlaceDescriptionBox lost the focus
    void confirm(); // Enter in inPlaceDescriptionBox: commits, and the list has the focus again
    void cancel();  // Esc in inPlaceDescriptionBox

  private:
    MainWindowControls& ui;
    LibraryState& library;
    MessageBoxService& messages;
    int m_record = 0; // the record whose description is being edited, 0 when none
};
