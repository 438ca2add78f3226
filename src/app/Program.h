#pragma once

#include "app/CommandLine.h"

#include <functional>
#include <optional>

class MainWindow;
struct LibraryState;
struct PlatformServices;

// Builds the window, loads the library and runs until the window is closed; gives the exit code.
// The library folder is entered (made the current directory) before this is called, and the store's
// opening may have begun. `running` is called once the window shows; `options` gives the hot keys
// (and why one the user set could not be used) and the paste after a pick.
// `picturesToOffer` (a folder of pictures or a picture file) is offered to the library once the
// window runs, or to the window that holds the library already.
int runProgram(PlatformServices& services, LibraryState& library,
               const std::function<void(MainWindow&)>& running = {},
               const CommandLine::Options& options = {}, const QString& picturesToOffer = {});
