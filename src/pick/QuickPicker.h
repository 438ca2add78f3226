#pragma once

#include "pick/PickerModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QWidget>

#include <optional>

class PictureLibrary;
class PictureThumbnails;
class WindowShelf;

// The quick picker: a small window over the others with a search box and a grid of thumbnails of
// the hits, to pick a picture in a few keys from any program. With the box empty it shows the
// favourites, then the pictures picked last, then the rest; typing narrows the grid as the search
// box of the window does. Up and Down in the box, and every arrow in the grid, move the current
// cell; Enter or a click picks it; 1 to 9 in the grid (Alt+1 to Alt+9 in the box, where digits
// are searched for) pick the n-th cell. Esc, or a click on another window, hides it unpicked.
// Where the platform can keep it drawn, a picker that leaves is put away rather than hidden, and
// the next opening (an empty box, the grid from its start) drawn then: the hot key shows it at once.
class QuickPicker : public QWidget {
    Q_OBJECT
  public:
    // A thumbnail's side in device-independent pixels.
    static constexpr int kThumbnailSide = 104;

    QuickPicker(PictureLibrary& library, PictureThumbnails& thumbnails, WindowShelf& shelf);

    // Shows the picker with an empty box, centred on the screen that holds the pointer, above the
    // other windows.
    void open();
    // Does ahead what the first open would do: the window made and laid out, the grid filled and
    // the thumbnails it shows first decoded, so that the hot key shows the picker at once.
    void prepare();
    // On the screen: opened, and neither hidden nor put away since.
    bool isOpen() const { return isVisible() && !m_putAway; }
    // The records of the grid, in order.
    const QList<int>& hits() const { return m_model.records(); }
    QLineEdit& searchBox() { return *m_box; }
    QListView& grid() { return *m_grid; }

  signals:
    // Record n was picked; the picker is hidden.
    void picked(int n);
    // Hidden without a pick by Esc (true: the focus goes back where it was) or by a click on
    // another window (false: the focus is where the user clicked).
    void dismissed(bool byKey);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showClearButton();
    // The box empty and the grid of the empty box, from its start.
    void startAfresh();
    // Fills the grid with the hits of the box as it is now, the first current.
    void narrow();
    // The grid of the empty box: favourites, the pictures picked last, the rest.
    QList<int> unnarrowed();
    void pickRow(int row);
    void showProgress(int made, int toMake);
    // Hides the picker, saying why: a pick (none) or a dismissal.
    void leave(std::optional<bool> dismissedByKey);
    // Puts the picker away where the platform keeps it drawn, else hides it.
    void takeOffScreen();
    // While put away: the box emptied and the grid filled for it, drawn into the window.
    void drawNextOpening();

    PictureLibrary& m_library;
    WindowShelf& m_shelf;
    PickerModel m_model;
    // The grid of the empty box as last made; none once the library or the picks changed.
    std::optional<QList<int>> m_unnarrowed;
    QLineEdit* m_box = new QLineEdit;
    QLabel* m_progress = new QLabel;
    QListView* m_grid = new QListView;
    // While the picker hides itself: the focus it gives up then is no click elsewhere.
    bool m_leaving = false;
    // Off the screen, though kept shown: the shelf has it.
    bool m_putAway = false;
};
