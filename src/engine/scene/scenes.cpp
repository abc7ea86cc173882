/*
 * Keeps the loaded scenes, drives the frame hooks of their components and carries out destruction.
 * Components enter the running list through List and are walked there by index for Start, Update
 * and LateUpdate. Requests to destroy wait in queues until RunDestruction, which deactivates the
 * objects, calls OnDestroy on those that have woken, and then buries them: cuts them off from the
 * tree and marks them destroyed or abandons them. The persistent scene is held apart from the
 * loaded ones.
 */
#include "engine/scene/scenes.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/template.hpp"

namespace Engine {

Scenes::Scenes() : persistent(std::make_shared<Scene>("Persistent")) {}

Ref<Scene> Scenes::LoadNow(const std::string& name) {
    const Template source = Template::Find(name);
    if (!source) {
        Log::Error("There is no scene named '{}'", name);
        return nullptr;
    }
    // The scene is listed before its nodes are built, so hooks that run while they wake can
    // already find it. Loading a name twice gives two scenes, of which Find returns the first.
    const Ref<Scene> scene = loaded.emplace_back(std::make_shared<Scene>(name));
    source.Instantiate(*scene);
    SceneLoaded.Raise(scene);
    return scene;
}

namespace {

// The name is taken by value because the coroutine resumes a frame later, when the caller's string
// may be gone.
Task<Ref<Scene>> LoadNextFrame(std::string name) {
    co_await NextFrame();
    co_return Global<Scenes>().LoadNow(name);
}

}  // namespace

Task<Ref<Scene>> Scenes::Load(std::string name) {
    return LoadNextFrame(std::move(name));
}

Task<> Scenes::Unload(std::string name) {
    const Ref<Scene> scene = Find(name);
    // An unknown name queues an empty reference, which RunDestruction skips, and the wait below is
    // then satisfied at once.
    doomedScenes.push_back(scene);
    return WaitUntil([scene] { return !scene; });
}

Scene* Scenes::Find(std::string_view name) const {
    const auto found = std::ranges::find(loaded, name, &Scene::name);
    return found == loaded.end() ? nullptr : found->get();
}

std::vector<Node*> Scenes::Roots() const {
    std::vector<Node*> roots;
    for (const auto& root : persistent->roots) roots.push_back(root.get());
    for (const auto& scene : loaded) {
        for (const auto& root : scene->roots) roots.push_back(root.get());
    }
    return roots;
}

void Scenes::List(Component& component) {
    // A component that has started and has no frame hook has nothing to gain from the list. One
    // that has not started goes in regardless, to receive its Start.
    if (component.listed || (component.started && !component.wantsUpdate && !component.wantsLateUpdate)) return;
    component.listed = true;
    running.push_back(std::static_pointer_cast<Component>(component.shared_from_this()));
}

void Scenes::RunStarts() {
    // Walked by index because a Start may enable further components and grow the list; those are
    // started in this same pass.
    for (std::size_t i = 0; i < running.size(); ++i) {
        Component& component = *running[i];
        if (!component.live || component.started) continue;
        // Set before the call, so that a Start that fails or leads back here is not run again.
        component.started = true;
        Guarded([&] { component.Start(); });
    }
}

void Scenes::RunHook(bool Component::* wanted, void (Component::*hook)()) {
    for (std::size_t i = 0; i < running.size(); ++i) {
        Component& component = *running[i];
        if (component.live && component.started && component.*wanted) Guarded([&] { (component.*hook)(); });
    }
}

void Scenes::RunUpdates() {
    RunHook(&Component::wantsUpdate, &Component::Update);
}

void Scenes::RunLateUpdates() {
    RunHook(&Component::wantsLateUpdate, &Component::LateUpdate);
    std::erase_if(running, [](const auto& component) {
        component->listed = component->live && (component->wantsUpdate || component->wantsLateUpdate);
        return !component->listed;
    });
}

void Scenes::NotifyAwoken(const std::function<void(Component&)>& notify) const {
    // Gathered first and checked again just before each call, since one component's hook may
    // destroy or deactivate another.
    std::vector<Ref<Component>> components;
    for (const Node* root : Roots()) {
        root->VisitComponents([&](Component& component) { components.emplace_back(component); });
    }
    for (const auto& component : components) {
        if (component && component->awoken && component->node->ActiveInHierarchy())
            Guarded([&] { notify(*component); });
    }
}

void Scenes::NotifyPause(bool paused) {
    NotifyAwoken([&](Component& component) { component.OnApplicationPause(paused); });
}

void Scenes::NotifyFocus(bool focused) {
    NotifyAwoken([&](Component& component) { component.OnApplicationFocus(focused); });
}

void Scenes::NotifyQuit() {
    NotifyAwoken([](Component& component) { component.OnApplicationQuit(); });
}

void Scenes::RunDestruction() {
    // Hooks may doom more objects while a batch is handled. Each batch is moved out of its queue
    // first, so additions land in a fresh vector and are picked up by a further round.
    while (!doomedComponents.empty() || !doomedNodes.empty() || !doomedScenes.empty()) {
        for (const auto& component : std::exchange(doomedComponents, {})) {
            if (component) DestroyNow(*component);
        }
        for (const auto& node : std::exchange(doomedNodes, {})) {
            if (node) DestroyNow({std::static_pointer_cast<Node>(node->shared_from_this())}, false);
        }
        for (const auto& scene : std::exchange(doomedScenes, {})) {
            if (scene) UnloadNow(*scene);
        }
    }
    ReleaseKeptObjects();
}

void Scenes::UnloadNow(Scene& scene) {
    // Erasing the scene from the loaded list may drop its last owner, yet its name is still needed
    // for the event after that.
    const auto pin = scene.shared_from_this();
    // A destroy hook may leave a new root behind.
    while (!scene.roots.empty()) DestroyNow(scene.roots, true);
    for (const auto& weak : scene.departed) {
        if (const auto component = weak.lock()) component->Abandon();
    }
    if (&scene == persistent.get()) return;
    scene.Abandon();
    std::erase_if(loaded, [&](const auto& other) { return other.get() == &scene; });
    SceneUnloaded.Raise(scene.name);
}

void Scenes::DestroyEverything() {
    while (!loaded.empty()) UnloadNow(*loaded.back());
    UnloadNow(*persistent);
    running.clear();
    ReleaseKeptObjects();
}

void Scenes::DestroyNow(std::vector<std::shared_ptr<Node>> nodes, bool abandon) {
    // The whole batch is deactivated before the first OnDestroy runs.
    for (const auto& node : nodes) {
        node->activeSelf = false;
        node->RefreshActivity();
    }
    std::vector<std::shared_ptr<Component>> awoken;
    for (const auto& node : nodes) {
        node->VisitComponents(
            [&](Component& component) {
                if (component.awoken)
                    awoken.push_back(std::static_pointer_cast<Component>(component.shared_from_this()));
            },
            Inactive::Include);
    }
    for (const auto& component : awoken) {
        // An ancestor's hook may have moved it to safety, as when a pooled view is returned.
        const auto holdsIt = [&](const auto& doomed) { return component->node && component->node->IsWithin(*doomed); };
        if (std::ranges::any_of(nodes, holdsIt)) Guarded([&] { component->OnDestroy(); });
    }
    // Bury takes a use count above one to mean that somebody else still holds the component, so
    // these extra references must go first.
    awoken.clear();

    for (const auto& node : nodes) {
        // A node may already be buried here, for example when it lay inside an earlier node of the
        // list.
        if (node->IsDestroyed()) continue;
        Scene& scene = node->GetScene();
        const Node* parent = node->parent;
        node->Detach();
        Bury(*node, scene, abandon);
        if (parent) parent->Notify(&Component::OnChildrenChanged);
    }
}

void Scenes::DestroyNow(Component& component) {
    const auto pin = std::static_pointer_cast<Component>(component.shared_from_this());
    component.SetEnabled(false);
    if (component.awoken) Guarded([&] { component.OnDestroy(); });
    Node& node = component.GetNode();
    // After this the pin is the one reference held here, as the use count test in Bury expects.
    std::erase(node.components, pin);
    Bury(pin, node.GetScene(), false);
}

void Scenes::Bury(Node& node, Scene& scene, bool abandon) {
    for (const auto& component : std::exchange(node.components, {})) Bury(component, scene, abandon);
    for (const auto& child : std::exchange(node.children, {})) {
        // Somebody may still hold the child, and it must not point at a parent that is gone.
        child->parent = nullptr;
        Bury(*child, scene, abandon);
    }
    node.MarkDestroyed();
}

void Scenes::Bury(const std::shared_ptr<Component>& component, Scene& scene, bool abandon) {
    component->node = nullptr;
    component->live = false;
    if (abandon) return component->Abandon();
    component->MarkDestroyed();
    // The caller's pointer accounts for one reference. Anything beyond that keeps the component
    // alive, so it is remembered weakly for UnloadNow to abandon later; expired entries are swept
    // out first to keep the list short.
    if (component.use_count() > 1) {
        std::erase_if(scene.departed, [](const auto& weak) { return weak.expired(); });
        scene.departed.push_back(component);
    }
}

}  // namespace Engine
