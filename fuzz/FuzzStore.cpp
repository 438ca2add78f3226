// Any bytes as a library's store file, as damage or another program may leave it: opened read
// through whole and opened as if it were the file as the program left it, then read as a start
// and the picker read it. A store that opens as left must read whole or say it is broken.
#include "library/files/FileOps.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QTemporaryDir folder;
    static const QString password = storePassword();
    const QString path = folder.filePath(QStringLiteral("data.edb"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    const std::optional<FileOps::FileStamp> stamp = FileOps::stampOf(path);
    for (const QString& checkedStamp : {QString(), stamp ? stamp->text() : QString()}) {
        PictureStore store;
        if (!store.open(path, password, nullptr, checkedStamp))
            continue;
        const int count = store.recordCount();
        for (int field = 1; field <= 4; ++field) {
            const QStringList column = store.readTextColumn(field);
            // A column is the store's records, each one, or a fault of the store.
            if (column.size() != count && !store.takeFault())
                std::abort();
        }
        if (store.readLogicalColumn(5).size() != count && !store.takeFault())
            std::abort();
        store.keptForFiles(PictureStore::FileValues::Thumbnails);
        store.keptForFiles(PictureStore::FileValues::Fingerprints);
        store.pickedFiles();
        store.keptRemoved();
        store.takeFault();
        store.closeSound();
    }
    return 0;
}
