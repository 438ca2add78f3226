#include "library/store/StoreKey.h"

#include "library/files/FileOps.h"
#include "library/store/CipherLibraries.h"
#ifdef PICTURE_MANAGER_SHA_ROUNDS
#include "library/store/HmacSha1Rounds.h"
#endif
#include "library/store/StorePassword.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int kDigestSize = SHA_DIGEST_LENGTH;
constexpr int kBlockSize = SHA_CBLOCK;
// SQLCipher 3 keys AES-256 with a key of this size, from a salt of this size at the file's start.
constexpr int kKeySize = 32;
constexpr qint64 kSaltSize = 16;

using Digest = std::array<unsigned char, kDigestSize>;

// The states of HMAC's inner and outer hash after their padded key, kept for every round.
struct HmacStates {
    SHA_CTX inner{};
    SHA_CTX outer{};

    explicit HmacStates(QByteArrayView password) {
        std::array<unsigned char, kBlockSize> key{};
        if (password.size() > kBlockSize)
            cipherLibraries().SHA1(reinterpret_cast<const unsigned char*>(password.data()),
                                   size_t(password.size()), key.data());
        else
            std::memcpy(key.data(), password.data(), size_t(password.size()));
        std::array<unsigned char, kBlockSize> padded{};
        for (int i = 0; i < kBlockSize; ++i)
            padded[i] = key[i] ^ 0x36;
        cipherLibraries().SHA1_Init(&inner);
        cipherLibraries().SHA1_Update(&inner, padded.data(), padded.size());
        for (int i = 0; i < kBlockSize; ++i)
            padded[i] = key[i] ^ 0x5c;
        cipherLibraries().SHA1_Init(&outer);
        cipherLibraries().SHA1_Update(&outer, padded.data(), padded.size());
        explicit_bzero(key.data(), key.size());
        explicit_bzero(padded.data(), padded.size());
    }
    ~HmacStates() {
        explicit_bzero(&inner, sizeof inner);
        explicit_bzero(&outer, sizeof outer);
    }
    HmacStates(const HmacStates&) = delete;
    HmacStates& operator=(const HmacStates&) = delete;
};

// The digest a state holds, in SHA-1's byte order.
void putDigest(const SHA_CTX& state, unsigned char* out) {
    const SHA_LONG words[] = {state.h0, state.h1, state.h2, state.h3, state.h4};
    for (int i = 0; i < 5; ++i) {
        out[4 * i] = (unsigned char)(words[i] >> 24);
        out[4 * i + 1] = (unsigned char)(words[i] >> 16);
        out[4 * i + 2] = (unsigned char)(words[i] >> 8);
        out[4 * i + 3] = (unsigned char)words[i];
    }
}

// U1 of block `index` (from 1) of the derived key: HMAC(P, S || index).
Digest firstRound(const HmacStates& hmac, QByteArrayView salt, quint32 index) {
    const unsigned char indexBytes[] = {(unsigned char)(index >> 24), (unsigned char)(index >> 16),
                                        (unsigned char)(index >> 8), (unsigned char)index};
    SHA_CTX state = hmac.inner;
    cipherLibraries().SHA1_Update(&state, salt.data(), size_t(salt.size()));
    cipherLibraries().SHA1_Update(&state, indexBytes, sizeof indexBytes);
    Digest u{};
    cipherLibraries().SHA1_Final(u.data(), &state);
    state = hmac.outer;
    cipherLibraries().SHA1_Update(&state, u.data(), u.size());
    cipherLibraries().SHA1_Final(u.data(), &state);
    explicit_bzero(&state, sizeof state);
    return u;
}

// Block `index` (from 1) of the derived key: U1, then Uj = HMAC(P, Uj-1), XORed. Each later round
// is two single blocks hashed from kept states (SHA1_Transform): the digest interface's setting up
// and padding of every message would be most of its cost.
Digest derivedBlock(const HmacStates& hmac, QByteArrayView salt, quint32 index, int iterations) {
    Digest u = firstRound(hmac, salt, index);
    Digest sum = u;
    // Every later message is one digest after a block of key: one block, padded once here, its
    // first bytes overwritten by each round's digest.
    std::array<unsigned char, kBlockSize> block{};
    std::memcpy(block.data(), u.data(), u.size());
    block[kDigestSize] = 0x80;
    constexpr unsigned bits = (kBlockSize + kDigestSize) * 8;
    block[kBlockSize - 2] = (unsigned char)(bits >> 8);
    block[kBlockSize - 1] = (unsigned char)bits;
    SHA_CTX state;
    const auto transform = cipherLibraries().SHA1_Transform;
    for (int round = 1; round < iterations; ++round) {
        state = hmac.inner;
        transform(&state, block.data());
        putDigest(state, block.data());
        state = hmac.outer;
        transform(&state, block.data());
        putDigest(state, block.data());
        for (int i = 0; i < kDigestSize; ++i)
            sum[i] ^= block[i];
    }
    explicit_bzero(&state, sizeof state);
    explicit_bzero(block.data(), block.size());
    explicit_bzero(u.data(), u.size());
    return sum;
}

// Every block on a thread of its own but the first, which is derived on the calling thread.
void deriveOnThreads(const HmacStates& hmac, QByteArrayView salt, int iterations, std::vector<Digest>& derived) {
    std::vector<std::jthread> others;
    for (size_t b = 1; b < derived.size(); ++b) {
        const auto derive = [&, b] { derived[b] = derivedBlock(hmac, salt, quint32(b + 1), iterations); };
        // Where no thread can be had (the process is at its limit), the block is derived here.
        try {
            others.emplace_back(derive);
        } catch (const std::system_error&) {
            derive();
        }
    }
    derived[0] = derivedBlock(hmac, salt, 1, iterations);
}

#ifdef PICTURE_MANAGER_SHA_ROUNDS
HmacSha1Rounds::Words wordsOf(const SHA_CTX& state) {
    return {state.h0, state.h1, state.h2, state.h3, state.h4};
}

HmacSha1Rounds::Words wordsOf(const Digest& digest) {
    HmacSha1Rounds::Words words{};
    for (int i = 0; i < 5; ++i)
        words[i] = quint32(digest[4 * i]) << 24 | quint32(digest[4 * i + 1]) << 16 |
                   quint32(digest[4 * i + 2]) << 8 | quint32(digest[4 * i + 3]);
    return words;
}

// The blocks two by two on the calling thread, on the processor's SHA instructions (a last odd
// block beside a copy of itself).
void deriveInPairs(const HmacStates& hmac, QByteArrayView salt, int iterations, std::vector<Digest>& derived) {
    const HmacSha1Rounds::Words inner = wordsOf(hmac.inner), outer = wordsOf(hmac.outer);
    const size_t blocks = derived.size();
    for (size_t b = 0; b < blocks; b += 2) {
        const size_t second = std::min(b + 1, blocks - 1);
        Digest u[2] = {firstRound(hmac, salt, quint32(b + 1)), firstRound(hmac, salt, quint32(second + 1))};
        std::array<HmacSha1Rounds::Words, 2> first{wordsOf(u[0]), wordsOf(u[1])};
        explicit_bzero(u, sizeof u);
        std::array<HmacSha1Rounds::Words, 2> sums = HmacSha1Rounds::sumsOfRounds(inner, outer, first, iterations);
        for (size_t k = 0; k < 2 && b + k < blocks; ++k)
            for (int i = 0; i < 5; ++i)
                for (int byte = 0; byte < 4; ++byte)
                    derived[b + k][4 * i + byte] = (unsigned char)(sums[k][i] >> (24 - 8 * byte));
        explicit_bzero(first.data(), sizeof first);
        explicit_bzero(sums.data(), sizeof sums);
    }
}
#endif

// A single text the library answers to a pragma; empty when it does not.
QByteArray pragmaValue(sqlite3* db, const char* pragma) {
    sqlite3_stmt* statement = nullptr;
    QByteArray value;
    if (cipherLibraries().sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) == SQLITE_OK &&
        cipherLibraries().sqlite3_step(statement) == SQLITE_ROW)
        value =
            QByteArray(reinterpret_cast<const char*>(cipherLibraries().sqlite3_column_text(statement, 0)));
    cipherLibraries().sqlite3_finalize(statement);
    return value;
}

} // namespace

QByteArray StoreKey::pbkdf2HmacSha1(QByteArrayView password, QByteArrayView salt, int iterations, int length,
                                    Rounds rounds) {
    if (length < 1 || iterations < 1)
        return {};
    const HmacStates hmac(password);
    std::vector<Digest> derived(static_cast<size_t>((length + kDigestSize - 1) / kDigestSize));
#ifdef PICTURE_MANAGER_SHA_ROUNDS
    if (rounds == Rounds::Fastest && HmacSha1Rounds::available())
        deriveInPairs(hmac, salt, iterations, derived);
    else
        deriveOnThreads(hmac, salt, iterations, derived);
#else
    Q_UNUSED(rounds);
    deriveOnThreads(hmac, salt, iterations, derived);
#endif
    QByteArray key(length, Qt::Uninitialized);
    for (size_t b = 0; b < derived.size(); ++b) {
        std::memcpy(key.data() + b * kDigestSize, derived[b].data(),
                    size_t(std::min(kDigestSize, length - int(b) * kDigestSize)));
        explicit_bzero(derived[b].data(), kDigestSize);
    }
    return key;
}

std::optional<QByteArray> StoreKey::rawKey(sqlite3* db, const QString& file, QByteArrayView password) {
    // SQLCipher 3 derives with PBKDF2-HMAC-SHA1 and a key of 32 bytes; only the number of rounds is
    // a setting. Later versions derive otherwise and are left to do it themselves.
    if (!pragmaValue(db, "PRAGMA cipher_version").startsWith("3."))
        return std::nullopt;
    const int iterations = pragmaValue(db, "PRAGMA cipher_default_kdf_iter").toInt();
    if (iterations < 1)
        return std::nullopt;
    const QByteArray salt = FileOps::readFileStart(file, kSaltSize);
    if (salt.size() != kSaltSize)
        return std::nullopt;
    QByteArray key = pbkdf2HmacSha1(password, salt, iterations, kKeySize);
    // Written in place, so that no copy of the key is left behind unwiped.
    static const char digits[] = "0123456789abcdef";
    QByteArray raw(3 + 2 * key.size(), Qt::Uninitialized);
    raw[0] = 'x';
    raw[1] = raw[raw.size() - 1] = '\'';
    for (qsizetype i = 0; i < key.size(); ++i) {
        raw[2 + 2 * i] = digits[(unsigned char)key[i] >> 4];
        raw[3 + 2 * i] = digits[(unsigned char)key[i] & 0xf];
    }
    wipePassword(key);
    return raw;
}

bool StoreKey::applyKey(sqlite3* db, const QString& file, QByteArrayView password) {
    std::optional<QByteArray> raw = rawKey(db, file, password);
    const bool keyed =
        raw ? cipherLibraries().sqlite3_key_v2(db, "main", raw->constData(), int(raw->size())) == SQLITE_OK
            : cipherLibraries().sqlite3_key_v2(db, "main", password.data(), int(password.size())) ==
                  SQLITE_OK;
    if (raw)
        wipePassword(*raw);
    return keyed;
}
