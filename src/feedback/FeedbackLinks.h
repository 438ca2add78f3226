#pragma once

struct MainWindowControls;
struct PlatformServices;

// The feedback box: the two links and the download address that a click copies.
class FeedbackLinks {
  public:
    FeedbackLinks(MainWindowControls& ui, PlatformServices& services);

    void contactAuthor();       // contactAuthorButton
    void joinGroup();           // joinGroupButton
    void copyDownloadAddress(); // left button pressed on downloadAddressBox
    void hideCopyNotice();      // downloadAddressBox lost the focus

  private:
    MainWindowControls& ui;
    PlatformServices& services;
};
