/*
 * Keeps the factories of component classes by name and by type, and moves components between their
 * life stages. `SyncState` compares the enabled flag and the node's activity with what the
 * component has already been told, and calls only the hooks that are due, so repeated calls do no
 * harm. Published methods and fields sit in a table that is created on first use.
 */
#include "engine/scene/component.hpp"

#include <typeindex>
#include <unordered_map>

#include "engine/scene/scenes.hpp"

namespace Engine {
namespace {

// The names are views, so the text given at registration must live as long as the table; the macro
// passes a literal.
struct ClassTable {
    std::unordered_map<std::string_view, ComponentClass::Factory> ByName;
    std::unordered_map<std::type_index, ComponentClass::Factory> ByType;
};

// Registrations are static objects in many source files, whose order of construction is not fixed.
// A local static exists as soon as the first of them asks for it.
ClassTable& Classes() {
    static ClassTable table;
    return table;
}

}  // namespace

ComponentClass::ComponentClass(std::string_view name, const std::type_info& type, Factory make) {
    if (!Classes().ByName.emplace(name, make).second) {
        throw std::logic_error("Two component classes are named " + std::string(name));
    }
    // A type registered under a second name keeps its first factory here.
    Classes().ByType.emplace(type, make);
}

ComponentClass::Factory ComponentClass::Find(std::string_view name) {
    const auto found = Classes().ByName.find(name);
    return found == Classes().ByName.end() ? nullptr : found->second;
}

ComponentClass::Factory ComponentClass::Find(const std::type_info& type) {
    const auto found = Classes().ByType.find(type);
    return found == Classes().ByType.end() ? nullptr : found->second;
}

// The node's destructor clears the pointer, so a component that outlives its node ends up in the
// throw.
Node& Component::GetNode() const {
    if (!node) throw MissingObject(typeid(*this));
    return *node;
}

void Component::SetEnabled(bool value) {
    enabled = value;
    SyncState();
}

void Component::DestroyComponent() {
    if (node) Global<Scenes>().DestroyLater(*this);
}

void Component::SyncState() {
    if (!awoken && node && node->ActiveInHierarchy()) {
        // Set before the hook, so that a nested call from inside `Awake` cannot wake it twice.
        // Waking does not depend on `enabled`.
        awoken = true;
        Guarded([&] { Awake(); });
    }
    // The conditions are read afresh because `Awake` may have disabled the component or hidden its
    // node.
    if (!enabled || !node || !node->ActiveInHierarchy()) return Disable();
    if (live) return;
    // Set before `OnEnable`, so that a nested call returns early or, if the hook turns the
    // component off, reaches `OnDisable`.
    live = true;
    Global<Scenes>().List(*this);
    Guarded([&] { OnEnable(); });
}

void Component::Disable() {
    if (!live) return;
    live = false;
    Guarded([&] { OnDisable(); });
}

Component::Published& Component::Publish() {
    if (!published) published = std::make_unique<Published>();
    return *published;
}

bool Component::Receive(std::string_view method, const Message& message) {
    if (!published) return false;
    // The last one wins, so that a class can replace its base's method.
    for (auto entry = published->Methods.rbegin(); entry != published->Methods.rend(); ++entry) {
        if (entry->first != method) continue;
        Guarded([&] { entry->second(message); });
        return true;
    }
    return false;
}

// Here the first field of a name wins, unlike the methods in `Receive`.
float* Component::FindAnimated(std::string_view field) const {
    if (!published) return nullptr;
    for (const auto& [name, value] : published->Fields) {
        if (name == field) return value;
    }
    return nullptr;
}

}  // namespace Engine
