/*
 * Turns a picture into clipboard or drag data, and such data back into a picture. Outgoing data
 * carries several forms side by side for the receiver to choose from; incoming data is tried form
 * by form, and the first that serves ends the search.
 */
#include "library/platform/PictureMimeData.h"

#include "library/pictures/PictureDecoder.h"

#include <QBuffer>
#include <QMimeData>
#include <QUrl>

QMimeData* pictureMimeData(const QImage& picture, const QString& path, const QByteArray& animation) {
    auto* content = new QMimeData;
    if (!picture.isNull())
        content->setImageData(picture);
    // The bytes themselves choose the form's name; anything but GIF or WebP adds none.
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
    if (!path.isEmpty())
        addFileForms(content, path);
    return content;
}

PastedPicture pastedPicture(const QMimeData* content) {
    if (!content)
        return {};
    PastedPicture pasted;
    for (const QUrl& address : content->urls())
        if (address.isLocalFile())
            pasted.files.append(address.toLocalFile());
    // One local file is enough to leave the other forms unread; web addresses alone let the search
    // go on.
    if (!pasted.files.isEmpty())
        return pasted;
    for (const char* form : {"image/gif", "image/webp", "image/png", "image/jpeg"}) {
        const QByteArray bytes = content->data(QString::fromLatin1(form));
        // The bytes decide, not the name they are offered under: data of unknown format is passed
        // over for the next form.
        if (PictureDecoder::detectFormat(bytes) != PictureDecoder::Format::Unknown) {
            pasted.bytes = bytes;
            return pasted;
        }
    }
    // A bitmap with no file form of its own (image/bmp, or a picture of Qt's own) becomes a PNG.
    const QImage picture = qvariant_cast<QImage>(content->imageData());
    if (!picture.isNull()) {
        QBuffer buffer(&pasted.bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    return pasted;
}

void addFileForms(QMimeData* content, const QString& path) {
    const QUrl file = QUrl::fromLocalFile(path);
    content->setUrls({file});
    // GNOME's file manager and those that follow it paste a file from this form.
    content->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + file.toEncoded());
}
