#pragma once

#include "ScriptedServices.h"
#include "app/MainWindow.h"
#include "library/LibraryState.h"

class PictureBox;

#include <QImage>

#include <functional>
#include <memory>

// The main window on a library folder, with scripted platform services, started as the program
// starts it (without showing it unless asked).
class WindowHarness {
  public:
    // `script` sets up the scripted services before the window starts.
    explicit WindowHarness(const QString& libraryFolder, bool show = false,
                           const std::function<void(ScriptedServices&)>& script = {});

    bool started = false;
    ScriptedServices scripted;
    PlatformServices services;
    LibraryState library;
    std::unique_ptr<MainWindow> window;

    MainWindowControls& ui() { return window->controls(); }
    // The texts of column 0 of every row, and of column 1.
    QStringList column(int column);
    QStringList lastMessages(int count = 1) const;
};

// The picture `box` draws once the decode under way for it has ended (null when it gives none, or
// when the decode takes more than ten seconds).
QImage drawnPicture(const PictureBox& box);
