#include "library/store/StorePassword.h"

#include "library/store/PictureStore.h"

#include <QtGlobal>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {
const char kSetting[] = "PICTURE_STORE_PASSWORD";
// The descriptor of the pipe a start hands the setting to its restarted self through.
const char kHandedOver[] = "PICTURE_STORE_PASSWORD_PIPE";

// The setting once it was taken out of the environment. The one copy kept for the life of the
// process is kept out of swap where the system allows, and wiped at the end.
struct TakenSetting {
    bool taken = false;
    std::optional<QByteArray> value; // none when it was not set

    void keep(QByteArray bytes) {
        value = std::move(bytes);
        if (!value->isEmpty())
            ::mlock(value->constData(), size_t(value->size()));
    }
    ~TakenSetting() {
        if (value)
            wipePassword(*value);
    }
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

namespace {

// The setting from the pipe its first start wrote it into; none when `descriptor` names no pipe.
std::optional<QByteArray> readHandedOver(const char* descriptor) {
    char* end = nullptr;
    const long fd = std::strtol(descriptor, &end, 10);
    struct stat status {};
    if (*descriptor == '\0' || *end != '\0' || fd < 0 || fd > INT_MAX || ::fstat(int(fd), &status) != 0 ||
        !S_ISFIFO(status.st_mode))
        return std::nullopt;
    QByteArray value;
    char buffer[256];
    for (;;) {
        const ssize_t got = ::read(int(fd), buffer, sizeof buffer);
        if (got > 0) {
            value.append(buffer, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    explicit_bzero(buffer, sizeof buffer);
    ::close(int(fd));
    return value;
}

// The environment a process was started with stays in its memory, where /proc/PID/environ shows
// it, for as long as it runs; wiped, the setting's name and the length of its value still show.
// So the program starts itself again, at once, with the setting out of its environment and its
// value in a pipe. Returns only when that cannot be done; the value is then kept as it was taken.
void restartWithout(char* argv[], const QByteArray& value) {
    int ends[2];
    if (::pipe(ends) != 0)
        return;
    const int readEnd = ends[0], writeEnd = ends[1];
    ::fcntl(writeEnd, F_SETFD, FD_CLOEXEC);
    // The pipe holds far more than any password; a value it does not take at once stays here.
    const bool written = ::write(writeEnd, value.constData(), size_t(value.size())) == value.size();
    ::close(writeEnd);
    if (written && ::setenv(kHandedOver, QByteArray::number(readEnd).constData(), 1) == 0)
        ::execv("/proc/self/exe", argv);
    ::unsetenv(kHandedOver);
    ::close(readEnd);
}

} // namespace

void takeStorePasswordFromEnvironment(char* argv[]) {
    TakenSetting& setting = taken();
    setting.taken = true;
    if (const char* descriptor = std::getenv(kHandedOver)) {
        std::optional<QByteArray> handedOver = readHandedOver(descriptor);
        ::unsetenv(kHandedOver);
        if (handedOver) {
            setting.keep(std::move(*handedOver));
            return;
        }
    }
    char* value = std::getenv(kSetting);
    if (!value)
        return;
    setting.keep(QByteArray(value));
    explicit_bzero(value, std::strlen(value));
    ::unsetenv(kSetting);
    restartWithout(argv, *setting.value);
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

bool openWithStorePassword(PictureStore& store, const QString& file, QString* reason,
                           const QString& checkedStamp) {
    *reason = storePasswordProblem();
    if (!reason->isEmpty())
        return false;
    QString password = storePassword();
    const bool opened = store.open(file, password, reason, checkedStamp);
    wipePassword(password);
    return opened;
}
