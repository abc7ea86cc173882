/*
 * Looks up the nodes and attributes that a component binds to and logs those that are missing or
 * do not fit. A lookup goes from Resolve to FindNode, which follows a redirect if there is one, on
 * to FindBelow, and the node found is then cast by Convert. Attributes are marked as used on the
 * way.
 */
#include "engine/scene/binder.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/blueprint.hpp"

namespace Engine {

void Binder::Method(std::string_view name, std::function<void(const Message&)> handler) {
    component.Publish().Methods.emplace_back(name, std::move(handler));
}

void Binder::Animated(std::string_view name, float& field) {
    Attribute(name, field);
    // Hands out the field's address, so the field must not move while clips can reach it.
    component.Publish().Fields.emplace_back(name, &field);
}

const Markup& Binder::Element() const {
    for (const MarkupAttribute& attribute : blueprint.Source->Attributes) attribute.Used = true;
    return *blueprint.Source;
}

void Binder::Complain(std::string_view problem) const {
    Log::Error("{}: {}: {}", blueprint.Where, blueprint.Class, problem);
}

const MarkupAttribute* Binder::Use(std::string_view name) const {
    const MarkupAttribute* attribute = blueprint.Source->Find(name);
    if (attribute) attribute->Used = true;
    return attribute;
}

bool Binder::Reject(const MarkupAttribute& attribute) {
    Log::Error("{}: {}=\"{}\" is not a valid value", *attribute.Where, attribute.Name, attribute.Value);
    return false;
}

Node* Binder::FindBelow(Node& root, std::string_view path) const {
    const auto slash = path.find('/');
    const auto id = path.substr(0, slash);
    Node* found = nullptr;
    // Breadth first, so that a nearer node comes before a deeper one, and siblings in their order.
    std::vector<Node*> queue{&root};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Node& node = *queue[i];
        if (node.blueprint && node.blueprint->Id == id) {
            // A node of the component's own template ends the search; one from another template is
            // only kept in case none follows.
            if (node.blueprint->Scope == blueprint.Scope && i > 0) {
                found = &node;
                break;
            }
            // The root's id was chosen by whoever uses the piece, so any node inside it comes first.
            if (!found || found == &root) found = &node;
        }
        for (const auto& child : node.children) queue.push_back(child.get());
    }
    // For "card/title" the search for "title" starts at the card found. That choice is final:
    // another card is not tried if this one has no title.
    return found && slash != std::string_view::npos ? FindBelow(*found, path.substr(slash + 1)) : found;
}

Node* Binder::FindNode(std::string_view id) const {
    const MarkupAttribute* redirect = blueprint.Source->Find(id);
    if (!redirect || !redirect->Value.starts_with('#')) return FindBelow(component.GetNode(), id);

    redirect->Used = true;
    const std::string_view target = std::string_view(redirect->Value).substr(1);
    if (target == "self") return &component.GetNode();
    // Searches below the component's node first, then below each ancestor in turn, so the closest
    // surroundings win.
    for (Node* root = &component.GetNode(); root; root = root->Parent()) {
        if (Node* found = FindBelow(*root, target)) return found;
    }
    // A redirect that leads nowhere is logged even for an optional binding.
    Reject(*redirect);
    return nullptr;
}

void* Binder::Convert(Node& node, std::string_view id, Caster cast, const std::type_info& type) const {
    void* converted = cast(node);
    if (!converted) Complain(fmt::format("'{}' has no {}", id, SimpleTypeName(type)));
    return converted;
}

void* Binder::Resolve(std::string_view id, Caster cast, const std::type_info& type, bool required) const {
    if (Node* node = FindNode(id)) return Convert(*node, id, cast, type);
    if (required) Complain(fmt::format("the template has no node '{}'", id));
    return nullptr;
}

// Depth first, parents before children. The starting node itself is not considered, unlike in
// FindBelow.
void Binder::Collect(Node& node, std::string_view id, std::vector<Node*>& found) {
    for (const auto& child : node.children) {
        if (child->blueprint && child->blueprint->Id == id) found.push_back(child.get());
        Collect(*child, id, found);
    }
}

std::vector<void*> Binder::ResolveAll(std::string_view id, Caster cast, const std::type_info& type) const {
    std::vector<Node*> nodes;
    Collect(component.GetNode(), id, nodes);
    const auto foreign = [&](const Node* node) { return node->blueprint->Scope != blueprint.Scope; };
    // Nodes of the component's own template push out the others: two own and three foreign give
    // the two, but three foreign alone are all kept.
    if (!std::ranges::all_of(nodes, foreign)) std::erase_if(nodes, foreign);

    std::vector<void*> found;
    for (Node* node : nodes) {
        // A node without the wanted component is logged and left out; the rest still bind.
        if (void* converted = Convert(*node, id, cast, type)) found.push_back(converted);
    }
    return found;
}

}  // namespace Engine
