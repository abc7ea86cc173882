#pragma once

#include <string>
#include <string_view>

#include "engine/scene/node.hpp"

namespace Engine {

struct Markup;

/// A handle to a parsed template: inert, but its name, attributes and placement can be read.
class Template {
public:
    Template() = default;
    /// Empty when there is none of that name.
    static Template Find(std::string_view name);

    explicit operator bool() const { return blueprint != nullptr; }
    bool operator==(const Template&) const = default;

    const std::string& Name() const;
    const Placement& GetPlacement() const;
    /// An attribute of the root node, or "".
    std::string_view Attribute(std::string_view name) const;

    /// Builds, binds and wakes a copy. Without a parent it becomes a root of the active scene.
    Node& Instantiate(Node* parent = nullptr) const;
    Node& Instantiate(Scene& scene) const;

    /// Instantiates and gives the root's `T`.
    template <class T>
    T& Instantiate(Node* parent) const {
        return *Ref<T>(Instantiate(parent).GetComponent<T>());
    }

private:
    const NodeBlueprint& Blueprint() const;

    const NodeBlueprint* blueprint = nullptr;
};

bool ParseAttribute(std::string_view text, Template& value);

/// Copies a live subtree as it now stands; bindings inside it lead to the copies. A hidden original gives a hidden
/// copy.
Node& Clone(const Node& original, Node* parent);

template <class T>
T& Clone(const Ref<T>& original, Node* parent) {
    if constexpr (std::is_same_v<T, Node>) {
        return Clone(*original, parent);
    } else {
        return *Ref<T>(Clone(original->GetNode(), parent).template GetComponent<T>());
    }
}

}  // namespace Engine
