#pragma once

#include "library/settings/HotKeySetting.h"

#include <functional>
#include <optional>

class MainWindow;
struct LibraryState;
struct PlatformServices;

// Builds the window, loads the library and runs until the window is closed; gives the exit code.
// The library folder is entered (made the current directory) before this is called, and the store's
// opening may have begun. `running` is called once the window shows; `hotKey` is the global hot
// key, none for no hot key; `hotKeyProblem` says why the hot key the user set could not be used.
// `picturesToOffer` (a folder of pictures or a picture file) is offered to the library once the
// window runs, or to the window that holds the library already.
int runProgram(PlatformServices& services, LibraryState& library,
               const std::function<void(MainWindow&)>& running = {},
               std::optional<QKeyCombination> hotKey = HotKeySetting::kStandard,
               const QString& hotKeyProblem = {}, const QString& picturesToOffer = {});
