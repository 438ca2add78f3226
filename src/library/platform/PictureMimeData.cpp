#include "library/platform/PictureMimeData.h"

#include "library/pictures/PictureDecoder.h"

#include <QMimeData>
#include <QUrl>

QMimeData* pictureMimeData(const QImage& picture, const QString& path, const QByteArray& animation) {
    auto* content = new QMimeData;
    if (!picture.isNull())
        content->setImageData(picture);
    switch (PictureDecoder::detectFormat(animation)) {
    case PictureDecoder::Format::Gif:
        content->setData(QStringLiteral("image/gif"), animation);
        break;
    case PictureDecoder::Format::Webp:
        content->setData(QStringLiteral("image/webp"), animation);
        break;
    default:
        break;
    }
    addFileForms(content, path);
    return content;
}

void addFileForms(QMimeData* content, const QString& path) {
    const QUrl file = QUrl::fromLocalFile(path);
    content->setUrls({file});
    // GNOME's file manager and those that follow it paste a file from this form.
    content->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + file.toEncoded());
}
