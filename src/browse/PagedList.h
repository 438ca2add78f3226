#pragma once

class BrowsingModel;
class EditBox;
class MessageBoxService;
class PictureLibrary;
class QTimer;

// The list a page of thirty records at a time, the four paging buttons and the clean-up timer
// that takes away rows whose record has no serial.
class PagedList {
  public:
    PagedList(BrowsingModel& browsing, const PictureLibrary& library, EditBox* pageNumberBox,
              QTimer* cleanUpTimer, MessageBoxService& messages);

    // Lists page p and makes it the current page; leaves no row current.
    void ShowPage(int p);

    void previousPage(); // 上一页
    void firstPage();    // 到首页
    void nextPage();     // 下一页
    void jumpToPage();   // 跳转到, the page typed into the page number box

  private:
    void removeOneBlankRow();

    BrowsingModel& browsing;
    const PictureLibrary& library;
    EditBox* pageNumberBox;
    QTimer* cleanUpTimer;
    MessageBoxService& messages;
};
