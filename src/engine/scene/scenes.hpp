#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace Engine {

/// A set of root nodes that are loaded and unloaded together.
class Scene final : public Object {
public:
    explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}

    const std::string& Name() const { return name; }
    const std::vector<std::shared_ptr<Node>>& Roots() const { return roots; }

private:
    friend class Node;
    friend class Scenes;

    std::string name;
    std::vector<std::shared_ptr<Node>> roots;
    /// Destroyed components whose tasks still run; unloading the scene stops those too.
    std::vector<std::weak_ptr<Component>> departed;
};

/// The loaded scenes, and the per-frame hooks of their components. Reached as `Global<Scenes>()`.
class Scenes {
public:
    Scenes();

    /// Adds the scene built from the template of that name. Missing when there is no such template.
    Ref<Scene> LoadNow(const std::string& name);
    /// On the next frame.
    Task<Ref<Scene>> Load(std::string name);
    /// Destroys the scene's nodes at the end of this frame and cancels their tasks; finishes on the next frame.
    Task<> Unload(std::string name);

    /// In the order loaded.
    const std::vector<std::shared_ptr<Scene>>& Loaded() const { return loaded; }
    Scene* Find(std::string_view name) const;
    /// Where new roots go: the persistent scene unless another was chosen.
    Scene& Active() const { return active ? *active : *persistent; }
    void SetActive(Scene& scene) { active = scene; }
    Scene& Persistent() const { return *persistent; }

    /// Every root, the persistent ones first.
    std::vector<Node*> Roots() const;

    /// The first on an active node.
    template <class T>
    T* FindComponent() const {
        for (const Node* root : Roots()) {
            if (!root->ActiveSelf()) continue;
            if (T* found = root->GetComponentInChildren<T>()) return found;
        }
        return nullptr;
    }

    Event<Ref<Scene>> SceneLoaded;
    Event<std::string> SceneUnloaded;

private:
    friend class Application;
    friend class Component;
    friend class Node;

    void List(Component& component);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunHook(bool Component::* wanted, void (Component::*hook)());
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();
    void NotifyAwoken(const std::function<void(Component&)>& notify) const;

    void DestroyLater(Node& node) { doomedNodes.emplace_back(node); }
    void DestroyLater(Component& component) { doomedComponents.emplace_back(component); }
    void RunDestruction();
    void DestroyEverything();
    void DestroyNow(std::vector<std::shared_ptr<Node>> nodes, bool abandon);
    void DestroyNow(Component& component);
    void UnloadNow(Scene& scene);
    void Bury(Node& node, Scene& scene, bool abandon);
    static void Bury(const std::shared_ptr<Component>& component, Scene& scene, bool abandon);

    std::shared_ptr<Scene> persistent;
    std::vector<std::shared_ptr<Scene>> loaded;
    Ref<Scene> active;
    /// Enabled components that still wait for `Start` or have a frame hook, in the order enabled.
    std::vector<std::shared_ptr<Component>> running;
    std::vector<Ref<Node>> doomedNodes;
    std::vector<Ref<Component>> doomedComponents;
    std::vector<Ref<Scene>> doomedScenes;
};

}  // namespace Engine
