#pragma once

struct MainWindowControls;
struct PlatformServices;

// The feedback box: the two links and the download address that a click copies.
class FeedbackLinks {
  public:
    FeedbackLinks(MainWindowControls& ui, PlatformServices& services);

    void contactAuthor();       // 按钮9
    void joinGroup();           // 按钮8
    void copyDownloadAddress(); // left button pressed on 编辑框6
    void hideCopyNotice();      // 编辑框6 lost the focus

  private:
    MainWindowControls& ui;
    PlatformServices& services;
};
