#pragma once

#include <functional>
#include <string_view>

namespace Engine::Log {

/// Hears of every error after the sink has, on the thread that logged it. There is one at a time.
void SetErrorObserver(std::function<void(std::string_view)> observer);

}  // namespace Engine::Log
