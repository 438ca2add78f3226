#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

struct sqlite3;

// The store's key derived from its password here, as SQLCipher would derive it but with its blocks
// side by side and without its per-step overhead: the derivation is the costliest step of every
// start, and runs beside the building of the window.
namespace StoreKey {

// How the rounds are hashed: on the processor's SHA instructions, two blocks at once on the
// calling thread, where it has them, or else each block on a thread of its own; or the latter
// always (the two are checked against each other).
enum class Rounds { Fastest, Portable };

// PBKDF2 with HMAC-SHA1 (RFC 8018): `length` bytes from `iterations` rounds.
QByteArray pbkdf2HmacSha1(QByteArrayView password, QByteArrayView salt, int iterations, int length,
                          Rounds rounds = Rounds::Fastest);

// The raw key ("x'…'", for sqlite3_key) of the store `file` that `db` opened and has not keyed yet,
// derived from `password` and the salt the file begins with. None when this SQLCipher derives its
// keys otherwise than the one this is written for, or the file holds no salt yet (a new store): the
// password is then given to SQLCipher itself. The caller wipes the key once it is given.
std::optional<QByteArray> rawKey(sqlite3* db, const QString& file, QByteArrayView password);

// Keys `db`, which opened the store `file`, with the raw key where there is one, or else with
// `password`; false when SQLCipher takes neither. Every copy of the key is wiped.
bool applyKey(sqlite3* db, const QString& file, QByteArrayView password);

} // namespace StoreKey
