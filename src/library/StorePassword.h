#pragma once

#include <QString>

// The access password of the record store: the environment setting PICTURE_STORE_PASSWORD, or the
// library's default. Never print, log or show it.
QString storePassword();
