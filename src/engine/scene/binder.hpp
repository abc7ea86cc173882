#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/markup.hpp"
#include "engine/scene/template.hpp"

namespace Engine {

struct ComponentBlueprint;

/// Ties one component to the template it was written in. Every mistake is logged with the file and line.
///
/// An id names the nearest node at or below the component's own, those written in the same template before those
/// inside the pieces it uses; "card/title" looks for one inside another. An attribute `name="#other"` sends the
/// binding `name` to the node `other`, which may also lie above or beside.
class Binder {
public:
    Binder(Component& bound, const ComponentBlueprint& source) : component(bound), blueprint(source) {}

    /// A required node (`Ref<Node>`), or a component on it.
    template <class T>
    void operator()(std::string_view id, Ref<T>& field) {
        field = static_cast<T*>(Resolve(id, Cast<T>, typeid(T), true));
    }

    template <class T>
    void Optional(std::string_view id, Ref<T>& field) {
        field = static_cast<T*>(Resolve(id, Cast<T>, typeid(T), false));
    }

    /// Every node of that id, in tree order; there may be none.
    template <class T>
    void All(std::string_view id, std::vector<Ref<T>>& fields) {
        fields.clear();
        for (void* found : ResolveAll(id, Cast<T>, typeid(T))) fields.emplace_back(static_cast<T*>(found));
    }

    /// A required component on the same node.
    template <class T>
    void Self(Ref<T>& field) {
        field = static_cast<T*>(Convert(component.GetNode(), "this node", Cast<T>, typeid(T)));
    }

    /// An authored value of any type that `ParseAttribute` knows; the field keeps its default without one.
    template <class T>
    bool Attribute(std::string_view name, T& field) {
        static constexpr char Type = 0;
        const MarkupAttribute* attribute = Use(name);
        if (!attribute) return false;
        if (attribute->ParsedAs != &Type) {
            T value = field;
            if (!ParseAttribute(attribute->Value, value)) return Reject(*attribute);
            attribute->Parsed = std::make_shared<const T>(std::move(value));
            attribute->ParsedAs = &Type;
        }
        field = *static_cast<const T*>(attribute->Parsed.get());
        return true;
    }

    /// Runs `handler`, a method of the component or a callable, when the button of that id is clicked.
    template <class F>
    void OnClick(std::string_view id, F handler) {
        AddClick(id, true, Callable(std::move(handler)));
    }

    template <class F>
    void OnOptionalClick(std::string_view id, F handler) {
        AddClick(id, false, Callable(std::move(handler)));
    }

    /// Publishes a method by name, for clip events and for `onClick="Name"` in templates. It takes nothing or one
    /// `int`, `float`, `std::string` or `Message`.
    template <class Class, class Result, class... Argument>
    void Method(std::string_view name, Result (Class::*method)(Argument...)) {
        Method(name, [self = static_cast<Class*>(&component), method]([[maybe_unused]] const Message& message) {
            (self->*method)(Unpack<std::remove_cvref_t<Argument>>(message)...);
        });
    }
    void Method(std::string_view name, std::function<void(const Message&)> handler);

    /// Publishes a field for clips to animate; an attribute of that name gives its first value.
    void Animated(std::string_view name, float& field);

    /// The element as authored, for a component that reads child elements. Counts all its attributes as read.
    const Markup& Element() const;
    void Complain(std::string_view problem) const;

private:
    using Caster = void* (*)(Node&);

    template <class T>
    static void* Cast(Node& node) {
        if constexpr (std::is_same_v<T, Node>) {
            return &node;
        } else {
            return node.GetComponent<T>();
        }
    }

    template <class T>
    static const T& Unpack(const Message& message) {
        if constexpr (std::is_same_v<T, int>)
            return message.Int;
        else if constexpr (std::is_same_v<T, float>)
            return message.Float;
        else if constexpr (std::is_same_v<T, std::string>)
            return message.Text;
        else
            return message;
    }

    template <class Class, class Method>
    Action Callable(Method Class::* method) {
        return [self = static_cast<Class*>(&component), method] { (self->*method)(); };
    }
    static Action Callable(Action action) { return action; }

    void AddClick(std::string_view id, bool required, Action handler);

    const MarkupAttribute* Use(std::string_view name) const;
    static bool Reject(const MarkupAttribute& attribute);
    Node* FindNode(std::string_view id) const;
    Node* FindBelow(Node& root, std::string_view path) const;
    void* Convert(Node& node, std::string_view id, Caster cast, const std::type_info& type) const;
    void* Resolve(std::string_view id, Caster cast, const std::type_info& type, bool required) const;
    std::vector<void*> ResolveAll(std::string_view id, Caster cast, const std::type_info& type) const;
    static void Collect(Node& node, std::string_view id, std::vector<Node*>& found);

    Component& component;
    const ComponentBlueprint& blueprint;
};

}  // namespace Engine
