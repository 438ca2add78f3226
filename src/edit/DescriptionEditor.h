#pragma once

#include <QString>

struct LibraryState;
struct MainWindowControls;
class MessageBoxService;

// The in-place editor 编辑框5 for a picture's description: with 选择框1 ticked, a double-click on
// a description cell opens it over that cell; losing the focus or Enter stores the text, Esc
// cancels.
class DescriptionEditor {
  public:
    DescriptionEditor(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages);

    void cellDoubleClicked(int row, int column);
    void commit();  // 编辑框5 lost the focus
    void confirm(); // Enter in 编辑框5: commits, and the list has the focus again
    void cancel();  // Esc in 编辑框5

  private:
    MainWindowControls& ui;
    LibraryState& library;
    MessageBoxService& messages;
    int m_record = 0; // the record whose description is being edited, 0 when none
};
