#include "library/platform/PictureMimeData.h"

#include <QMimeData>
#include <QUrl>

QMimeData* pictureMimeData(const QImage& picture, const QString& path) {
    auto* content = new QMimeData;
    if (!picture.isNull())
        content->setImageData(picture);
    addFileForms(content, path);
    return content;
}

void addFileForms(QMimeData* content, const QString& path) {
    const QUrl file = QUrl::fromLocalFile(path);
    content->setUrls({file});
    // GNOME's file manager and those that follow it paste a file from this form.
    content->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + file.toEncoded());
}
