/*
 * Keeps a table from class names to factories, filled by registration objects and searched by
 * `Find`.
 */
#include "engine/animation/state_behaviour.hpp"

#include <map>

namespace Engine {
namespace {

// Built on first use, since registrations in other source files may run before this file's statics
// exist.
std::map<std::string_view, StateBehaviour::Factory>& Classes() {
    static std::map<std::string_view, StateBehaviour::Factory> classes;
    return classes;
}

}  // namespace

StateBehaviour::Registration::Registration(std::string_view name, Factory make) {
    Classes().emplace(name, make);
}

StateBehaviour::Factory StateBehaviour::Find(std::string_view name) {
    const auto found = Classes().find(name);
    return found == Classes().end() ? nullptr : found->second;
}

}  // namespace Engine
