#pragma once

#include "library/background/KeptPerFile.h"
#include "library/likeness/PictureLikeness.h"

#include <QList>
#include <QObject>

class PictureLibrary;

// The fingerprint of every record's picture, made in the background of the whole picture and kept
// in the record store (KeptPerFile), to tell a picture the library holds already.
class PictureFingerprints : public QObject {
    Q_OBJECT
  public:
    explicit PictureFingerprints(PictureLibrary& library);

    // Looks at every record's file again and makes the fingerprints that are missing or stale.
    void refresh() { m_kept.refresh(); }
    bool upToDate() const { return m_kept.upToDate(); }

    struct Kin {
        int record;
        PictureLikeness::Kinship kinship;
        bool operator==(const Kin&) const = default;
    };
    // The records whose pictures are the same as the one of `fingerprint` or look like it: those
    // of the same picture first, each kind in record order. A record whose fingerprint is not
    // made yet is not among them.
    QList<Kin> kinOf(const PictureLikeness::Fingerprint& fingerprint) const;
    // Keeps the fingerprint of record n's picture, made as it came in.
    void keep(int n, const PictureLikeness::Fingerprint& fingerprint);

    // How the fingerprints kept now were made: those made otherwise are made anew.
    static inline const QString kVersion = QStringLiteral("#2");

    // The fingerprints of the records' pictures in record order, as `store` keeps them, made (and
    // kept) now for pictures never fingerprinted or changed since; a null one for a missing or
    // unreadable picture. For the store tool, which has no background to make them in.
    static QList<PictureLikeness::Fingerprint> ofRecords(PictureStore& store, const QString& dataDirectory);
    // Keeps the fingerprint of the picture file `fileName` of the data folder in `store`.
    static void keep(PictureStore& store, const QString& dataDirectory, const QString& fileName,
                     const PictureLikeness::Fingerprint& fingerprint);

  private:
    PictureLibrary& m_library;
    KeptPerFile m_kept;
};
