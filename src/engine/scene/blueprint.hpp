#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/markup.hpp"

namespace Engine {

struct NodeBlueprint;

struct ComponentBlueprint {
    std::string Class;
    std::string Where;
    /// Which expansion of which template wrote it; its bindings prefer nodes of the same one.
    int Scope = 0;
    /// Set for a component written as an element. One named in `class` reads its node's attributes.
    std::optional<Markup> Element;
    ComponentClass::Factory Make = nullptr;
    const Markup* Source = nullptr;
};

/// A template's node with every piece, parameter and style resolved: all that instances need.
struct NodeBlueprint {
    std::string Id;
    int Scope = 0;
    Markup Element;
    Placement Place;
    /// Whether a width and a height were written.
    glm::bvec2 Sized{false};
    bool Active = true;
    std::vector<ComponentBlueprint> Components;
    std::vector<std::unique_ptr<NodeBlueprint>> Children;
    /// Where the children of a use of this piece go; null for the node itself.
    NodeBlueprint* Slot = nullptr;
    mutable bool Checked = false;
};

/// Takes the placement attributes out of the blueprint's element.
void ReadPlacement(NodeBlueprint& node);

}  // namespace Engine
