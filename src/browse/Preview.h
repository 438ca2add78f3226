#pragma once

#include "browse/PictureFileCache.h"
#include "library/pictures/PictureReadAhead.h"

#include <functional>

struct LibraryState;
struct MainWindowControls;
class MessageBoxService;
class PagedList;

// The preview of one record (its picture and the transparent labels over it) and the ways to
// move it: choosing a row, stepping forward and back, jumping to a record. The record on show is
// the number in previewSerialLabel.
class Preview {
  public:
    // A record's picture as the preview takes it: its file, the bytes read from it and the stamp
    // the file had then, and the files a step would show next.
    struct ShownPicture {
        QString path;
        QByteArray bytes;
        std::optional<FileOps::FileStamp> stamp;
        QStringList ahead;
    };

    Preview(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages, PagedList& pages);

    void ShowRow();      // the list's current row changed
    void StepNext();     // nextPictureButton, Right on nextPictureButton, the hot key, a click on the picture
    void StepPrevious(); // previousPictureButton, Left on nextPictureButton
    void SelectRecordRow();
    void JumpToRecord(int n);
    void jumpClicked(); // jumpToRecordButton, the number typed into recordNumberBox
    // Empties the preview: no picture and no record (the library has none left).
    void showNothing();
    void keyDown(int virtualKey);
    // Record n was stored anew: the labels show it as it is now when it is on show.
    void recordChanged(int n);
    // Is told of each record's picture just before the picture box takes it.
    void setPictureListener(std::function<void(const ShownPicture&)> listener) {
        m_listener = std::move(listener);
    }

  private:
    void showRecord(int n, bool withRealName);
    // Hands the picture box record n's picture, read ahead if it was, and has the records a step
    // from n read ahead.
    void showPicture(int n);
    // The file name, description and category of record n into their labels.
    void writeLabels(int n);
    void step(int n);

    MainWindowControls& ui;
    LibraryState& library;
    MessageBoxService& messages;
    PagedList& pages;
    PictureFileCache pictures;
    PictureReadAhead readAhead;
    std::function<void(const ShownPicture&)> m_listener;
};
