#pragma once

#include <array>
#include <cstdint>

// The rounds of PBKDF2-HMAC-SHA1 after the first, two blocks side by side on the processor's SHA
// instructions: a round is two SHA-1 blocks, each waiting on the one before, so one block's chain
// leaves the instructions idle half the time and a second chain fills them. Both blocks of the
// store's key then take one core about as long as one of them would.
namespace HmacSha1Rounds {

// The five words of a SHA-1 state (h0 first), or a digest read as big-endian words.
using Words = std::array<std::uint32_t, 5>;

// Whether this processor has the SHA instructions (and the SSE 4.1 the rounds use besides).
bool available();

// For two blocks whose first round gave `first[b]`, with HMAC's kept `inner` and `outer` states
// after the padded key: the XOR of rounds 1 to `iterations` of each. Only where available().
std::array<Words, 2> sumsOfRounds(const Words& inner, const Words& outer, const std::array<Words, 2>& first,
                                  int iterations);

} // namespace HmacSha1Rounds
