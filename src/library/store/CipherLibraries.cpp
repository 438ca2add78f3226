#include "library/store/CipherLibraries.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <dlfcn.h>

namespace {

struct Loaded {
    CipherLibraries functions;
    QString problem;
};

// A symbol of `handle` into `function`; says which when the library lacks it.
template <typename Function>
void take(void* handle, const char* library, const char* name, Function& function, QString& problem) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (!function && problem.isEmpty())
        problem = QStringLiteral("%1 lacks %2").arg(QLatin1StringView(library), QLatin1StringView(name));
}

// The library kept loaded while the program runs; null, saying why, when it cannot be loaded.
void* open(const char* library, QString& problem) {
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle && problem.isEmpty())
        problem = QString::fromLocal8Bit(::dlerror());
    return handle;
}

const Loaded& loaded() {
    static Loaded libraries;
    static std::once_flag once;
    std::call_once(once, [] {
        CipherLibraries& f = libraries.functions;
        QString& problem = libraries.problem;
        // OpenSSL's is the one SQLCipher is linked with: loading it second finds it loaded.
        if (void* sqlcipher = open(PICTURE_SQLCIPHER_LIBRARY, problem)) {
#define PICTURE_TAKE(name) take(sqlcipher, PICTURE_SQLCIPHER_LIBRARY, #name, f.name, problem);
            PICTURE_SQLCIPHER_FUNCTIONS(PICTURE_TAKE)
#undef PICTURE_TAKE
        }
        if (void* crypto = open(PICTURE_CRYPTO_LIBRARY, problem)) {
#define PICTURE_TAKE(name) take(crypto, PICTURE_CRYPTO_LIBRARY, #name, f.name, problem);
            PICTURE_CRYPTO_FUNCTIONS(PICTURE_TAKE)
#undef PICTURE_TAKE
        }
    });
    return libraries;
}

} // namespace

bool CipherLibraries::load(QString* why) {
    const Loaded& libraries = loaded();
    if (why)
        *why = libraries.problem;
    return libraries.problem.isEmpty();
}

const CipherLibraries& cipherLibraries() {
    const Loaded& libraries = loaded();
    if (!libraries.problem.isEmpty()) {
        std::fprintf(stderr, "The store's library cannot be loaded: %s\n", qPrintable(libraries.problem));
        std::abort();
    }
    return libraries.functions;
}
