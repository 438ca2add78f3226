#pragma once

// SQLCipher, and the SHA-1 of the OpenSSL it is built on, as the store uses them: loaded when a
// store is first opened, on whatever thread that is, and not with the program. A start opens its
// store on a thread of its own while the window is built, so the window does not wait for the
// loading and linking of the two libraries (OpenSSL's is large).
//
// The functions are called through `cipherLibraries()`, with their own names:
//     cipherLibraries().sqlite3_step(statement)
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>
// SHA1_Transform is the one way OpenSSL offers to hash a single block from a kept state.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <QString>

#define PICTURE_SQLCIPHER_FUNCTIONS(X)                                                                       \
    X(sqlite3_bind_blob)                                                                                     \
    X(sqlite3_bind_int)                                                                                      \
    X(sqlite3_bind_text)                                                                                     \
    X(sqlite3_busy_timeout)                                                                                  \
    X(sqlite3_close)                                                                                         \
    X(sqlite3_column_blob)                                                                                   \
    X(sqlite3_column_bytes)                                                                                  \
    X(sqlite3_column_int)                                                                                    \
    X(sqlite3_column_int64)                                                                                  \
    X(sqlite3_column_text)                                                                                   \
    X(sqlite3_column_type)                                                                                   \
    X(sqlite3_db_filename)                                                                                   \
    X(sqlite3_db_readonly)                                                                                   \
    X(sqlite3_errmsg)                                                                                        \
    X(sqlite3_exec)                                                                                          \
    X(sqlite3_extended_errcode)                                                                              \
    X(sqlite3_finalize)                                                                                      \
    X(sqlite3_free)                                                                                          \
    X(sqlite3_key)                                                                                           \
    X(sqlite3_key_v2)                                                                                        \
    X(sqlite3_open_v2)                                                                                       \
    X(sqlite3_prepare_v2)                                                                                    \
    X(sqlite3_reset)                                                                                         \
    X(sqlite3_step)                                                                                          \
    X(sqlite3_system_errno)

#define PICTURE_CRYPTO_FUNCTIONS(X)                                                                          \
    X(SHA1)                                                                                                  \
    X(SHA1_Init)                                                                                             \
    X(SHA1_Update)                                                                                           \
    X(SHA1_Final)                                                                                            \
    X(SHA1_Transform)

struct CipherLibraries {
#define PICTURE_CIPHER_FUNCTION(name) decltype(&::name) name = nullptr;
    PICTURE_SQLCIPHER_FUNCTIONS(PICTURE_CIPHER_FUNCTION)
    PICTURE_CRYPTO_FUNCTIONS(PICTURE_CIPHER_FUNCTION)
#undef PICTURE_CIPHER_FUNCTION

    // Loads both libraries the first time (later calls answer at once); false, with why, when
    // they cannot be loaded, and every later call says the same.
    static bool load(QString* why);
};

// The functions, once `CipherLibraries::load` has succeeded; loads them first when it has not
// been called, and ends the program, saying why, when they cannot be loaded.
const CipherLibraries& cipherLibraries();
