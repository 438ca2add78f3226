#pragma once

class EditBox;
class QLabel;
struct PlatformServices;

// The feedback box: the two links and the download address that a click copies.
class FeedbackLinks {
  public:
    struct Controls {
        EditBox* downloadAddressBox;
        QLabel* copiedNoticeLabel;
    };
    FeedbackLinks(const Controls& controls, PlatformServices& services);

    void contactAuthor();       // contactAuthorButton
    void joinGroup();           // joinGroupButton
    void copyDownloadAddress(); // left button pressed on downloadAddressBox
    void hideCopyNotice();      // downloadAddressBox lost the focus

  private:
    Controls ui;
    PlatformServices& services;
};
