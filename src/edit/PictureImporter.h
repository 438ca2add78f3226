#pragma once

#include <QList>
#include <QUrl>

struct LibraryState;
class ComboBox;
class MessageBoxService;
class Preview;
class QWidget;

// Many pictures at once from the window: files and folders dropped on it are added as one batch,
// through the same import the store tool uses (every copy flushed together, the records stored in
// one transaction, nothing half-added after a crash), with a progress dialog whose Cancel keeps
// nothing of the batch, and one message at the end naming every file left out and why.
class PictureImporter {
  public:
    // The batch's category is the one chosen in `addCategoryBox`.
    PictureImporter(ComboBox* addCategoryBox, LibraryState& library, MessageBoxService& messages,
                    Preview& preview, QWidget* window);

    // The dropped files, and the files directly in the dropped folders, in name order. The
    // category is the one chosen in addCategoryBox, else the first; a description is the file's name
    // without its extension.
    void importDropped(const QList<QUrl>& addresses);

  private:
    ComboBox* addCategoryBox;
    LibraryState& library;
    MessageBoxService& messages;
    Preview& preview;
    QWidget* window;
};
