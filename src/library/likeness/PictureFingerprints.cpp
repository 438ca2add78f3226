/*
 * Tells which records hold the same or a similar picture by comparing one fingerprint with the
 * bytes kept under each record's file name. The member functions go through m_kept, which is given
 * the way to make a value from a decoded picture; the static ones work on a PictureStore directly
 * and stamp the files themselves. Both use the same value kind, the same byte form and kVersion,
 * so these have to change together.
 */
#include "library/likeness/PictureFingerprints.h"

#include "library/PictureLibrary.h"
#include "library/files/FileOps.h"
#include "library/files/LibraryLayout.h"

#include <QHash>

#include <algorithm>

using PictureLikeness::Kinship;

namespace {
// The file name's field of a picture record (see PictureStore::pictureFields).
constexpr int kFileNameField = 2;
} // namespace

PictureFingerprints::PictureFingerprints(PictureLibrary& library)
    : m_library(library),
      m_kept(library, {PictureStore::FileValues::Fingerprints, kVersion, QSize(),
                       [](const PictureDecoder::Picture& picture) {
                           // A null image gives a null fingerprint and so empty bytes, which
                           // fromBytes turns back into a null one.
                           return PictureLikeness::toBytes(PictureLikeness::fingerprintOf(picture.image));
                       }}) {}

// A null fingerprint, given or kept, is kin to nothing, since kinship calls it Different.
QList<PictureFingerprints::Kin> PictureFingerprints::kinOf(const PictureLikeness::Fingerprint& fingerprint) const {
    QList<Kin> kin;
    for (int n = 1; n <= m_library.RecordCount(); ++n)
        if (const QByteArray* kept = m_kept.valueOf(m_library.fileName(n)))
            if (const Kinship kinship = PictureLikeness::kinship(fingerprint, PictureLikeness::fromBytes(*kept));
                kinship != Kinship::Different)
                kin.append({n, kinship});
    // The order only parts Same from the rest, and stability keeps record order within each part:
    // 2 Alike, 5 Same, 7 Alike, 9 Same become 5, 9, 2, 7.
    std::stable_sort(kin.begin(), kin.end(), [](const Kin& a, const Kin& b) {
        return a.kinship == Kinship::Same && b.kinship != Kinship::Same;
    });
    return kin;
}

void PictureFingerprints::keep(int n, const PictureLikeness::Fingerprint& fingerprint) {
    m_kept.keep(m_library.fileName(n), PictureLikeness::toBytes(fingerprint));
}

// Each file name appends exactly one fingerprint, null or not, so positions in the result match
// the rows of the column.
QList<PictureLikeness::Fingerprint> PictureFingerprints::ofRecords(PictureStore& store, const QString& dataDirectory) {
    QHash<QString, PictureStore::KeptForFile> kept;
    for (PictureStore::KeptForFile& value : store.keptForFiles(PictureStore::FileValues::Fingerprints))
        kept.insert(value.fileName, std::move(value));
    QList<PictureLikeness::Fingerprint> fingerprints;
    for (const QString& fileName : store.readTextColumn(kFileNameField)) {
        // Joined without a separator, so dataDirectory has to end in one.
        const QString path = dataDirectory + fileName;
        const std::optional<QString> stamp = LibraryLayout::isPlainFileName(fileName) && FileOps::isFileNotLink(path)
                                                 ? KeptPerFile::stampOf(path, kVersion)
                                                 : std::nullopt;
        if (!stamp) {
            fingerprints.append(PictureLikeness::Fingerprint{});
        } else if (const auto found = kept.constFind(fileName); found != kept.cend() && found->stamp == *stamp) {
            fingerprints.append(PictureLikeness::fromBytes(found->value));
        } else {
            // The stamp was taken before this read: should the file change meanwhile, the older
            // stamp is the one kept.
            fingerprints.append(PictureLikeness::fingerprintOf(PictureDecoder::decode(FileOps::readWholeFile(path)).image));
            store.keepForFile(PictureStore::FileValues::Fingerprints,
                              {fileName, *stamp, PictureLikeness::toBytes(fingerprints.last())});
        }
    }
    return fingerprints;
}

void PictureFingerprints::keep(PictureStore& store, const QString& dataDirectory, const QString& fileName,
                               const PictureLikeness::Fingerprint& fingerprint) {
    // The file must already be in place, for without a stamp nothing is kept.
    if (const std::optional<QString> stamp = KeptPerFile::stampOf(dataDirectory + fileName, kVersion))
        store.keepForFile(PictureStore::FileValues::Fingerprints, {fileName, *stamp, PictureLikeness::toBytes(fingerprint)});
}
