/*
 * Maps a tween's linear progress to eased progress and turns ease names into `Ease` values. Each
 * family supplies just its In curve; Out and InOut are mirrored from it. The order of `Families`
 * and of `Form` has to match the enum, because both parsing and evaluation convert between them by
 * arithmetic.
 */
#include "engine/animation/easing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

float Bounce(float t) {
    // Each parabola meets its neighbour at height 1: the second ends at 2 / 2.75 with 0.25 + 0.75.
    const auto arc = [t](float centre, float floor) { return 7.5625f * (t - centre) * (t - centre) + floor; };
    if (t < 1 / 2.75f) return arc(0, 0);
    if (t < 2 / 2.75f) return arc(1.5f / 2.75f, 0.75f);
    if (t < 2.5f / 2.75f) return arc(2.25f / 2.75f, 0.9375f);
    return arc(2.625f / 2.75f, 0.984375f);
}

struct Family {
    std::string_view Name;
    float (*In)(float);
};

constexpr Family Families[] = {
    {"sine", [](float t) { return 1 - std::cos(t * Pi / 2); }},
    {"quad", [](float t) { return t * t; }},
    {"cubic", [](float t) { return t * t * t; }},
    {"quart", [](float t) { return t * t * t * t; }},
    {"quint", [](float t) { return t * t * t * t * t; }},
    {"expo", [](float t) { return std::exp2(10 * (t - 1)); }},
    {"circ", [](float t) { return 1 - std::sqrt(1 - t * t); }},
    {"back", [](float t) { return t * t * (2.70158f * t - 1.70158f); }},
    {"elastic", [](float t) { return -std::exp2(10 * (t - 1)) * std::sin((t - 1.075f) * 2 * Pi / 0.3f); }},
    {"bounce", [](float t) { return 1 - Bounce(1 - t); }},
};

enum Form { In, Out, InOut, FormCount };

std::optional<Ease> FindEase(Form form, std::string_view family) {
    if (!family.empty() && !family.starts_with('-')) return std::nullopt;
    const auto* found = std::ranges::find(Families, family.empty() ? "quad" : family.substr(1), &Family::Name);
    if (found == std::end(Families)) return std::nullopt;
    // Skips `Linear`, then counts three forms to a family: "out-back" is 1 + 7 * 3 + 1 = 23,
    // `OutBack`.
    return static_cast<Ease>(1 + (found - Families) * FormCount + form);
}

}  // namespace

float Eased(Ease ease, float t) {
    // The ends are settled before any formula runs, since some miss them: the expo curve starts at
    // 2^-10, not 0. Testing 1 first also gives `Step` its jump.
    if (t >= 1) return 1;
    if (t <= 0 || ease == Ease::Step) return 0;
    if (ease == Ease::Linear) return t;

    const int index = static_cast<int>(ease) - 1;
    const auto in = Families[index / FormCount].In;
    switch (index % FormCount) {
        case In: return in(t);
        case Out: return 1 - in(1 - t);
        // Two half-size copies of In, the second turned round: for quad, 0.25 gives 0.125 and 0.75
        // gives 0.875.
        default: return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
}

std::optional<Ease> ParseEase(std::string_view name) {
    if (name == "linear") return Ease::Linear;
    if (name == "step") return Ease::Step;
    // Has to come before "in", which would take "in-out" for a family called "-out" and fail.
    if (name.starts_with("in-out")) return FindEase(InOut, name.substr(6));
    if (name.starts_with("out")) return FindEase(Out, name.substr(3));
    if (name.starts_with("in")) return FindEase(In, name.substr(2));
    return std::nullopt;
}

bool ParseAttribute(std::string_view text, Ease& value) {
    const auto parsed = ParseEase(text);
    // A name that does not parse leaves the value as it was.
    value = parsed.value_or(value);
    return parsed.has_value();
}

}  // namespace Engine
