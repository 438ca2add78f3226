#include "library/pictures/ModuleLoading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstring>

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

} // namespace

void* entryOf(const QString& file, const char* entrySymbol, QString* why) {
    QStringList problems;
    for (const QString& folder : moduleFolders()) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            problems.append(QString::fromLocal8Bit(::dlerror()));
            continue;
        }
        const auto* build =
            static_cast<const char*>(::dlsym(handle, QT_STRINGIFY(PICTURE_MODULE_BUILD_SYMBOL)));
        void* entry = ::dlsym(handle, entrySymbol);
        if (!build || std::strcmp(build, PICTURE_MODULE_BUILD) != 0)
            problems.append(QStringLiteral("%1 is of another build of the program").arg(path));
        else if (!entry)
            problems.append(
                QStringLiteral("%1 does not define %2").arg(path, QLatin1StringView(entrySymbol)));
        else
            return entry;
        ::dlclose(handle);
    }
    if (problems.isEmpty())
        problems.append(
            QStringLiteral("it is in none of %1").arg(moduleFolders().join(QStringLiteral(", "))));
    *why = QStringLiteral("%1 cannot be loaded: %2").arg(file, problems.join(QStringLiteral("; ")));
    return nullptr;
}

} // namespace ModuleLoading
