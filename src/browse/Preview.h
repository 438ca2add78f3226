#pragma once

#include "library/pictures/PictureReadAhead.h"
#include "library/pictures/PictureSource.h"

#include <functional>

class BrowsingModel;
class ComboBox;
class EditBox;
class MessageBoxService;
class PagedList;
class PictureBox;
class PictureLibrary;
class QWidget;

// The preview of one record (its picture; its labels follow the record on show) and the ways to
// move it: choosing a row, stepping forward and back, jumping to a record.
class Preview {
  public:
    // A record's picture as the preview takes it (its file as it was then; nothing when there is
    // no such file), and the files a step would show next.
    struct ShownPicture {
        PictureSource source;
        QStringList ahead;
    };
    // The controls the preview uses besides the picture: a step shows the list with the focus and
    // the category box back on its first item; 跳到并关联第 takes the record number box's number.
    struct Controls {
        PictureBox* picture;
        QWidget* list;
        ComboBox* categoryViewBox;
        EditBox* recordNumberBox;
    };

    Preview(BrowsingModel& browsing, const PictureLibrary& library, const Controls& controls,
            MessageBoxService& messages, PagedList& pages);

    void ShowRow(int row); // a row of the list became current
    void StepNext();       // 下一张, Right on it, the hot key, a click on the picture
    void StepPrevious();   // 上一张, Left on 下一张
    void SelectRecordRow();
    void JumpToRecord(int n);
    void jumpClicked(); // 跳到并关联第, the number typed into the record number box
    // Empties the preview: no picture and no record (the library has none left).
    void showNothing();
    // Right steps forward, Left back.
    void keyDown(Qt::Key key);
    // While the picture is looked at elsewhere (over the whole screen), the preview decodes
    // nothing, neither its picture nor the ones a step would show; it catches up afterwards.
    void setLookedAtElsewhere(bool elsewhere);
    // While held, the pictures a step would show are not read ahead; once let go, those of the
    // record on show are. A start holds them until its window is drawn: they would take the
    // processor from the window's first paint for pictures no one has asked to see yet.
    void holdReadingAhead(bool hold);
    // Is told of each record's picture just before the picture box takes it.
    void setPictureListener(std::function<void(const ShownPicture&)> listener) {
        m_listener = std::move(listener);
    }

  private:
    void showRecord(int n);
    // Hands the picture box record n's picture, read ahead if it was, and has the records a step
    // from n read ahead.
    void showPicture(int n);
    void step(int n);
    QString pathOf(int n) const;
    QStringList aheadOf(int n) const;
    // Has the pictures a step from the record on show read ahead, unless the preview decodes
    // nothing now or holds them; forgets those read ahead before.
    void readAheadAroundShown();

    BrowsingModel& browsing;
    const PictureLibrary& library;
    Controls ui;
    MessageBoxService& messages;
    PagedList& pages;
    PictureReadAhead readAhead;
    bool m_lookedAtElsewhere = false;
    bool m_readingAheadHeld = false;
    bool m_steppedBack = false; // the last step went back
    std::function<void(const ShownPicture&)> m_listener;
};
