#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace Engine {

class Component;
class Scene;
struct Message;
struct NodeBlueprint;

/// Where a node's rectangle lies in its parent's. Anchors and pivot are fractions; y points up.
struct Placement {
    Vec2 AnchorMin{0.5f};
    Vec2 AnchorMax{0.5f};
    Vec2 Pivot{0.5f};
    /// The pivot's offset from its place between the anchors.
    Vec2 AnchoredPosition{0};
    /// Added to the size that the anchors span.
    Vec2 SizeDelta{100};
    float Z = 0;
    Vec3 Scale{1};
    Quat Rotation = NoRotation;

    static Placement Fill() { return {.AnchorMin = Vec2(0), .AnchorMax = Vec2(1), .SizeDelta = Vec2(0)}; }
    bool operator==(const Placement&) const = default;
};

/// What stays the same when a node changes parent.
enum class Keep { Local, World };
enum class Inactive { Skip, Include };

/// A named rectangle in the tree. A parent owns its children, a node its components.
class Node final : public Object {
public:
    /// Without a parent the node becomes a root of the active scene.
    static Node& Create(std::string name, Node* parent = nullptr);
    ~Node() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    /// "/Root/Child/This".
    std::string Path() const;
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    /// At the end of the frame; until then the node is live and still a child.
    void Destroy();
    void DestroyChildren();

    Node* Parent() const { return parent; }
    void SetParent(Node* newParent, Keep keep = Keep::Local);
    /// Do not add, remove or reorder children while walking this; `ChildRefs` is a snapshot.
    const std::vector<std::shared_ptr<Node>>& Children() const { return children; }
    std::vector<Ref<Node>> ChildRefs() const { return {children.begin(), children.end()}; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Node& Child(int index) const { return *children.at(index); }
    /// A direct child by name, or a path of them such as "frame/title".
    Node* FindChild(std::string_view path) const;
    /// The nearest descendant of that name.
    Node* FindDescendant(std::string_view wanted) const;
    /// True also for the node itself.
    bool IsWithin(const Node& ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Scene& GetScene() const;
    /// Makes the node a root that no scene's unloading destroys.
    void KeepAcrossScenes();

    const std::vector<std::shared_ptr<Component>>& Components() const { return components; }

    template <class T>
    T& AddComponent() {
        const auto component = std::make_shared<T>();
        AddComponent(component);
        return *component;
    }
    void AddComponent(std::shared_ptr<Component> component);

    // `T` is a component class or any interface that components implement.
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(FindOwn(Cast<T>));
    }
    /// On this node or the nearest ancestor.
    template <class T>
    T* GetComponentInParent() const {
        return static_cast<T*>(FindAbove(Cast<T>));
    }
    /// On this node or, depth first, a descendant.
    template <class T>
    T* GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return static_cast<T*>(FindBelow(Cast<T>, inactive));
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        std::vector<Ref<T>> found;
        VisitComponents(
            [&](Component& component) {
                if (auto* match = static_cast<T*>(Cast<T>(component))) found.emplace_back(match);
            },
            inactive);
        return found;
    }
    /// Parents first. The visitor must not change the tree.
    void VisitComponents(const std::function<void(Component&)>& visit, Inactive inactive = Inactive::Skip) const;

    /// Calls the published method of that name on each of this node's components; false when none has it.
    bool Send(std::string_view method, const Message& message);
    /// As `Send`, on this node or the nearest ancestor that has the method.
    bool SendUpwards(std::string_view method, const Message& message);

    const Placement& GetPlacement() const { return placement; }
    void SetPlacement(const Placement& value);
    Vec2 AnchorMin() const { return placement.AnchorMin; }
    Vec2 AnchorMax() const { return placement.AnchorMax; }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchorMin(Vec2 value) { SetAnchors(value, AnchorMax()); }
    void SetAnchorMax(Vec2 value) { SetAnchors(AnchorMin(), value); }
    Vec2 Pivot() const { return placement.Pivot; }
    void SetPivot(Vec2 value);
    Vec2 AnchoredPosition() const { return placement.AnchoredPosition; }
    void SetAnchoredPosition(Vec2 value);
    Vec2 SizeDelta() const { return placement.SizeDelta; }
    void SetSizeDelta(Vec2 value);
    /// The lower-left and upper-right corners, from their anchors.
    Vec2 OffsetMin() const { return AnchoredPosition() - SizeDelta() * Pivot(); }
    Vec2 OffsetMax() const { return OffsetMin() + SizeDelta(); }
    void SetOffsets(Vec2 min, Vec2 max);

    Vec2 Size() const { return size; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    /// False when its template gave it no width (axis 0) or no height (axis 1), which leaves that to a layout.
    bool HasAuthoredSize(int axis) const;
    /// Whatever the anchors are.
    void SetSize(Vec2 value) { SetSizeDelta(SizeDelta() + value - size); }
    /// In the node's own space, whose origin is the pivot.
    Rect LocalRect() const { return Rect::FromCorners(-size * Pivot(), size * (1.0f - Pivot())); }

    /// The pivot, from the parent's pivot.
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 value);
    Vec3 LocalScale() const { return placement.Scale; }
    void SetLocalScale(Vec3 value);
    void SetLocalScale(float value) { SetLocalScale(Vec3(value)); }
    Quat LocalRotation() const { return placement.Rotation; }
    void SetLocalRotation(Quat value);
    Vec3 LocalEulerAngles() const { return ToEuler(placement.Rotation); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

    Vec3 WorldPosition() const { return LocalToWorld()[3]; }
    void SetWorldPosition(Vec3 value);
    Quat WorldRotation() const;
    void SetWorldRotation(Quat value);
    Vec3 WorldScale() const;
    const Mat4& LocalToWorld() const;
    Vec3 ToWorld(Vec3 localPoint) const { return LocalToWorld() * Vec4(localPoint, 1); }
    Vec3 FromWorld(Vec3 worldPoint) const;
    /// Bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;
    /// The upright box around the world corners.
    Rect WorldRect() const;

private:
    friend class Binder;
    friend class Component;
    friend class Scenes;
    friend class TemplateBuilder;

    using Caster = void* (*)(Component&);
    template <class T, class Base = Component>
    static void* Cast(Base& component) {
        return dynamic_cast<T*>(&component);
    }

    explicit Node(std::string nodeName) : name(std::move(nodeName)) {}
    static std::shared_ptr<Node> Make(std::string name);

    void* FindOwn(Caster cast) const;
    void* FindAbove(Caster cast) const;
    void* FindBelow(Caster cast, Inactive inactive) const;

    std::vector<std::shared_ptr<Node>>& Siblings() const;
    void Attach(Node* newParent, Scene* newScene);
    void Detach();
    void RefreshActivity();
    void CollectActivityChanges(bool parentActive, std::vector<std::shared_ptr<Component>>& affected);
    void Notify(void (Component::*hook)()) const;

    Vec2 AnchorPoint() const;
    void Moved();
    void Resize();

    std::string name;
    Node* parent = nullptr;
    /// Set on roots only.
    Scene* scene = nullptr;
    const NodeBlueprint* blueprint = nullptr;
    std::vector<std::shared_ptr<Node>> children;
    std::vector<std::shared_ptr<Component>> components;
    Placement placement;
    Vec2 size{100};
    mutable Mat4 localToWorld{1};
    mutable bool worldIsStale = true;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    int layer = 0;
};

}  // namespace Engine
