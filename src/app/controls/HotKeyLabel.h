#pragma once

#include <QLabel>

// A label that raises `feedback` for every press of the global hot key registered with it.
class HotKeyLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void feedback();
};
