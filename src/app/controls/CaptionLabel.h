#pragma once

#include <QLabel>

// A caption over a picture: its text in its own colour, on one line, cut with an ellipsis when it
// is longer than the label, and ringed with white, so that it can be read on any picture (red
// text on a red picture too). Nothing else of the label is drawn: the picture shows around it.
class CaptionLabel : public QLabel {
    Q_OBJECT
  public:
    explicit CaptionLabel(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
