#pragma once

class QSize;
class QWidget;
class FileDialogService;

// Builds the controls of the window layout into `window`, each a Qt object named by its layout
// name, with its place, size, text, colour and state. No control event is raised meanwhile.
void buildWindowLayout(QWidget* window, FileDialogService* fileDialog);

// Places the window's own controls for a client area of `clientSize`, as the window is resized.
void placeWindowControls(QWidget* window, QSize clientSize);
