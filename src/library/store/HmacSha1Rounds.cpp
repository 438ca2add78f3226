#include "library/store/HmacSha1Rounds.h"

#include <cpuid.h>
#include <immintrin.h>

#include <utility>

namespace HmacSha1Rounds {

namespace {

// Every function that uses the instructions says so itself, as GCC and Clang both want it.
#define SHA_INSTRUCTIONS __attribute__((target("sha,sse4.1")))

// The SHA instructions keep a state's a, b, c and d in one register, a in its highest word, and
// e in the highest word of another; a block's 16 words lie four to a register, the first word of
// each four highest.
struct State {
    __m128i abcd;
    __m128i e;
};

SHA_INSTRUCTIONS State stateOf(const Words& words) {
    return {_mm_set_epi32(int(words[0]), int(words[1]), int(words[2]), int(words[3])),
            _mm_set_epi32(int(words[4]), 0, 0, 0)};
}

SHA_INSTRUCTIONS Words wordsOf(const State& state) {
    return {std::uint32_t(_mm_extract_epi32(state.abcd, 3)), std::uint32_t(_mm_extract_epi32(state.abcd, 2)),
            std::uint32_t(_mm_extract_epi32(state.abcd, 1)), std::uint32_t(_mm_extract_epi32(state.abcd, 0)),
            std::uint32_t(_mm_extract_epi32(state.e, 3))};
}

// The block hashed in every round after HMAC's padded key: the 20 bytes of the last digest, then
// SHA-1's padding for a message of 64 + 20 bytes. The digest's words are the state's words in the
// same order, so its registers are the block's first five words as they are; e's lower words
// stay zero in every state made here.
struct Block {
    __m128i w[4];
};

SHA_INSTRUCTIONS Block blockOf(const State& digest) {
    constexpr int kMessageBits = (64 + 20) * 8;
    return {{digest.abcd, _mm_or_si128(digest.e, _mm_set_epi32(0, int(0x80000000u), 0, 0)), _mm_setzero_si128(),
             _mm_set_epi32(0, 0, 0, kMessageBits)}};
}

// Rounds 4G to 4G + 3 of one block: the message words for them (from the 16 before), the e to add,
// and four rounds of function G / 5. `before` is the state's abcd before the last four rounds.
template <int G>
SHA_INSTRUCTIONS inline void fourRounds(__m128i& abcd, __m128i& before, Block& block) {
    __m128i* w = block.w;
    if constexpr (G >= 4)
        w[G % 4] = _mm_sha1msg2_epu32(
            _mm_xor_si128(_mm_sha1msg1_epu32(w[G % 4], w[(G + 1) % 4]), w[(G + 2) % 4]), w[(G + 3) % 4]);
    const __m128i e = _mm_sha1nexte_epu32(before, w[G % 4]);
    before = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e, G / 5);
}

template <int... G>
SHA_INSTRUCTIONS inline void laterRounds(std::integer_sequence<int, G...>, __m128i (&abcd)[2], __m128i (&before)[2],
                                         Block (&blocks)[2]) {
    // Both blocks' rounds one after the other, so that each fills the other's wait.
    ((fourRounds<G + 1>(abcd[0], before[0], blocks[0]), fourRounds<G + 1>(abcd[1], before[1], blocks[1])), ...);
}

// SHA-1's compression of one block into each of two states.
SHA_INSTRUCTIONS void compressTwo(State (&states)[2], Block (&blocks)[2]) {
    __m128i abcd[2], before[2];
    for (int b = 0; b < 2; ++b) {
        before[b] = states[b].abcd;
        abcd[b] = _mm_sha1rnds4_epu32(states[b].abcd, _mm_add_epi32(states[b].e, blocks[b].w[0]), 0);
    }
    laterRounds(std::make_integer_sequence<int, 19>(), abcd, before, blocks);
    for (int b = 0; b < 2; ++b) {
        states[b].e = _mm_sha1nexte_epu32(before[b], states[b].e);
        states[b].abcd = _mm_add_epi32(abcd[b], states[b].abcd);
    }
}

} // namespace

bool available() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    const bool sse41 = __get_cpuid(1, &a, &b, &c, &d) && (c & bit_SSE4_1);
    return sse41 && __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}

SHA_INSTRUCTIONS std::array<Words, 2> sumsOfRounds(const Words& inner, const Words& outer,
                                                   const std::array<Words, 2>& first, int iterations) {
    const State innerState = stateOf(inner), outerState = stateOf(outer);
    State digests[2] = {stateOf(first[0]), stateOf(first[1])};
    State sums[2] = {digests[0], digests[1]};
    for (int round = 1; round < iterations; ++round) {
        Block blocks[2] = {blockOf(digests[0]), blockOf(digests[1])};
        State hashed[2] = {innerState, innerState};
        compressTwo(hashed, blocks);
        Block outerBlocks[2] = {blockOf(hashed[0]), blockOf(hashed[1])};
        digests[0] = digests[1] = outerState;
        compressTwo(digests, outerBlocks);
        for (int b = 0; b < 2; ++b) {
            sums[b].abcd = _mm_xor_si128(sums[b].abcd, digests[b].abcd);
            sums[b].e = _mm_xor_si128(sums[b].e, digests[b].e);
        }
    }
    return {wordsOf(sums[0]), wordsOf(sums[1])};
}

} // namespace HmacSha1Rounds
