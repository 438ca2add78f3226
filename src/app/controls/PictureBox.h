#pragma once

#include "PictureDecoder.h"

#include <QFrame>

#include <memory>

class QBuffer;
class QMovie;

// Shows a picture centred and shrunk to fit, never enlarged; an animated GIF plays.
class PictureBox : public QFrame {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // The size a picture is fitted into.
    QSize pictureArea() const { return contentsRect().size(); }

    // Takes the bytes of an image file; empty or unreadable bytes leave the box empty.
    void setPictureBytes(const QByteArray& bytes);
    void showPicture(const PictureDecoder::Picture& picture);
    bool hasPicture() const { return !m_still.isNull(); }
    QImage shownImage() const;

  signals:
    void leftButtonDown();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void stopAnimation();

    QImage m_still;
    std::unique_ptr<QMovie> m_movie;
    std::unique_ptr<QBuffer> m_movieData;
};
