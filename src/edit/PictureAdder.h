#pragma once

#include <QList>
#include <QUrl>

struct LibraryState;
struct MainWindowControls;
class MessageBoxService;
class Preview;

// Choosing a picture file ("浏览", or dropping one on the add area) and adding it to the library
// ("添加").
class PictureAdder {
  public:
    // `preview` shows each picture as it is added.
    PictureAdder(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages,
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

    MainWindowControls& ui;
    LibraryState& library;
    MessageBoxService& messages;
    Preview& preview;
};
