#include "library/store/StorePassword.h"

#include "library/store/PictureStore.h"

#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {
const char kSetting[] = "PICTURE_STORE_PASSWORD";

// The setting once it was taken out of the environment.
struct TakenSetting {
    bool taken = false;
    std::optional<QByteArray> value; // none when it was not set
};

TakenSetting& taken() {
    static TakenSetting setting;
    return setting;
}

// The setting's bytes in a copy of their own, for the caller to wipe; none when it is not set.
std::optional<QByteArray> settingValue() {
    const TakenSetting& setting = taken();
    if (setting.taken)
        return setting.value ? std::optional(QByteArray(setting.value->constData(), setting.value->size()))
                             : std::nullopt;
    if (!qEnvironmentVariableIsSet(kSetting))
        return std::nullopt;
    return qgetenv(kSetting);
}

bool settingIsSetButEmpty() {
    const TakenSetting& setting = taken();
    if (setting.taken)
        return setting.value && setting.value->isEmpty();
    return qEnvironmentVariableIsSet(kSetting) && qEnvironmentVariableIsEmpty(kSetting);
}
} // namespace

void takeStorePasswordFromEnvironment() {
    TakenSetting& setting = taken();
    setting.taken = true;
    char* value = std::getenv(kSetting);
    if (!value)
        return;
    setting.value = QByteArray(value);
    explicit_bzero(value, std::strlen(value));
    ::unsetenv(kSetting);
}

QString storePassword() {
    std::optional<QByteArray> value = settingValue();
    if (!value)
        return QStringLiteral("Pin9Ta8Luo7Ke6Sha");
    QString password = QString::fromLocal8Bit(*value);
    wipePassword(*value);
    return password;
}

QString storePasswordProblem() {
    if (settingIsSetButEmpty())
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
