#pragma once

#include <QByteArray>
#include <QString>

class PictureStore;

// Takes the setting PICTURE_STORE_PASSWORD out of the environment, first thing in main(): its
// value is kept in this process alone, so that no program started from here (a web browser, tar)
// inherits it. The program is started again with `argv` for that, the value handed over in a pipe,
// so that the environment block the process keeps (/proc/PID/environ) never held it. Until then
// the setting is read where it is.
void takeStorePasswordFromEnvironment(char* argv[]);

// The access password of the record store: the setting PICTURE_STORE_PASSWORD, or the library's
// default when it is not set. Never print, log or show it.
QString storePassword();

// Why the setting cannot be used (it is set but empty), in one line for the user; empty when it
// can. Checked before a store is opened or made.
QString storePasswordProblem();

// Opens the store `file` with the setting's password, checked first and wiped once the store is
// keyed; false with the reason for the user when it does not open. `checkedStamp` as for
// PictureStore::open.
bool openWithStorePassword(PictureStore& store, const QString& file, QString* reason,
                           const QString& checkedStamp = {});

// Overwrites a password's characters where they lie, in every copy that shares them, once the
// store is keyed, so that they do not linger in memory.
void wipePassword(QString& password);
void wipePassword(QByteArray& password);
