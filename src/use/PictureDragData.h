#pragma once

#include <QMimeData>

#include <memory>

class DecodeJob;

// What a row dragged out of the window carries: the picture's file at once, as the clipboard has
// it (see pictureMimeData), and the picture itself from a decode begun as the drag begins, which
// the drag does not wait for. A program that takes the drop before the picture is ready (rare:
// the pointer has to cross to it first) gets the file alone. The decode is abandoned when the
// drag's data goes.
class PictureDragData : public QMimeData {
    Q_OBJECT
  public:
    PictureDragData(const QString& path, std::shared_ptr<DecodeJob> picture);
    ~PictureDragData() override;

    QStringList formats() const override;

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType preferredType) const override;

  private:
    std::shared_ptr<DecodeJob> m_picture;
};
