/*
 * Converts rotations to and from Euler angles in degrees, and colours to and from HTML text.
 * ToEuler reads the angles out of the matrix that FromEuler's order of turns produces, so the two
 * must change together.
 */
#include "engine/core/math.hpp"

#include <charconv>
#include <utility>

#include <fmt/format.h>

namespace Engine {

Quat FromEuler(Vec3 degrees) {
    const Vec3 angles = glm::radians(degrees);
    // The rightmost factor of a quaternion product acts first, hence z, x, y.
    return glm::angleAxis(angles.y, Vec3(0, 1, 0)) * glm::angleAxis(angles.x, Vec3(1, 0, 0)) *
           glm::angleAxis(angles.z, Vec3(0, 0, 1));
}

Vec3 ToEuler(Quat rotation) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    // glm indexes by column, then row, and m[2][1] is minus the sine of x. Rounding can push it
    // just past 1, where asin would give NaN, hence the clamp.
    Vec3 angles(std::asin(std::clamp(-m[2][1], -1.0f, 1.0f)), 0, 0);
    if (std::abs(m[2][1]) < 0.99999f) {
        angles.y = std::atan2(m[2][0], m[2][2]);
        angles.z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or 270 degrees, y and z turn about the same line and cannot be told apart,
        // so z stays 0 and y takes the whole turn.
        angles.y = std::atan2(-m[0][2], m[0][0]);
    }
    // Negative angles move up by a full turn: -90 becomes 270.
    return glm::mod(glm::degrees(angles) + 360.0f, 360.0f);
}

std::optional<Color> Color::FromHtml(std::string_view text) {
    static constexpr std::pair<std::string_view, std::string_view> Named[] = {
        {"white", "#fff"},  {"black", "#000"},     {"red", "#f00"},       {"green", "#008000"}, {"blue", "#00f"},
        {"yellow", "#ff0"}, {"orange", "#ffa500"}, {"purple", "#800080"}, {"grey", "#808080"},  {"clear", "#0000"}};
    for (const auto& [name, value] : Named) {
        // A name is swapped for its hex form and then parsed like any other input. Names match
        // only in lower case.
        if (text == name) text = value;
    }
    if (!text.starts_with('#')) return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

    const std::size_t digits = text.size() > 4 ? 2 : 1;
    // Alpha stays 1 when the text has only three channels.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * digits < text.size(); ++i) {
        const char* first = text.data() + i * digits;
        unsigned value = 0;
        // Each digit of the channel must be consumed, so "1g" fails although its first digit is
        // valid.
        if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) return std::nullopt;
        // One digit is divided by 15 and two by 255, so "f" and "ff" both give 1.
        channels[i] = static_cast<float>(value) / (digits == 2 ? 255.0f : 15.0f);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHtml() const {
    // Clamping first keeps each channel to two digits. A channel of 0.5 gives 127.5, which rounds
    // to 128 and prints as 80.
    const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(R), byte(G), byte(B), byte(A));
}

}  // namespace Engine
