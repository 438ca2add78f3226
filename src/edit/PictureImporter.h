#pragma once

#include "library/looking/PictureLooking.h"

#include <QList>
#include <QUrl>

struct LibraryState;
class ComboBox;
class MessageBoxService;
class PictureFingerprints;
class Preview;
class QWidget;

// Many pictures at once from the window: files and folders dropped on it are added as one batch,
// through the same import the store tool uses (every copy flushed together, the records stored in
// one transaction, nothing half-added after a crash), and one message at the end names every file
// left out and why. First each picture is looked at, on every core, with a progress dialog: a
// picture the library holds already, or one that came before in the batch (the same pixels), is
// left out, and the text in each is read for its description; Cancel there stops the reading
// and keeps what was read. Cancel while the files are copied keeps nothing of the batch.
class PictureImporter {
  public:
    // The batch's category is the one chosen in `addCategoryBox`.
    PictureImporter(ComboBox* addCategoryBox, LibraryState& library, PictureFingerprints& fingerprints,
                    MessageBoxService& messages, Preview& preview, QWidget* window);

    // The dropped files, and the files directly in the dropped folders, in name order. The
    // category is the one chosen in addCategoryBox, else the first; a description is the text read
    // in the picture, or the file's name without its extension when it has none.
    void importDropped(const QList<QUrl>& addresses);

  private:
    // Looks at the pictures (their fingerprints, their text) while the window answers, with the
    // progress shown.
    std::vector<PictureLooking::Looked> lookAt(const QStringList& paths);

    ComboBox* addCategoryBox;
    LibraryState& library;
    PictureFingerprints& fingerprints;
    MessageBoxService& messages;
    Preview& preview;
    QWidget* window;
    bool m_importing = false;
};
