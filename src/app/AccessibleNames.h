#pragma once

struct MainWindowControls;

// Gives the picture box and the category boxes what a screen reader needs of them; before the
// window is built, as a control's first change may already ask for its interface.
void installScreenReaderInterfaces();

// What a screen reader says of the window's controls: each is named by its own caption or by the
// text that names it on screen (blanks trimmed), the buttons say in a few words what they do, and
// the picture box is a picture (its name, the record on show, is written by the preview).
void nameForScreenReaders(MainWindowControls& ui);
