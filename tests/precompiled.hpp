#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/precompiled.hpp"
