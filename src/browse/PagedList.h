#pragma once

#include <QtGlobal>

struct LibraryState;
class MessageBoxService;
struct MainWindowControls;

// The list a page of thirty records at a time, the four paging buttons and the clean-up timer
// that removes rows whose first column is empty.
class PagedList {
  public:
    PagedList(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages);

    // Replaces the rows with page p and writes p into the page label; leaves no row current.
    // Callers set CurrentPage first.
    void ShowPage(int p);

    void previousPage();      // previousPageButton
    void firstPage();         // firstPageButton
    void nextPage();          // nextPageButton
    void jumpToPage();        // jumpToPageButton, the page typed into pageNumberBox
    void removeOneBlankRow(); // cleanUpTimer
    // Record n was stored anew: its row, in whatever the list shows, shows its description now.
    void recordChanged(int n);

  private:
    MainWindowControls& ui;
    LibraryState& library;
    MessageBoxService& messages;
    // The page this last filled, the record count then, and the list's rows as it left them.
    int m_filledPage = 0;
    int m_filledRecordCount = -1;
    quint64 m_filledVersion = 0;
};
