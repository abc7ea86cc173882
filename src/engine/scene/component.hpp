#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "engine/scene/node.hpp"

namespace Engine {

class Binder;
struct ComponentBlueprint;

/// What a method called by name receives: from a clip event or an event binding in a template.
struct Message {
    int Int = 0;
    float Float = 0;
    std::string Text;
};

/// Behaviour on a node. Hooks run in this order: `Bind` (templates only), `Awake`, `OnEnable`, `Start`, then `Update`
/// and `LateUpdate` each frame, `OnDisable`, `OnDestroy`.
class Component : public Object {
public:
    /// Throws `MissingObject` once destroyed.
    Node& GetNode() const;
    const std::string& Name() const { return GetNode().Name(); }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Between `OnEnable` and `OnDisable`.
    bool IsActiveAndEnabled() const { return live; }

    template <class T>
    T* GetComponent() const {
        return GetNode().GetComponent<T>();
    }

    /// Removes this component alone, at the end of the frame.
    void DestroyComponent();

    /// Calls a method published with `Binder::Method`; false when there is none of that name.
    bool Receive(std::string_view method, const Message& message = {});
    /// A field published with `Binder::Animated`, or null.
    float* FindAnimated(std::string_view field) const;

protected:
    /// Ties fields to the template. An override calls its base first.
    virtual void Bind(Binder& bind) {}
    /// After `Bind` in a copy of a live node: takes over what has changed since the original was built.
    virtual void CopyState(const Component& original) {}

    /// Once, inside the call that first makes the node active in the hierarchy.
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before the first `Update`; never inside the call that created the component.
    virtual void Start() {}
    virtual void OnDisable() {}
    /// Only if it woke.
    virtual void OnDestroy() {}

    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // Told only while active and enabled.
    virtual void OnResized() {}
    virtual void OnParentChanged() {}
    /// A child was added, removed, reordered, shown or hidden.
    virtual void OnChildrenChanged() {}
    virtual void OnChildResized() {}

private:
    friend class Binder;
    friend class Node;
    friend class Scenes;
    friend class TemplateBuilder;

    struct Published {
        std::vector<std::pair<std::string, std::function<void(const Message&)>>> Methods;
        std::vector<std::pair<std::string, float*>> Fields;
    };

    // A component that does not override these drops out of the frame's lists, so overrides cannot call them.
    virtual void Update() { wantsUpdate = false; }
    virtual void LateUpdate() { wantsLateUpdate = false; }

    void SyncState();
    void Disable();
    Published& Publish();

    Node* node = nullptr;
    const ComponentBlueprint* blueprint = nullptr;
    std::unique_ptr<Published> published;
    bool enabled = true;
    bool awoken = false;
    bool live = false;
    bool started = false;
    bool listed = false;
    bool wantsUpdate = true;
    bool wantsLateUpdate = true;
};

/// Makes a component class known to templates by name.
struct ComponentClass {
    /// The caller owns the result. A plain `new` keeps some 400 registrations cheap to compile.
    using Factory = Component* (*)();

    ComponentClass(std::string_view name, const std::type_info& type, Factory make);
    static Factory Find(std::string_view name);
    static Factory Find(const std::type_info& type);
};

}  // namespace Engine

/// Goes in the class's .cpp, inside its namespace.
#define REGISTER_COMPONENT(Class)                                                    \
    static const ::Engine::ComponentClass Class##Registration(#Class, typeid(Class), \
                                                              []() -> ::Engine::Component* { return new Class; })
