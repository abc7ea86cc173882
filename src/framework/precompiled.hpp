#pragma once

#include "engine/animation/animator.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/json.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "engine/precompiled.hpp"
#include "framework/popups/base_popup.hpp"
