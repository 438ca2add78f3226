#pragma once

#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

struct LibraryState;
class ComboBox;
class EditBox;
class FileDialogControl;
class PictureBox;
class QAbstractButton;
class QCheckBox;
class MessageBoxService;
class Preview;
struct PastedPicture;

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
    // A picture from the clipboard: a file is taken as 浏览 takes it; a picture's bytes are kept,
    // in the form they came in, in a folder of the program's own that only the user may enter,
    // until they are added as an ordinary file of the library.
    void paste(const PastedPicture& pasted);

  private:
    // The type check, then the path into addPathBox and the picture into the preview.
    void take(const QString& path);
    // Whether the library has room for one more picture now; says why not when it has none.
    bool haveRoom();
    // The file 添加 adds: the one chosen, or the pasted picture's.
    QString chosenFile() const;

    Controls ui;
    LibraryState& library;
    MessageBoxService& messages;
    Preview& preview;
    // Made at the first paste; the pasted picture, if one is chosen, is kept there.
    std::optional<QTemporaryDir> m_pasteFolder;
    QString m_pastedFile;
};
