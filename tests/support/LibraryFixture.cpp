/*
 * Builds a temporary picture library through the program's own store and filing code, and writes
 * small pictures in several formats. The constructor creates the library, removes its category
 * file, files one source picture once per record and adds the default picture. It returns at the
 * first failure, and only a complete run sets the valid flag, so tests should check that flag
 * before relying on the content. The folder is removed together with the fixture.
 */
#include "LibraryFixture.h"

#include "LibraryTool.h"
#include "PictureEncoding.h"
#include "library/files/LibraryLayout.h"
#include "library/filing/PictureFiling.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"
#include "library/text/TextRules.h"

#include <QFile>
#include <QImage>
#include <QTextStream>

#include <map>

#include <memory>
#include <webp/encode.h>

LibraryFixture::LibraryFixture(const Options& options) {
    // Takes the tool's messages, which are not looked at; its return code decides.
    QString sink;
    QTextStream out(&sink), err(&sink);
    if (!m_dir.isValid() || LibraryTool::init(m_dir.path(), out, err) != 0)
        return;
    // Tests set up the categories they need: a fixture starts without the new library's first one.
    if (!QFile::remove(m_dir.filePath(LibraryLayout::kCategoryFileName)))
        return;
    const QString picture = m_dir.filePath(QStringLiteral("source.png"));
    if (!writePicture(picture))
        return;
    PictureStore store;
    if (!store.open(storePath(), storePassword()))
        return;
    for (int k = 1; k <= options.records; ++k) {
        QString error;
        // With 3 categories, records 1, 2, 3 and 4 get categories 2, 3, 1 and 2.
        const QString category = TextRules::integerToText(k % options.categories + 1);
        // The test for a positive number comes first, as it also keeps the remainder from dividing
        // by zero.
        const bool favourite = options.favouriteEvery > 0 && k % options.favouriteEvery == 0;
        if (!PictureFiling::addPicture(store, dataPath(), picture, category, descriptionOf(k), favourite,
                                       &error))
            return;
    }
    // Every record is filed from this one file, so it can go only after the loop.
    QFile::remove(picture);
    if (options.defaultPicture && !writePicture(dataPath() + QStringLiteral("001.jpg"), 20, 10, "JPG"))
        return;
    m_valid = true;
}

const LibraryFixture& LibraryFixture::shared(int records) {
    static std::map<int, std::unique_ptr<LibraryFixture>> fixtures;
    // An unknown count inserts an empty pointer, which is filled just below. The fixture then
    // lives until the program ends, and a failed one is kept as well.
    std::unique_ptr<LibraryFixture>& fixture = fixtures[records];
    if (!fixture)
        fixture = std::make_unique<LibraryFixture>(Options{.records = records});
    return *fixture;
}

bool LibraryFixture::describe(const QMap<int, QString>& descriptions) const {
    PictureStore store;
    if (!store.open(storePath(), storePassword()))
        return false;
    // Goes through the records in ascending order and stops at the first failure; descriptions
    // written before it stay in the store.
    for (auto it = descriptions.cbegin(); it != descriptions.cend(); ++it) {
        store.goTo(it.key());
        if (!store.writeText(4, it.value()))
            return false;
    }
    return true;
}

QString LibraryFixture::descriptionOf(int record) {
    return QStringLiteral("图片描述%1号").arg(record);
}

bool LibraryFixture::writePicture(const QString& path, int width, int height, const char* format, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    // Width and seed choose the colour: width 8 gives red 160, and seed 12 gives green 244, still
    // within 255.
    image.fill(QColor(20 * (width % 10), 100 + 12 * seed, 200));
    QByteArray bytes;
    // The names are compared with regard to case; one that is not listed here goes to Qt's own
    // writer.
    if (qstrcmp(format, "WEBP") == 0)
        bytes = losslessWebp(image);
    else if (qstrcmp(format, "HEIC") == 0)
        bytes = heifPicture(image, HeifCoding::Hevc);
    else if (qstrcmp(format, "AVIF") == 0)
        bytes = heifPicture(image, HeifCoding::Av1);
    else if (qstrcmp(format, "TIFF") == 0)
        bytes = tiffPicture(image);
    else if (qstrcmp(format, "JXL") == 0)
        bytes = jxlPicture(image);
    else
        return image.save(path, format);
    QFile file(path);
    // Empty bytes mean that the encoder failed; they are tested first, so that no file is created
    // then.
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
