#pragma once

#include <functional>

class MainWindow;
struct PlatformServices;

// Builds the window, loads the library and runs until the window is closed; gives the exit code.
// The run directory is entered before this is called. `running` is called once the window shows.
int runProgram(PlatformServices& services, const std::function<void(MainWindow&)>& running = {});
