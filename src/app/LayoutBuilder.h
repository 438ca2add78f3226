#pragma once

class QWidget;
class FileDialogService;

// Builds the controls of the window layout into `window`, each a Qt object named by its layout
// name, with its place, size, text, colour and state. No control event is raised meanwhile.
void buildWindowLayout(QWidget* window, FileDialogService* fileDialog);
