#include "library/pictures/ModuleLoading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

namespace ModuleLoading {

namespace {

QStringList moduleFolders() {
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    QStringList folders{QDir::cleanPath(QFileInfo(program).absolutePath() +
                                        QStringLiteral("/" PICTURE_CODECS_FROM_PROGRAMS))};
    if (program.startsWith(QStringLiteral(PICTURE_BUILD_DIR "/")))
        folders.append(QStringLiteral(PICTURE_CODEC_BUILD_DIR));
    folders.append(QStringLiteral(PICTURE_CODEC_INSTALLED_DIR));
    folders.removeDuplicates();
    return folders;
}

// Why the module's file is not taken; empty when it carries this build's mark. The mark is read
// from the file, not from the loaded module: loading one runs its initialisers, and a module of
// another build may not even load beside this program (one built with the sanitizers aborts it).
QString whyNotOfThisBuild(const QString& path) {
    QFile module(path);
    if (!module.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read: %2").arg(path, module.errorString());
    // The mark with its ending nul, so that no longer mark is taken for it.
    static constexpr char mark[] = PICTURE_MODULE_MARK;
    const qint64 size = module.size();
    const uchar* bytes = size > 0 ? module.map(0, size) : nullptr;
    if (size > 0 && !bytes)
        return QStringLiteral("%1 cannot be read: %2").arg(path, module.errorString());
    if (!bytes || QByteArrayView(bytes, size).indexOf(QByteArrayView(mark, sizeof mark)) < 0)
        return QStringLiteral("%1 is of another build of the program").arg(path);
    return {};
}

} // namespace

void* entryOf(const QString& file, const char* entrySymbol, QString* why) {
    QStringList problems;
    for (const QString& folder : moduleFolders()) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        if (const QString refusal = whyNotOfThisBuild(path); !refusal.isEmpty()) {
            problems.append(refusal);
            continue;
        }
        void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            problems.append(QString::fromLocal8Bit(::dlerror()));
            continue;
        }
        if (void* entry = ::dlsym(handle, entrySymbol))
            return entry;
        problems.append(QStringLiteral("%1 does not define %2").arg(path, QLatin1StringView(entrySymbol)));
        ::dlclose(handle);
    }
    if (problems.isEmpty())
        problems.append(
            QStringLiteral("it is in none of %1").arg(moduleFolders().join(QStringLiteral(", "))));
    *why = QStringLiteral("%1 cannot be loaded: %2").arg(file, problems.join(QStringLiteral("; ")));
    return nullptr;
}

} // namespace ModuleLoading
