/*
 * Expands template markup into a tree of node blueprints, without making any live nodes. An
 * Expansion handles one use of one template: it collects the parameters, substitutes them into the
 * markup, merges styles and starts a nested Expansion for each template used inside. What the user
 * of a template wrote is applied on top of the expanded root. When the whole tree stands, Finish
 * reads placements and resolves component classes.
 */
#include "engine/scene/template_expander.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/log.hpp"

namespace Engine {
namespace {

// Limits both templates within templates and styles within styles, so that a cycle ends with a
// complaint instead of endless recursion.
constexpr int DeepestNesting = 32;

using Attributes = std::vector<MarkupAttribute>;

// Replaces an attribute of the same name. The wider rule works one way: size removes an earlier
// width, whereas a width set after size stays beside it.
void Set(Attributes& attributes, MarkupAttribute attribute) {
    // Whoever gives a whole size or position means it, whatever single axis the piece had set.
    std::erase_if(attributes, [&](const MarkupAttribute& other) {
        return other.Name == attribute.Name ||
               (attribute.Name == "size" && (other.Name == "width" || other.Name == "height")) ||
               (attribute.Name == "pos" && (other.Name == "x" || other.Name == "y"));
    });
    attributes.push_back(std::move(attribute));
}

// Removes the attribute as it reads it, so what remains is what nobody has claimed yet. An absent
// attribute gives nullopt, which differs from one that is present but empty.
std::optional<std::string> Take(Attributes& attributes, std::string_view name) {
    const auto found = std::ranges::find(attributes, name, &MarkupAttribute::Name);
    if (found == attributes.end()) return std::nullopt;
    std::string value = std::move(found->Value);
    attributes.erase(found);
    return value;
}

// Searches breadth first below the root, so the node nearest to it wins. For a path such as
// list/title it finds the first list and then looks for title at any depth beneath it; if that
// list has none, other lists are not tried.
NodeBlueprint* FindById(NodeBlueprint& root, std::string_view path) {
    const auto slash = path.find('/');
    std::vector<NodeBlueprint*> queue{&root};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (const auto& child : queue[i]->Children) {
            if (child->Id == path.substr(0, slash)) {
                return slash == std::string_view::npos ? child.get() : FindById(*child, path.substr(slash + 1));
            }
            queue.push_back(child.get());
        }
    }
    return nullptr;
}

/// One use of one template.
class Expansion {
public:
    // Each expansion draws a new number from the shared counter, which keeps the scopes of nested
    // and sibling uses apart.
    Expansion(const TemplateLibrary& templates, int& scopes, int nesting)
        : library(templates), lastScope(scopes), scope(++scopes), depth(nesting) {}

    /// Takes the template's parameters out of `given`.
    std::unique_ptr<NodeBlueprint> Expand(const Markup& definition, std::string_view name, Attributes& given) {
        for (const Markup& child : definition.Children) {
            if (child.Tag != "param") continue;
            const std::string parameter(child.Get("name"));
            // Parameters are settled in the order declared, so a default may refer to one declared
            // earlier. Whatever is left in the given attributes is applied to the root by the
            // caller.
            parameters[parameter] = Take(given, parameter).value_or(Substitute(child.Get("default")));
        }
        auto root = ExpandNode(definition);
        root->Id = name;
        // Passes the slot up to the root, where the user of the template looks to find out where
        // children go.
        if (slot) root->Slot = slot;
        return root;
    }

private:
    // Replaces $name and ${name}. With x set to 5, ${x}b becomes 5b, while $xb looks for a
    // parameter called xb, since a name runs on through letters and digits. An unknown name keeps
    // its dollar sign, and inserted values are not scanned again.
    std::string Substitute(std::string_view text) const {
        std::string result;
        for (auto dollar = text.find('$'); dollar != std::string_view::npos; dollar = text.find('$')) {
            result += text.substr(0, dollar);
            text.remove_prefix(dollar + 1);
            const bool braced = text.starts_with('{');
            const auto rest = text.substr(braced);
            const auto name = rest.substr(
                0, std::ranges::find_if_not(rest, [](unsigned char c) { return std::isalnum(c); }) - rest.begin());
            if (const auto found = parameters.find(name); found != parameters.end()) {
                result += found->second;
                // The name is skipped along with its two braces, if any. The limit matters when
                // the text ends before the closing brace, as removing more than is left is
                // undefined.
                text.remove_prefix(std::min(text.size(), name.size() + (braced ? 2 : 0)));
            } else {
                result += '$';
            }
        }
        return result += text;
    }

    /// An attribute whose parameter is empty is left out, so the default holds.
    Attributes Substitute(const Attributes& attributes) const {
        Attributes result;
        result.reserve(attributes.size());
        for (const MarkupAttribute& attribute : attributes) {
            std::string value = Substitute(attribute.Value);
            // These three steer the expansion and are read from the raw element, so they must not
            // reach the node.
            if (attribute.Name == "if" || attribute.Name == "unless" || attribute.Name == "into") continue;
            if (!value.empty() || attribute.Value.empty())
                result.push_back({attribute.Name, std::move(value), attribute.Where});
        }
        return result;
    }

    Markup Substitute(const Markup& element) const {
        Markup result{element.Tag, Substitute(element.Attributes), {}, Substitute(element.Text), element.Where};
        for (const Markup& child : element.Children) {
            if (IsWanted(child)) result.Children.push_back(Substitute(child));
        }
        return result;
    }

    // A condition fails when it is empty or the word false after substitution; anything else
    // holds, even 0. An element whose if names an empty parameter is thus left out.
    bool IsWanted(const Markup& element) const {
        const auto holds = [&](std::string_view condition) {
            const std::string value = Substitute(condition);
            return !value.empty() && value != "false";
        };
        return holds(element.Get("if", "true")) && !holds(element.Get("unless"));
    }

    // Merges the named styles from left to right, so a later style beats an earlier one, and an
    // attribute written on the element beats a style's attribute of the same name. A style may
    // name further styles, which are merged before its own attributes.
    Attributes WithStyles(Attributes own, std::string_view tag, const Markup& element, int nesting = 0) const {
        Attributes merged;
        const std::string names = Take(own, "style").value_or("");
        for (const auto name : Words(names)) {
            const Markup* style = library.FindStyle(tag, name);
            if (!style || nesting > DeepestNesting) {
                element.Complain(fmt::format("unknown style '{}'", name));
                continue;
            }
            for (auto& attribute : WithStyles(style->Attributes, tag, *style, nesting + 1))
                Set(merged, std::move(attribute));
        }
        std::erase_if(merged,
                      [&](const auto& styled) { return std::ranges::count(own, styled.Name, &MarkupAttribute::Name); });
        merged.insert(merged.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
        return merged;
    }

    static bool Declares(const Markup& definition, std::string_view parameter) {
        return std::ranges::any_of(definition.Children, [&](const Markup& child) {
            return child.Tag == "param" && child.Get("name") == parameter;
        });
    }

    // Expands one element. Its tag names the template to build on, or the template attribute does
    // for a use element. An unknown template is reported and replaced by a plain node, so that the
    // rest of the tree still expands.
    std::unique_ptr<NodeBlueprint> ExpandNode(const Markup& element) {
        Attributes attributes = Substitute(element.Attributes);
        const std::string piece = element.Tag == "use" ? Take(attributes, "template").value_or("") : element.Tag;
        const Markup* definition = piece == "node" ? nullptr : library.FindDefinition(piece);
        if (piece != "node" && (!definition || IsComponentTag(definition->Tag) || depth > DeepestNesting)) {
            element.Complain(
                fmt::format("template '{}' {}", piece, depth > DeepestNesting ? "contains itself" : "is unknown"));
            definition = nullptr;
        }
        // Styles are merged before the nested expansion, which lets a style supply template
        // parameters. A template that declares a style parameter receives the attribute itself
        // instead.
        if (!definition || !Declares(*definition, "style"))
            attributes = WithStyles(std::move(attributes), piece, element);

        auto node = definition ? Expansion(library, lastScope, depth + 1).Expand(*definition, piece, attributes)
                               : std::make_unique<NodeBlueprint>("node");
        // The root counts as part of the scope that uses the template, while the nodes inside it
        // keep the scope of their own expansion.
        node->Scope = scope;
        if (!IsComponentTag(piece)) node->Element.Tag = piece;
        node->Element.Where = element.Where;
        Apply(*node, std::move(attributes), element);
        return node;
    }

    // Lays attributes, classes and children over a blueprint that may already have some.
    // ExpandNode uses it for new nodes and Override for existing ones.
    void Apply(NodeBlueprint& node, Attributes attributes, const Markup& element) {
        if (auto id = Take(attributes, "id")) node.Id = std::move(*id);
        // If the marked node comes from a template with a slot of its own, children are sent on to
        // that inner slot.
        if (Take(attributes, "slot")) slot = node.Slot ? node.Slot : &node;
        const std::string classes = Take(attributes, "class").value_or("");
        for (const auto name : Words(classes)) node.Components.push_back({std::string(name), element.Where, scope});
        // `size` first, so that it does not wipe a `width` written beside it.
        std::ranges::stable_partition(attributes, [](const auto& a) { return a.Name == "size" || a.Name == "pos"; });
        node.Element.Attributes.reserve(node.Element.Attributes.size() + attributes.size());
        for (auto& attribute : attributes) Set(node.Element.Attributes, std::move(attribute));

        // Children are taken in order, so a set or an into can reach just those nodes that exist
        // by then.
        for (const Markup& child : element.Children) {
            if (child.Tag == "param" || !IsWanted(child)) continue;
            if (IsComponentTag(child.Tag)) {
                node.Components.push_back({child.Tag, child.Where, scope, Substitute(child)});
            } else if (child.Tag == "set") {
                Override(node, child);
            } else if (child.Get("into") == "/") {
                // A single slash puts the child directly under this node, past any slot.
                node.Children.push_back(ExpandNode(child));
            } else if (NodeBlueprint* parent = child.Find("into") ? Target(node, child, "into") : &node) {
                (parent->Slot ? parent->Slot : parent)->Children.push_back(ExpandNode(child));
            }
        }
    }

    void Override(NodeBlueprint& node, const Markup& element) {
        NodeBlueprint* target = Target(node, element, "target");
        if (!target) return;
        Attributes attributes = Substitute(element.Attributes);
        Take(attributes, "target");
        // The target is already expanded, so an attribute named like one of its template's
        // parameters lands on the node and no longer takes part in substitution. Styles are looked
        // up under the target's tag, not under set.
        Apply(*target, WithStyles(std::move(attributes), target->Element.Tag, element), element);
    }

    NodeBlueprint* Target(NodeBlueprint& node, const Markup& element, std::string_view attribute) const {
        const std::string id = Substitute(element.Get(attribute));
        NodeBlueprint* target = FindById(node, id);
        if (!target) element.Complain(fmt::format("there is no node '{}' here", id));
        return target;
    }

    const TemplateLibrary& library;
    int& lastScope;
    int scope;
    int depth;
    std::map<std::string, std::string, std::less<>> parameters;
    // Points into the tree being built. Nodes are held by unique_ptr, so it stays valid while the
    // lists of children grow.
    NodeBlueprint* slot = nullptr;
};

void Finish(NodeBlueprint& node) {
    ReadPlacement(node);
    std::erase_if(node.Components, [](ComponentBlueprint& component) {
        component.Make = ComponentClass::Find(component.Class);
        if (!component.Make) Log::Error("{}: unknown class '{}'", component.Where, component.Class);
        return !component.Make;
    });
    // Source may point into the component itself, so it is set after the erasure above, which
    // moves components. Adding or removing components later would leave such pointers dangling.
    for (auto& component : node.Components) component.Source = component.Element ? &*component.Element : &node.Element;
    for (const auto& child : node.Children) Finish(*child);
}

}  // namespace

bool IsComponentTag(std::string_view tag) {
    // The cast is needed because isupper is undefined for negative char values.
    return !tag.empty() && std::isupper(static_cast<unsigned char>(tag.front()));
}

// The name must belong to a known definition, as the result of the lookup is dereferenced
// unchecked. No attributes are given here, so the parameters take their defaults.
std::unique_ptr<NodeBlueprint> ExpandTemplate(const TemplateLibrary& library, std::string_view name, int& lastScope) {
    Attributes none;
    auto root = Expansion(library, lastScope, 0).Expand(*library.FindDefinition(name), name, none);
    Finish(*root);
    return root;
}

}  // namespace Engine
