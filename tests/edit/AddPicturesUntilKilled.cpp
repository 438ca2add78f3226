// Usage: add-pictures-until-killed LIBRARY SOURCE. Adds SOURCE to the library again and again,
// printing each record number, until the process is killed.
#include "library/filing/PictureFiling.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString library = QString::fromLocal8Bit(argv[1]);
    PictureStore store;
    if (!store.open(library + "/data.edb", storePassword()))
        return 1;
    for (;;) {
        QString error;
        const int n = PictureFiling::addPicture(store, library + "/data/", QString::fromLocal8Bit(argv[2]),
                                                "1", QStringLiteral("循环添加"), false, &error);
        if (n == 0)
            return 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
