// xoshiro128** generator: small, fast and the same sequence on every platform for a given seed.
#include "engine/runtime/Random.h"

namespace engine {
namespace {

std::uint32_t g_state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};

// k must be 1 to 31, because shifting a 32-bit value by 32 is undefined.
std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Advances x through the reference, so successive calls in seed give different words.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void Random::seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = splitmix(x), b = splitmix(x);
    g_state[0] = static_cast<std::uint32_t>(a);
    g_state[1] = static_cast<std::uint32_t>(a >> 32);
    g_state[2] = static_cast<std::uint32_t>(b);
    g_state[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero through every step of next, so one bit is forced on.
    if ((g_state[0] | g_state[1] | g_state[2] | g_state[3]) == 0) g_state[0] = 1;
}

std::uint32_t Random::next() {
    // The result comes from the state before this call's step.
    const std::uint32_t result = rotl(g_state[1] * 5, 7) * 9;
    const std::uint32_t t = g_state[1] << 9;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = rotl(g_state[3], 11);
    return result;
}

// splitmix changes only the local copies, so taking a digest does not advance the generator.
std::uint64_t Random::stateDigest() {
    std::uint64_t a = (static_cast<std::uint64_t>(g_state[1]) << 32) | g_state[0];
    std::uint64_t b = (static_cast<std::uint64_t>(g_state[3]) << 32) | g_state[2];
    return splitmix(a) ^ (splitmix(b) * 31u);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(next() >> 8) / 16777215.0f;
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

int Random::range(int min, int max) {
    // Returns without drawing a number, so the sequence does not move.
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int. The scaling then keeps the high
    // half of the product: for range(0, 10), a draw of 0x80000000 gives 5 and the largest draw
    // gives 9.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min +
                            static_cast<std::int64_t>((static_cast<std::uint64_t>(next()) * span) >> 32));
}

} // namespace engine
