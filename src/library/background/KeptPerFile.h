#pragma once

#include "library/pictures/PictureDecoder.h"
#include "library/store/PictureStore.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class PictureLibrary;

// What is made of every record's picture and kept in the record store (encrypted with it; never in
// a clear file) for the picture file as the file's stamp tells it: made in the background, at the
// lowest priority, for files that have none or have changed since, and stored from the owner's
// thread.
class KeptPerFile : public QObject {
    Q_OBJECT
  public:
    struct Making {
        PictureStore::FileValues kind;
        // Ends every stamp: what is kept is made anew when the way it is made changes.
        QString version;
        // The size the picture is decoded for; an invalid one for the whole picture.
        QSize box;
        // Makes the value of a decoded picture (a null one when the file cannot be read), on the
        // worker's thread.
        std::function<QByteArray(const PictureDecoder::Picture& picture)> make;
    };
    KeptPerFile(PictureLibrary& library, Making making);
    ~KeptPerFile() override;
    KeptPerFile(const KeptPerFile&) = delete;
    KeptPerFile& operator=(const KeptPerFile&) = delete;

    // Looks at every record's file again (the first time after reading what the store keeps) and
    // makes what is missing or stale. Nothing waits for it.
    void refresh();
    // Looks again a moment from now, or once what is being made now is made. Pictures added come
    // in a burst: they are looked at so, once it is over.
    void lookAgainSoon() { m_lookAgain.start(kLookAgainMs); }
    static constexpr int kLookAgainMs = 500;
    // What is kept for the picture file `fileName`; null when nothing is.
    const QByteArray* valueOf(const QString& fileName) const;
    // Keeps `value`, made elsewhere of the file `fileName` as it is now.
    void keep(const QString& fileName, const QByteArray& value);
    // Made of those found missing in the last look, and how many were found; equal when nothing is
    // being made.
    int made() const { return m_made; }
    int toMake() const { return m_toMake; }
    // Whether the files were looked at (refresh() was called) and everything the last look found
    // missing is made.
    bool upToDate() const;

    // The stamp of the file at `path` as what is made of it with `version` is kept under; none
    // when there is no such file.
    static std::optional<QString> stampOf(const QString& path, const QString& version);

  signals:
    // What is kept of the picture file `fileName` is new.
    void madeFor(const QString& fileName);
    // Said as the background work goes on, and when it ends (made == toMake).
    void progress(int made, int toMake);

  private:
    struct Kept {
        QString stamp;
        QByteArray value;
    };
    struct Shared;
    static void work(const std::shared_ptr<Shared>& shared);
    void found(quint64 look, int toMake);
    void take(quint64 look, const QString& fileName, const QString& stamp, const QByteArray& value);
    // Takes `value` as what is kept for the file, to be written with the next batch.
    void remember(const QString& fileName, const QString& stamp, const QByteArray& value);
    // Writes what was made and is not in the store yet, in one transaction.
    void storeMade();

    PictureLibrary& m_library;
    const PictureStore::FileValues m_kind;
    bool m_read = false;
    QHash<QString, Kept> m_kept;
    int m_made = 0;
    int m_toMake = 0;
    quint64 m_lookFound = 0; // the last look whose findings arrived
    bool m_storeRefused = false;
    // What the background work made and the store does not hold yet: written a batch at a time,
    // for a write to the store waits for the disk, and this thread is the interface's.
    QList<PictureStore::KeptForFile> m_unstored;
    QTimer m_storeMade;
    QTimer m_lookAgain;
    std::shared_ptr<Shared> m_shared;
};
