// Compiled once for each of the mistakes below, which the compiler must refuse, and once without any.
#include <string>

#include "engine/core/task.hpp"

using namespace Engine;

struct Owner : Object {
    Task<> Sound(std::string) { co_return; }
#ifdef REFERENCE_PARAMETER
    Task<> Unsound(const std::string&) { co_return; }
#endif
#ifdef VIEW_PARAMETER
    Task<> Unsound(std::string_view) { co_return; }
#endif
};

#ifdef MEMBER_OF_A_PLAIN_CLASS
struct Plain {
    Task<> Unsound() { co_return; }
};
#endif

#ifdef LAMBDA
const auto unsound = []() -> Task<> { co_return; };
#endif
