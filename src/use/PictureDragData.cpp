/*
 * Lists the picture beside the file's forms from the moment the drag begins, and looks at the
 * decode job only when a target asks for the image.
 */
#include "use/PictureDragData.h"

#include "library/pictures/DecodeJob.h"
#include "library/platform/PictureMimeData.h"

namespace {
// The form in which Qt's drags hand a picture on, as image/png and the other image types.
const QString kImageForm = QStringLiteral("application/x-qt-image");
} // namespace

// picture must not be null: the destructor and retrieveData use it unchecked.
PictureDragData::PictureDragData(const QString& path, std::shared_ptr<DecodeJob> picture)
    : m_picture(std::move(picture)) {
    addFileForms(this, path);
}

PictureDragData::~PictureDragData() {
    m_picture->abandon();
}

QStringList PictureDragData::formats() const {
    QStringList forms = QMimeData::formats();
    forms.prepend(kImageForm);
    return forms;
}

QVariant PictureDragData::retrieveData(const QString& mimeType, QMetaType preferredType) const {
    if (mimeType != kImageForm)
        return QMimeData::retrieveData(mimeType, preferredType);
    if (!m_picture->isDone())
        return {};
    const QImage picture = m_picture->picture().image;
    // A null image would still make a valid QVariant, so a picture without pixels is answered as
    // no data.
    return picture.isNull() ? QVariant() : QVariant(picture);
}
