#pragma once

#include "browse/Preview.h"
#include "library/pictures/PictureReadAhead.h"

#include <QWidget>

class PictureBox;

// The picture on preview over the whole screen, on black, shrunk to fit and never enlarged. It
// follows the preview: whatever the window's picture box shows, it shows decoded at screen size.
// From the moment it opens, the pictures a step would show next are read ahead at screen size. Keys and
// the wheel ask for steps; Esc or F11 leaves it, never the window.
class FullScreenView : public QWidget {
    Q_OBJECT
  public:
    // `preview` is the window's picture box, which the view follows; the view is a window of its
    // own, owned by `owner`.
    FullScreenView(PictureBox* preview, QWidget* owner);

    // Shows the view over the screen the owner is on.
    void open();
    // The preview is about to take a record's picture.
    void previewTakes(const Preview::ShownPicture& shown);

  signals:
    // The view is about to be shown, and has been hidden: the window's preview need not decode
    // meanwhile.
    void opened();
    void closed();
    void stepForward();
    void stepBack();
    void copyRequested();
    // The picture's menu, at `position` on the screen.
    void menuRequested(QPoint position);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void follow();

    PictureBox* preview;
    PictureBox* picture;
    Preview::ShownPicture m_previewTakes;
    PictureReadAhead m_readAhead;
    int m_wheelAngle = 0; // turned and not yet stepped, in eighths of a degree
};
