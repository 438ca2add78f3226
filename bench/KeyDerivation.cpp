// Times what opening a library's store costs before anything is read: the key derivation of the
// store's password as the program does it (fixed by the store format) and the first page it
// decrypts. Prints the median of several opens in seconds, for the start-up benchmark's target.
#include "library/store/StoreKey.h"
#include "library/store/StorePassword.h"

#include <QString>

// sqlcipher declares its keying functions only with this defined.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Seconds for one open, key and first read; negative when the store cannot be read.
double timeOneOpen(const char* file, const QByteArray& key) {
    QElapsedTimer clock;
    clock.start();
    sqlite3* db = nullptr;
    const bool read =
        sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        StoreKey::applyKey(db, QString::fromLocal8Bit(file), key) &&
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return read ? clock.nsecsElapsed() / 1e9 : -1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: key-derivation STORE_FILE\n");
        return 2;
    }
    QString password = storePassword();
    QByteArray key = password.toUtf8();
    wipePassword(password);
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
        const double seconds = timeOneOpen(argv[1], key);
        if (seconds < 0) {
            std::fprintf(stderr, "key-derivation: cannot read %s with the store password\n", argv[1]);
            return 1;
        }
        times.push_back(seconds);
    }
    wipePassword(key);
    std::sort(times.begin(), times.end());
    std::printf("%.6f\n", times[times.size() / 2]);
    return 0;
}
