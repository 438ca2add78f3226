#pragma once

#include "library/background/KeptPerFile.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QString>

class PictureLibrary;

// Small pictures of every record, for the quick picker, kept in the record store only (never in
// the desktop's thumbnail cache or another clear file) and made in the background (KeptPerFile):
// upright, shrunk to fit a square of `side` device pixels. The grid's thumbnails are decoded from
// memory as they are drawn.
class PictureThumbnails : public QObject {
    Q_OBJECT
  public:
    PictureThumbnails(PictureLibrary& library, int side);

    int side() const { return m_side; }
    // Looks at every record's file again and makes the thumbnails that are missing or stale.
    void refresh() { m_kept.refresh(); }
    void lookAgainSoon() { m_kept.lookAgainSoon(); }
    // Record n's thumbnail; null while it is being made, or when its picture cannot be read.
    QImage thumbnail(int n);
    // Whether record n's picture could not be read when its thumbnail was made.
    bool unreadable(int n) const;
    // Thumbnails made of those found missing in the last look, and how many were found.
    int made() const { return m_kept.made(); }
    int toMake() const { return m_kept.toMake(); }
    // Whether the files were looked at and every thumbnail the last look found missing is made.
    bool upToDate() const { return m_kept.upToDate(); }

  signals:
    // The thumbnail of the picture file `fileName` is new.
    void thumbnailMade(const QString& fileName);
    // Said as the background work goes on, and when it ends (made == toMake).
    void progress(int made, int toMake);

  private:
    PictureLibrary& m_library;
    const int m_side;
    KeptPerFile m_kept;
    QCache<QString, QImage> m_decoded;
};
