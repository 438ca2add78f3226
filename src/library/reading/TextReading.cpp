#include "library/reading/TextReading.h"

#include "library/pictures/PictureDecoder.h"
#include "library/reading/PictureTextReader.h"
#include "library/reading/ReadingImage.h"

#include <QThreadPool>

namespace {

QThreadPool& readingThread() {
    // Never destroyed, so that nothing waits for it at the end; stopAll() does what waiting there is.
    // Its one thread is kept, and with it the engine loaded on it.
    static QThreadPool* pool = [] {
        auto* thread = new QThreadPool;
        thread->setMaxThreadCount(1);
        thread->setExpiryTimeout(-1);
        thread->setThreadPriority(QThread::LowPriority);
        return thread;
    }();
    return *pool;
}

} // namespace

std::shared_ptr<TextReading> TextReading::start(const PictureSource& source, Done done) {
    auto reading = std::make_shared<TextReading>();
    readingThread().start([reading, source, done = std::move(done)] {
        if (reading->isAbandoned())
            return;
        const QImage picture = PictureDecoder::decode(source.read(), ReadingImage::decodeBox()).image;
        if (reading->isAbandoned())
            return;
        PictureTextReader& reader = PictureTextReader::ofThisThread();
        const QString text = reader.read(picture, [&reading] { return reading->isAbandoned(); });
        const std::lock_guard lock(reading->m_mutex);
        if (!reading->isAbandoned())
            done(text, reader.isReady() ? QString() : reader.error());
    });
    return reading;
}

void TextReading::abandon() {
    m_abandoned = true;
    const std::lock_guard lock(m_mutex);
}

bool TextReading::stopAll(std::chrono::milliseconds within) {
    s_stopping = true;
    return readingThread().waitForDone(int(within.count()));
}
