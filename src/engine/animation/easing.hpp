#pragma once

#include <optional>
#include <string_view>

namespace Engine {

/// After `Linear`, every family comes as In, Out, InOut.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    /// Holds the first value, then jumps at the very end.
    Step,
};

/// Exactly 0 up to `t` = 0 and exactly 1 from `t` = 1; may overshoot between.
float Eased(Ease ease, float t);

/// "linear", "step", "in-sine", "out-back", "in-out-quad" and so on; "in", "out" and "in-out" are the quadratic ones.
std::optional<Ease> ParseEase(std::string_view name);
bool ParseAttribute(std::string_view text, Ease& value);

}  // namespace Engine
