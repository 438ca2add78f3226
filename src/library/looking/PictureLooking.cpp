/*
 * Spreads the pictures over a pool of threads that share one counter, each result going to its
 * path's own slot. Text is read after the fingerprint, so a stop or a missing engine costs only
 * the text.
 */
#include "library/looking/PictureLooking.h"

#include "library/files/FileOps.h"
#include "library/pictures/PictureDecoder.h"
#include "library/reading/PictureTextReader.h"

PictureLooking::PictureLooking(const QStringList& paths, const QList<bool>& readText)
    : m_paths(paths), m_readText(readText), m_toRead(readText.count(true)), m_looked(size_t(paths.size())) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned k = 0; k < threads; ++k)
        m_workers.emplace_back([this] {
            // The atomic increment gives each index to one thread, so the slots need no lock.
            for (qsizetype i; (i = m_next++) < m_paths.size();) {
                const QImage picture = PictureDecoder::decode(FileOps::readWholeFile(m_paths[i])).image;
                Looked& looked = m_looked[size_t(i)];
                looked.fingerprint = PictureLikeness::fingerprintOf(picture);
                if (!m_readText.value(i) || m_stopReading)
                    continue;
                PictureTextReader& reader = PictureTextReader::ofThisThread();
                if (!reader.isReady()) {
                    std::call_once(m_noEngine, [&] { m_engineError = reader.error(); });
                    continue;
                }
                looked.text = reader.read(picture, [this] { return bool(m_stopReading); });
                ++m_read;
            }
            // Counted after this thread's last write, so that once isDone() holds the results can
            // be read without a lock.
            ++m_finished;
        });
}

PictureLooking::~PictureLooking() {
    m_stopReading = true;
}
