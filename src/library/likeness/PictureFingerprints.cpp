#include "library/likeness/PictureFingerprints.h"

#include "library/PictureLibrary.h"

#include <algorithm>

using PictureLikeness::Kinship;

PictureFingerprints::PictureFingerprints(PictureLibrary& library)
    : m_library(library),
      m_kept(library, {PictureStore::FileValues::Fingerprints, QStringLiteral("#1"), QSize(),
                       [](const PictureDecoder::Picture& picture) {
                           return PictureLikeness::toBytes(PictureLikeness::fingerprintOf(picture.image));
                       }}) {}

QList<PictureFingerprints::Kin> PictureFingerprints::kinOf(const PictureLikeness::Fingerprint& fingerprint) const {
    QList<Kin> kin;
    for (int n = 1; n <= m_library.RecordCount(); ++n)
        if (const QByteArray* kept = m_kept.valueOf(m_library.fileName(n)))
            if (const Kinship kinship = PictureLikeness::kinship(fingerprint, PictureLikeness::fromBytes(*kept));
                kinship != Kinship::Different)
                kin.append({n, kinship});
    std::stable_sort(kin.begin(), kin.end(), [](const Kin& a, const Kin& b) {
        return a.kinship == Kinship::Same && b.kinship != Kinship::Same;
    });
    return kin;
}

void PictureFingerprints::keep(int n, const PictureLikeness::Fingerprint& fingerprint) {
    m_kept.keep(m_library.fileName(n), PictureLikeness::toBytes(fingerprint));
}
