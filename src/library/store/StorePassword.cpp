#include "StorePassword.h"

#include "PictureStore.h"

#include <QtGlobal>

#include <cstring>

namespace {
const char kSetting[] = "PICTURE_STORE_PASSWORD";
}

QString storePassword() {
    return qEnvironmentVariable(kSetting, QStringLiteral("Pin9Ta8Luo7Ke6Sha"));
}

QString storePasswordProblem() {
    if (qEnvironmentVariableIsSet(kSetting) && qEnvironmentVariableIsEmpty(kSetting))
        return QStringLiteral(
            "密码设置 PICTURE_STORE_PASSWORD 是空的：请填入图片数据库的密码，或者删去这个设置以使用默认密码");
    return QString();
}

// Written through the const pointer on purpose: detaching first would wipe a fresh copy and leave
// the shared characters where they were. Text built into the program (the default) lies in
// read-only memory and is no secret of the user's: it is left alone.
void wipePassword(QString& password) {
    if (!password.isEmpty() && password.data_ptr().isMutable())
        explicit_bzero(const_cast<QChar*>(password.constData()), size_t(password.size()) * sizeof(QChar));
    password.clear();
}

void wipePassword(QByteArray& password) {
    if (!password.isEmpty() && password.data_ptr().isMutable())
        explicit_bzero(const_cast<char*>(password.constData()), size_t(password.size()));
    password.clear();
}

bool openWithStorePassword(PictureStore& store, const QString& file, QString* reason) {
    *reason = storePasswordProblem();
    if (!reason->isEmpty())
        return false;
    QString password = storePassword();
    const bool opened = store.open(file, password, reason);
    wipePassword(password);
    return opened;
}
