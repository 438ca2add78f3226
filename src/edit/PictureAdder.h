#pragma once

#include <QList>
#include <QUrl>

struct LibraryState;
class ComboBox;
class EditBox;
class FileDialogControl;
class PictureBox;
class QAbstractButton;
class QCheckBox;
class MessageBoxService;
class Preview;

// Choosing a picture file ("浏览", or dropping one on the add area) and adding it to the library
// ("添加").
class PictureAdder {
  public:
    // `preview` shows each picture as it is added.
    // The add area, and the picture box that shows the picture chosen.
    struct Controls {
        EditBox* addPathBox;
        EditBox* addDescriptionBox;
        ComboBox* addCategoryBox;
        QCheckBox* addFavouriteCheckBox;
        QAbstractButton* addButton;
        FileDialogControl* fileDialog;
        PictureBox* pictureBox;
    };
    PictureAdder(const Controls& controls, LibraryState& library, MessageBoxService& messages,
                 Preview& preview);

    void browse();
    void add();
    // Files dropped on the add area: one local file is taken as if chosen in 浏览.
    void dropped(const QList<QUrl>& addresses);

  private:
    // The type check, then the path into addPathBox and the picture into the preview.
    void take(const QString& path);
    // Whether the library has room for one more picture now; says why not when it has none.
    bool haveRoom();

    Controls ui;
    LibraryState& library;
    MessageBoxService& messages;
    Preview& preview;
};
