#pragma once

#include "engine/precompiled.hpp"
