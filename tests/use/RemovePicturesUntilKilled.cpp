// Usage: remove-pictures-until-killed LIBRARY. Deletes record 1 of the library as the window
// does (its picture to the trash, the later records moving down), again and again, printing the
// records left, until none is left or the process is killed.
#include "library/PictureLibrary.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString library = QString::fromLocal8Bit(argv[1]);
    PictureStore store;
    if (!store.open(library + "/data.edb", storePassword()))
        return 1;
    PictureLibrary pictures(store);
    pictures.load(library + "/data/", 0);
    while (pictures.RecordCount() > 0) {
        QString error;
        if (!pictures.removePicture(1, &error))
            return 1;
        std::printf("%d\n", pictures.RecordCount());
        std::fflush(stdout);
    }
    return 0;
}
