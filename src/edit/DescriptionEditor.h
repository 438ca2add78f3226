#pragma once

#include <QString>

class BrowsingModel;
class EditBox;
class ListView;
class PictureLibrary;
class QCheckBox;
class MessageBoxService;

// The in-place editor inPlaceDescriptionBox for a picture's description: with editInPlaceCheckBox ticked, a
// double-click on a description cell opens it over that cell; losing the focus or Enter stores the text, Esc
// cancels.
class DescriptionEditor {
  public:
    struct Controls {
        ListView* recordList;
        EditBox* inPlaceDescriptionBox;
        QCheckBox* editInPlaceCheckBox;
    };
    DescriptionEditor(const Controls& controls, const BrowsingModel& browsing, PictureLibrary& library,
                      MessageBoxService& messages);

    void cellDoubleClicked(int row, int column);
    void commit();  // inPlaceDescriptionBox lost the focus
    void confirm(); // Enter in inPlaceDescriptionBox: commits, and the list has the focus again
    void cancel();  // Esc in inPlaceDescriptionBox

  private:
    Controls ui;
    const BrowsingModel& browsing;
    PictureLibrary& library;
    MessageBoxService& messages;
    int m_record = 0; // the record whose description is being edited, 0 when none
};
