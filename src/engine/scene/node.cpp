/*
 * Keeps the node tree: links, activity, searches and messages. A node is owned by its parent's
 * list of children or, as a root, by its scene's list, while the pointers upwards are plain.
 * Changes first put the links and the cached activity in order and only then run component hooks,
 * because hooks may change the tree again. For the same reason code that runs hooks works on
 * copies, indices or references that can be checked.
 */
#include "engine/scene/node.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scenes.hpp"

namespace Engine {

std::shared_ptr<Node> Node::Make(std::string name) {
    // `make_shared` cannot reach the private constructor.
    return std::shared_ptr<Node>(new Node(std::move(name)));
}

Node& Node::Create(std::string name, Node* parent) {
    const auto node = Make(std::move(name));
    node->Attach(parent, parent ? nullptr : &Global<Scenes>().Active());
    // A new node starts out inactive in the hierarchy; this turns it on if its parent is active or
    // it is a root.
    node->RefreshActivity();
    if (parent) parent->Notify(&Component::OnChildrenChanged);
    return *node;
}

// Shared pointers held elsewhere can keep children and components alive, so their plain pointers
// back are cleared.
Node::~Node() {
    for (const auto& child : children) child->parent = nullptr;
    for (const auto& component : components) component->node = nullptr;
}

std::string Node::Path() const {
    return (parent ? parent->Path() : "") + "/" + name;
}

// Under a hidden parent only the node's own flag changes and no component is affected, but the
// parent is still notified.
void Node::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActivity();
    if (parent) parent->Notify(&Component::OnChildrenChanged);
}

void Node::RefreshActivity() {
    // Hooks may move, show or hide nodes, so they run over a list taken beforehand.
    std::vector<std::shared_ptr<Component>> affected;
    // A root counts as active when it belongs to a scene. The list shares ownership, so a hook
    // cannot free a component that is still waiting for its turn.
    CollectActivityChanges(parent ? parent->activeInHierarchy : scene != nullptr, affected);
    for (const auto& component : affected) component->SyncState();
}

void Node::CollectActivityChanges(bool parentActive, std::vector<std::shared_ptr<Component>>& affected) {
    const bool active = parentActive && activeSelf;
    // Nothing below can change if this node does not: when a parent is hidden, a child that was
    // hidden already ends the descent.
    if (active == activeInHierarchy) return;
    activeInHierarchy = active;
    for (const auto& component : components) {
        if (!active) component->StopAllRoutines();
        affected.push_back(component);
    }
    for (const auto& child : children) child->CollectActivityChanges(active, affected);
}

void Node::Notify(void (Component::*hook)()) const {
    // A hook may add components and so reallocate the list, hence the index and the size read anew
    // each time.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        if (component.live) Guarded([&] { (component.*hook)(); });
    }
}

void Node::Destroy() {
    Global<Scenes>().DestroyLater(*this);
}

void Node::DestroyChildren() {
    for (const auto& child : children) child->Destroy();
}

// Throws `MissingObject` for a node with neither parent nor scene.
std::vector<std::shared_ptr<Node>>& Node::Siblings() const {
    return parent ? parent->children : GetScene().roots;
}

// The links are set first because `Siblings` picks the list by them. Give a parent or a scene, not
// both.
void Node::Attach(Node* newParent, Scene* newScene) {
    parent = newParent;
    scene = newScene;
    Siblings().push_back(Shared(this));
    Resize();
    Moved();
}

// The list may hold the last owning pointer, so the caller must keep one of its own during the
// call. The list has to be found before the links are cleared.
void Node::Detach() {
    if (parent || scene) std::erase_if(Siblings(), [this](const auto& sibling) { return sibling.get() == this; });
    parent = nullptr;
    scene = nullptr;
}

void Node::SetParent(Node* newParent, Keep keep) {
    if (newParent == parent) return;
    // `IsWithin` is true for the node itself too, so this also refuses a node as its own parent.
    if (newParent && newParent->IsWithin(*this))
        return Log::Error("{} cannot become a child of {}", Path(), newParent->Path());

    const auto pin = Shared(this);
    // Checked before use below, since the hooks in between may destroy the old parent.
    const Ref<Node> oldParent = parent;
    // World values and the scene depend on the old links and must be read before `Detach`.
    const Vec3 position = WorldPosition(), scale = WorldScale();
    const Quat rotation = WorldRotation();
    const Vec2 oldSize = size;
    Scene* rootScene = newParent ? nullptr : &GetScene();
    Detach();
    Attach(newParent, rootScene);

    if (keep == Keep::World) {
        const Vec3 parentScale = parent ? parent->WorldScale() : Vec3(1);
        SetSize(oldSize);
        SetWorldRotation(rotation);
        // Local scale is world scale over parent scale: 2 under a parent of 4 gives 0.5. An axis
        // where the parent's scale is 0 keeps its local scale instead of the result of dividing by
        // zero.
        SetLocalScale(glm::mix(scale / parentScale, LocalScale(), glm::equal(parentScale, Vec3(0))));
        SetWorldPosition(position);
    }
    RefreshActivity();
    Notify(&Component::OnParentChanged);
    if (oldParent) oldParent->Notify(&Component::OnChildrenChanged);
    if (parent) parent->Notify(&Component::OnChildrenChanged);
}

void Node::KeepAcrossScenes() {
    // Does nothing for a node that is a root already; a child first becomes a root of its present
    // scene.
    SetParent(nullptr, Keep::World);
    const auto pin = Shared(this);
    Detach();
    Attach(nullptr, &Global<Scenes>().Persistent());
}

// Only roots store a scene, so the call climbs to the top.
Scene& Node::GetScene() const {
    if (parent) return parent->GetScene();
    if (!scene) throw MissingObject(typeid(Node));
    return *scene;
}

Node* Node::FindChild(std::string_view path) const {
    const auto slash = path.find('/');
    for (const auto& child : children) {
        if (child->name != path.substr(0, slash)) continue;
        // The first child that matches decides: of two children named "frame", "frame/title"
        // searches only the first.
        return slash == std::string_view::npos ? child.get() : child->FindChild(path.substr(slash + 1));
    }
    return nullptr;
}

Node* Node::FindDescendant(std::string_view wanted) const {
    // The queue grows while it is walked, level by level, so a shallower match wins over a deeper
    // one. The starting node's own name is not tested.
    std::vector<const Node*> queue{this};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (const auto& child : queue[i]->children) {
            if (child->name == wanted) return child.get();
            queue.push_back(child.get());
        }
    }
    return nullptr;
}

bool Node::IsWithin(const Node& ancestor) const {
    return this == &ancestor || (parent && parent->IsWithin(ancestor));
}

int Node::SiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::ranges::find(siblings, this, &std::shared_ptr<Node>::get) - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const int from = SiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    // Keeps the node alive between erase and insert.
    const auto pin = Shared(this);
    siblings.erase(siblings.begin() + from);
    // The index counts after the removal, so it is the final position: moving A to 2 in A, B, C
    // gives B, C, A.
    siblings.insert(siblings.begin() + to, pin);
    if (parent) parent->Notify(&Component::OnChildrenChanged);
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

void Node::AddComponent(std::shared_ptr<Component> component) {
    // `Awake` and `OnEnable` may run inside `SyncState` and need the node and its list to be
    // complete.
    component->node = this;
    components.push_back(component);
    component->SyncState();
}

// The result is a `T*` in disguise and must be cast back to the very type that `cast` was made
// for.
void* Node::FindOwn(Caster cast) const {
    for (const auto& component : components) {
        if (void* match = cast(*component)) return match;
    }
    return nullptr;
}

void* Node::FindAbove(Caster cast) const {
    if (void* match = FindOwn(cast)) return match;
    return parent ? parent->FindAbove(cast) : nullptr;
}

// The starting node is searched even if it is inactive; an inactive child hides its whole branch
// when skipping.
void* Node::FindBelow(Caster cast, Inactive inactive) const {
    if (void* match = FindOwn(cast)) return match;
    for (const auto& child : children) {
        if (inactive == Inactive::Skip && !child->activeSelf) continue;
        if (void* match = child->FindBelow(cast, inactive)) return match;
    }
    return nullptr;
}

void Node::VisitComponents(const std::function<void(Component&)>& visit, Inactive inactive) const {
    for (const auto& component : components) visit(*component);
    for (const auto& child : children) {
        if (inactive == Inactive::Include || child->activeSelf) child->VisitComponents(visit, inactive);
    }
}

bool Node::Send(std::string_view method, const Message& message) {
    bool received = false;
    // Runs over a copy, since a method may add components; `|=` lets each component receive the
    // message.
    for (const auto& component : std::vector(components)) received |= component->Receive(method, message);
    return received;
}

bool Node::SendUpwards(std::string_view method, const Message& message) {
    return Send(method, message) || (parent && parent->SendUpwards(method, message));
}

}  // namespace Engine
