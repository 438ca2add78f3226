#pragma once

#include "library/likeness/PictureLikeness.h"

#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>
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
class DecodeJob;
class PictureFingerprints;
struct PictureSource;
class TextReading;
struct PastedPicture;

// Choosing a picture file ("浏览", or dropping one on the add area) and adding it to the library
// ("添加"). A picture the library holds already (the same pixels, in whatever file) is refused;
// one that looks like a record's (shrunk, compressed again) is added only when the user wants.
// The chosen picture is looked for in the background from the moment it is chosen; an add asked
// for before that look ends goes on once it does. Its text is read meanwhile, and becomes its
// description unless the user has written one.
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
    // `say` puts a word in the status bar.
    PictureAdder(const Controls& controls, LibraryState& library, PictureFingerprints& fingerprints,
                 MessageBoxService& messages, Preview& preview, std::function<void(const QString&)> say);
    ~PictureAdder();

    void browse();
    void add();
    // Files dropped on the add area: one local file is taken as if chosen in 浏览. Whether it was.
    bool dropped(const QList<QUrl>& addresses);
    // A picture from the clipboard: a file is taken as 浏览 takes it; a picture's bytes are kept,
    // in the form they came in, in a folder of the program's own that only the user may enter,
    // until they are added as an ordinary file of the library.
    void paste(const PastedPicture& pasted);

  private:
    // The checks, then the path into addPathBox and the picture into the preview; whether the
    // picture was taken.
    bool take(const QString& path);
    // Whether the picture of `file` can be shown, saying why not: one larger than any decode may
    // be is not taken, as an import does not take it.
    bool canBeShown(const QString& file);
    // Whether the library has room for one more picture now; says why not when it has none.
    bool haveRoom();
    // The file 添加 adds: the one chosen, or the pasted picture's.
    QString chosenFile() const;
    // Decodes the chosen picture whole and makes its fingerprint, in the background.
    void startCheck(const PictureSource& source);
    void checked(const PictureLikeness::Fingerprint& fingerprint);
    // Whether the chosen picture is to be added: not when the library holds it already (the user
    // may have that record shown), nor when it looks like a record's and the user does not want it.
    bool wanted(const PictureLikeness::Fingerprint& fingerprint);
    // Reads the chosen picture's text in the background, into the description when it is read.
    void startReading(const PictureSource& source);
    void textRead(const QString& text);

    Controls ui;
    LibraryState& library;
    MessageBoxService& messages;
    Preview& preview;
    PictureFingerprints& fingerprints;
    std::function<void(const QString&)> m_say;
    std::shared_ptr<DecodeJob> m_checking;
    // The chosen picture's, once made.
    std::optional<PictureLikeness::Fingerprint> m_fingerprint;
    bool m_addWhenChecked = false;
    // Receives the end of a check on the window's thread; gone with the adder, so is what it
    // would receive.
    QObject m_checkEnds;
    // Made at the first paste; the pasted picture, if one is chosen, is kept there.
    std::optional<QTemporaryDir> m_pasteFolder;
    QString m_pastedFile;
    std::shared_ptr<TextReading> m_reading;
    // The description the last picture's text gave, which the next one's replaces; what the user
    // writes is never replaced.
    QString m_descriptionRead;
};
