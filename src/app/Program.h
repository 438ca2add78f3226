#pragma once

struct PlatformServices;

// Builds the window, loads the library and runs until the window is closed; gives the exit code.
// The run directory is entered before this is called.
int runProgram(PlatformServices& services);
