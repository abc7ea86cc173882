#pragma once

#include <array>
#include <vector>

#include "score.hpp"

namespace Synth {

/// Left and right, from -1 to 1.
using Frame = std::array<float, 2>;

std::vector<Frame> Render(const Sound& sound);

}  // namespace Synth
