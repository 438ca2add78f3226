// Any bytes as a picture file judged for the library, as an add judges a chosen or pasted picture
// and the imports every file: no crash, no memory error, and a verdict that keeps to the decode
// budget (a picture judged too large claims more than the budget holds).
#include "library/filing/PictureImport.h"
#include "library/pictures/PictureDecoder.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    using PictureImport::Verdict;
    const Verdict verdict = PictureImport::judgeFile(path);
    // A regular file with a picture's name is taken, too large (with the size it claims) or of a
    // header that does not parse; nothing else.
    if (verdict.reason == Verdict::TooLarge
            ? verdict.size.isEmpty() || PictureDecoder::fitsMemoryBudget(verdict.size.width(), verdict.size.height())
            : verdict.reason != Verdict::Importable && verdict.reason != Verdict::HeaderUnreadable)
        std::abort();
    return 0;
}
