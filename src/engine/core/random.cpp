/*
 * Random numbers that repeat exactly for a given seed, drawn from two separate global generators,
 * so that draws from one do not shift the sequence of the other. Both start from a system seed
 * until SeedRandom sets them. The drawing methods all derive from NextBits, so each draw advances
 * the state by one step.
 */
#include "engine/core/random.hpp"

#include <bit>
#include <random>

#include "engine/core/global.hpp"

namespace Engine {
namespace {

struct Generators {
    Random Rules;
    Random Looks;
};

std::uint64_t SystemSeed() {
    std::random_device device;
    // Each call to the device yields 32 bits, so two make up the 64-bit seed.
    return std::uint64_t{device()} << 32 | device();
}

std::uint64_t SplitMix(std::uint64_t& counter) {
    // Advances the caller's counter, so repeated calls give new words.
    std::uint64_t bits = counter += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

}  // namespace

Random::Random() : Random(SystemSeed()) {}

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    // The generator would stay at zero forever from an all-zero state. SplitMix maps different
    // counters to different words, so at most one of the four can be zero, even for seed 0.
    for (std::uint64_t& word : state) word = SplitMix(seed);
}

// The xoshiro256** step. The standard library's distributions differ between platforms, so none is used.
std::uint64_t Random::NextBits() {
    const std::uint64_t result = std::rotl(state[1] * 5, 7) * 9;
    // Taken before state[1] changes below; the order of these steps defines the sequence.
    const std::uint64_t shifted = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= shifted;
    state[3] = std::rotl(state[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    // Computed in 64 bits, since the distance between two ints can exceed an int.
    const std::int64_t width = std::int64_t{max} - min;
    const auto offset = static_cast<std::int64_t>(Index(std::abs(width)));
    // max is excluded on either side: Range(3, 7) gives 3 to 6, and Range(7, 3) gives 7 down to 4.
    // Equal bounds give min.
    return static_cast<int>(width < 0 ? min - offset : min + offset);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

float Random::Value() {
    // Keeps the top 24 bits, as many as a float holds exactly, so the result stays below 1 and
    // cannot round up to it.
    return static_cast<float>(NextBits() >> 40) * 0x1p-24F;
}

double Random::NextDouble() {
    // The same with the 53 bits of a double.
    return static_cast<double>(NextBits() >> 11) * 0x1p-53;
}

std::size_t Random::Index(std::size_t count) {
    // A count of 0 gives 0 without drawing, which is no valid position in an empty container, so
    // callers must check for that.
    return count == 0 ? 0 : NextBits() % count;
}

Random& RulesRandom() {
    return Global<Generators>().Rules;
}

Random& LooksRandom() {
    return Global<Generators>().Looks;
}

void SeedRandom(std::uint64_t seed) {
    RulesRandom().Seed(seed);
    // The inverted seed always differs from the seed, so the two generators do not run in
    // parallel.
    LooksRandom().Seed(~seed);
}

}  // namespace Engine
