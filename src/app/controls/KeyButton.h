#pragma once

#include <QPushButton>

// A button that reports the arrow keys pressed while it has the focus.
class KeyButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  signals:
    void arrowKeyPressed(Qt::Key key);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
