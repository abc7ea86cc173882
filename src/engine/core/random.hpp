#pragma once

#include <array>
#include <cstdint>
#include <ranges>
#include <stdexcept>

namespace Engine {

/// A generator whose sequence depends on its seed alone, whatever the platform. Not for secrets.
class Random {
public:
    /// Seeded from the system.
    Random();
    explicit Random(std::uint64_t seed);

    void Seed(std::uint64_t seed);
    std::uint64_t NextBits();

    /// From `min` up to but not including `max`; `min` when they are equal. Swapped ends still leave out `max`.
    int Range(int min, int max);
    /// From `min` to `max`.
    float Range(float min, float max);
    /// From 0 up to but not including 1.
    float Value();
    double NextDouble();
    /// From 0 up to but not including `count`.
    std::size_t Index(std::size_t count);

    template <std::ranges::random_access_range Items>
    void Shuffle(Items&& items) {
        const std::size_t count = std::ranges::size(items);
        const auto first = std::ranges::begin(items);
        for (std::size_t i = 0; i < count; ++i) std::ranges::iter_swap(first + i, first + i + Index(count - i));
    }

    /// Throws std::out_of_range when there is nothing to pick.
    template <std::ranges::sized_range Items>
    std::ranges::range_value_t<Items> Pick(const Items& items) {
        if (std::ranges::empty(items)) throw std::out_of_range("Nothing to pick from");
        return *std::ranges::next(std::ranges::begin(items), Index(std::ranges::size(items)));
    }

private:
    std::array<std::uint64_t, 4> state{};
};

/// For whatever can reach the save or decide a battle.
Random& RulesRandom();
/// For animation and sound, so that they never disturb the rules' sequence.
Random& LooksRandom();
/// Seeds both.
void SeedRandom(std::uint64_t seed);

}  // namespace Engine
