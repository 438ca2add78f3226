// Any bytes decoded as a chosen picture is for its text, and read: no crash, no memory error, and
// a description within the limit. The engine prepares what the decoder gives it (thresholds,
// enlarges, masks white letters), whatever its size and shape.
#include "library/files/LibraryLayout.h"
#include "library/pictures/PictureDecoder.h"
#include "library/reading/PictureTextReader.h"
#include "library/reading/ReadingImage.h"

#include <QElapsedTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PictureTextReader& reader = PictureTextReader::ofThisThread();
    if (!reader.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(reader.error()));
        std::abort();
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage picture = PictureDecoder::decode(bytes, ReadingImage::decodeBox()).image;
    if (picture.isNull())
        return 0;
    // A reading stops when asked, as a chosen picture's does when another is chosen.
    QElapsedTimer clock;
    clock.start();
    const QString text = reader.read(picture, [&clock] { return clock.elapsed() > 2000; });
    if (text.size() > LibraryLayout::kMostDescriptionCharacters)
        std::abort();
    return 0;
}
