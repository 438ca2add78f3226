#pragma once

#include <QPushButton>

// A button that reports the arrow keys pressed while it has the focus, as virtual key codes
// (37 Left, 38 Up, 39 Right, 40 Down).
class KeyButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  signals:
    void keyDown(int virtualKey);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
