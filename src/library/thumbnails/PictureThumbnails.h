#pragma once

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class PictureLibrary;

// Small pictures of every record, for the quick picker. They are kept in the record store only
// (encrypted with it; never in the desktop's thumbnail cache or another clear file), each for its
// picture file as the file's stamp tells it, and made in the background, at the lowest priority,
// for files that have none or have changed since: upright, shrunk to fit a square of `side`
// device pixels. The grid's thumbnails are decoded from memory as they are drawn.
class PictureThumbnails : public QObject {
    Q_OBJECT
  public:
    PictureThumbnails(PictureLibrary& library, int side);
    ~PictureThumbnails() override;
    PictureThumbnails(const PictureThumbnails&) = delete;
    PictureThumbnails& operator=(const PictureThumbnails&) = delete;

    int side() const { return m_side; }
    // Looks at every record's file again (the first time after reading what the store keeps) and
    // makes the thumbnails that are missing or stale. Nothing waits for it.
    void refresh();
    // Record n's thumbnail; null while it is being made, or when its picture cannot be read.
    QImage thumbnail(int n);
    // Whether record n's picture could not be read when its thumbnail was made.
    bool unreadable(int n) const;
    // Thumbnails made of those found missing in the last look, and how many were found; equal
    // when none is being made.
    int made() const { return m_made; }
    int toMake() const { return m_toMake; }
    // Whether the files were looked at (refresh() was called) and every thumbnail the last look
    // found missing is made.
    bool upToDate() const;

  signals:
    // The thumbnail of the picture file `fileName` is new.
    void thumbnailMade(const QString& fileName);
    // Said as the background work goes on, and when it ends (made == toMake).
    void progress(int made, int toMake);

  private:
    struct Kept {
        QString stamp;
        QByteArray picture; // empty: the picture could not be read
    };
    struct Shared;
    static void work(const std::shared_ptr<Shared>& shared, int side);
    void found(quint64 look, int toMake);
    void take(quint64 look, const QString& fileName, const QString& stamp, const QByteArray& picture);

    PictureLibrary& m_library;
    const int m_side;
    bool m_read = false;
    QHash<QString, Kept> m_kept;
    QCache<QString, QImage> m_decoded;
    int m_made = 0;
    int m_toMake = 0;
    quint64 m_lookFound = 0; // the last look whose findings arrived
    bool m_storeRefused = false;
    std::shared_ptr<Shared> m_shared;
};
