/*
 * Reads the environment on each call; an empty setting still counts as set.
 */
#include "StorePassword.h"

#include <QtGlobal>

QString storePassword() {
    return qEnvironmentVariable("PICTURE_STORE_PASSWORD", QStringLiteral("Pio3Zf8Qgr1Gt2Dno"));
}
