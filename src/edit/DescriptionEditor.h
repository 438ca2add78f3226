#pragma once

#include <QString>

struct LibraryState;
struct MainWindowControls;
class MessageBoxService;

// The in-place editor 编辑框5 for a picture's description: with 选择框1 ticked, a double-click on
// a description cell opens it over that cell; losing the focus stores the text, Esc cancels.
class DescriptionEditor {
  public:
    DescriptionEditor(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages);

    void cellDoubleClicked(int row, int column);
    void commit(); // 编辑框5 lost the focus
    void cancel(); // Esc in 编辑框5

    struct Cell {
        int row = 0;
        int column = 0;
    };
    Cell EditTarget;

  private:
    MainWindowControls& ui;
    LibraryState& library;
    MessageBoxService& messages;
    QString m_serial; // the serial of the row being edited, to find it again if rows moved
    bool m_editing = false;
};
