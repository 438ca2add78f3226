#pragma once

#include <QColor>
#include <QGroupBox>

// A group box whose caption takes the box's first text line, from the top edge down, as the
// layout's controls leave room for it, and may have a colour of its own while the contents keep
// theirs. The frame is a flat one-pixel line drawn from the palette, below the caption.
class GroupBox : public QGroupBox {
    Q_OBJECT
  public:
    using QGroupBox::QGroupBox;

    void setCaptionColour(const QColor& colour);
    QColor captionColour() const { return m_captionColour; }
    // Where the caption is drawn; empty without a caption.
    QRect captionRect() const;
    // The outline of the frame.
    QRect frameRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_captionColour;
};
