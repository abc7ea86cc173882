/*
 * Turns blueprints, or live nodes being cloned, into working subtrees, and gives out Template
 * handles to the blueprints in the library. Both routes run through the same passes: make the
 * nodes and components, bind them to their markup, then wake the root. A clone has one step more,
 * in which the live state of the original is laid over what the markup gave.
 */
#include "engine/scene/template.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/binder.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/template_library.hpp"

namespace Engine {

/// Makes a whole subtree before anything in it is bound, and binds all of it before anything wakes.
class TemplateBuilder {
public:
    static Node& Instantiate(const NodeBlueprint& blueprint, Node* parent, Scene* scene) {
        const auto root = Node::Make(blueprint.Id);
        Build(root, blueprint, parent, scene);
        Bind(*root, nullptr);
        return Wake(*root);
    }

    static Node& Clone(const Node& original, Node* parent) {
        const auto root = Copy(original);
        // Attached only now, since the new parent may lie inside the original.
        root->Attach(parent, parent ? nullptr : &Global<Scenes>().Active());
        Bind(*root, &original);
        return Wake(*root);
    }

private:
    static void Build(const std::shared_ptr<Node>& node, const NodeBlueprint& blueprint, Node* parent, Scene* scene) {
        // The node keeps a pointer to the blueprint, not a copy, so the blueprint has to outlive
        // the nodes built from it.
        node->blueprint = &blueprint;
        node->placement = blueprint.Place;
        node->activeSelf = blueprint.Active;
        node->Attach(parent, scene);
        node->components.reserve(blueprint.Components.size());
        node->children.reserve(blueprint.Children.size());
        for (const auto& component : blueprint.Components) Add(*node, component.Make, &component);
        for (const auto& child : blueprint.Children) Build(Node::Make(child->Id), *child, node.get(), nullptr);
    }

    // Builds a detached subtree that mirrors the original. Components whose class has no factory
    // are left out, and CopyStates has to skip the same ones.
    static std::shared_ptr<Node> Copy(const Node& original) {
        auto node = Node::Make(original.name);
        node->blueprint = original.blueprint;
        node->placement = original.placement;
        node->size = original.size;
        node->activeSelf = original.activeSelf;
        node->layer = original.layer;
        for (const auto& component : original.components) {
            if (const auto make = FactoryOf(*component)) Add(*node, make, component->blueprint);
        }
        for (const auto& child : original.children) Copy(*child)->Attach(node.get(), nullptr);
        return node;
    }

    static ComponentClass::Factory FactoryOf(const Component& component) {
        // Applied to a reference, typeid gives the dynamic type, so a derived component is looked
        // up under its own class.
        return ComponentClass::Find(typeid(component));
    }

    static void Add(Node& node, ComponentClass::Factory make, const ComponentBlueprint* blueprint) {
        Component& component = *node.components.emplace_back(make());
        component.node = &node;
        component.blueprint = blueprint;
    }

    /// Children first, so that a parent's `Bind` finds them ready.
    static void Bind(Node& node, const Node* original) {
        // The count is fixed beforehand, so children appended by a Bind are not visited here.
        // Index i also leads to the matching original child, because Copy keeps the order; a clone
        // attached inside its own original comes after the children that were copied.
        for (std::size_t i = 0, count = node.children.size(); i < count; ++i) {
            Bind(*node.children[i], original ? original->children[i].get() : nullptr);
        }
        for (std::size_t i = 0, count = node.components.size(); i < count; ++i) {
            Component& component = *node.components[i];
            // A component without a blueprint has no markup to read, but in a clone it still gets
            // its state from CopyStates.
            if (!component.blueprint) continue;
            Binder binder(component, *component.blueprint);
            binder.Attribute("enabled", component.enabled);
            Guarded([&] { component.Bind(binder); });
        }
        // This has to follow the binding, or the markup's values would overwrite the live ones.
        if (original) CopyStates(node, *original);
        // Binding is what marks attributes as used, so the check comes last. The flag limits it to
        // the first node bound from this blueprint.
        if (node.blueprint && !std::exchange(node.blueprint->Checked, true)) ReportUnusedAttributes(*node.blueprint);
    }

    static void CopyStates(Node& node, const Node& original) {
        std::size_t next = 0;
        for (const auto& source : original.components) {
            if (!FactoryOf(*source)) continue;
            // The index advances just for components that were copied. If the second of three has
            // no factory, the third original is matched with the second copy.
            Component& copy = *node.components[next++];
            copy.enabled = source->enabled;
            Guarded([&] { copy.CopyState(*source); });
        }
    }

    static void ReportUnusedAttributes(const NodeBlueprint& blueprint) {
        const auto report = [](const Markup& element) {
            for (const MarkupAttribute& attribute : element.Attributes) {
                if (!attribute.Used)
                    Log::Error("{}: nothing reads the attribute '{}'", *attribute.Where, attribute.Name);
            }
        };
        report(blueprint.Element);
        for (const auto& component : blueprint.Components) {
            if (component.Element) report(*component.Element);
        }
    }

    static Node& Wake(Node& root) {
        root.RefreshActivity();
        if (root.parent) root.parent->Notify(&Component::OnChildrenChanged);
        return root;
    }
};

Template Template::Find(std::string_view name) {
    Template found;
    found.blueprint = Global<TemplateLibrary>().FindBlueprint(name);
    return found;
}

const NodeBlueprint& Template::Blueprint() const {
    // Name, GetPlacement, Attribute and Instantiate all go through here, so using an empty handle
    // throws instead of reading through null.
    if (!blueprint) throw MissingObject(typeid(Template));
    return *blueprint;
}

const std::string& Template::Name() const {
    return Blueprint().Id;
}

const Placement& Template::GetPlacement() const {
    return Blueprint().Place;
}

std::string_view Template::Attribute(std::string_view name) const {
    return Blueprint().Element.Get(name);
}

Node& Template::Instantiate(Node* parent) const {
    // The active scene is passed just for a node without a parent.
    return TemplateBuilder::Instantiate(Blueprint(), parent, parent ? nullptr : &Global<Scenes>().Active());
}

Node& Template::Instantiate(Scene& scene) const {
    return TemplateBuilder::Instantiate(Blueprint(), nullptr, &scene);
}

bool ParseAttribute(std::string_view text, Template& value) {
    // An unknown name still overwrites the value, leaving an empty handle, and the result is
    // false.
    value = Template::Find(text);
    return static_cast<bool>(value);
}

Node& Clone(const Node& original, Node* parent) {
    return TemplateBuilder::Clone(original, parent);
}

}  // namespace Engine
