#pragma once

#include "framework/pools/extendable_pool.hpp"
#include "framework/pools/pool_type.hpp"

namespace Ostrell::Tamber {

class PooledObject;

struct PooledObjectListener {
    virtual ~PooledObjectListener() = default;
    virtual void OnGet(PooledObject& pooled) = 0;
    virtual void OnReturn(PooledObject& pooled) = 0;
};

/// Marks a pooled copy. A pool adds it to a template without one, but only after the copy has woken.
class PooledObject : public Component, public IPoolableObject<PooledObject> {
public:
    /// Gives the copy back to the pool that handed it out, if any.
    void Return();
    void AddListener(Ref<PooledObjectListener> listener);
    void RemoveListener(const Ref<PooledObjectListener>& listener) { std::erase(listeners, listener); }

    void OnGet(ExtendablePool<PooledObject>& source) override;
    void OnReturn() override;

protected:
    void Bind(Binder& bind) override;

private:
    void Tell(void (PooledObjectListener::*news)(PooledObject&));

    Ref<ExtendablePool<PooledObject>> pool;
    std::vector<Ref<PooledObjectListener>> listeners;
};

/// These do nothing for a view that is missing or did not come from a pool.
void ReturnToPool(const Ref<Node>& node);
void ReturnToPool(const Ref<Component>& view);

/// Returns them all and empties the list.
template <class T>
void ReturnToPool(std::vector<Ref<T>>& views) {
    for (const Ref<T>& view : std::exchange(views, {})) ReturnToPool(view);
}

/// A pool of copies of a template, each handed out placed as the template is.
class ExtendablePooledObject : public ExtendablePool<PooledObject> {
public:
    ExtendablePooledObject(Template source, Node& idleParent)
        : ExtendablePool(source.Name(), idleParent), templateObject(source) {}

    Template GetTemplate() const { return templateObject; }

protected:
    PooledObject& InstantiateTemplate() override;
    void OnBeforeGet(PooledObject& copy) override;

private:
    Template templateObject;
};

struct PoolMetaData {
    PoolType Type = PoolType::Unset;
    Template Source;
    int InitialSize = 0;
};

/// One kind of view. Its node holds the idle copies.
class Pool : public Component {
public:
    void Initialize(const PoolMetaData& entry);
    void SetInitialSize(int initialSize, std::shared_ptr<FillBudget> budget, Action onPoolPopulated);

    /// Shown, and under the pool's own node unless given a parent.
    Ref<PooledObject> Get(Node* newParent = nullptr, Keep keep = Keep::Local) { return Copies().Get(newParent, keep); }
    template <class T>
    Ref<T> Get(Node* newParent = nullptr, Keep keep = Keep::Local) {
        const Ref<PooledObject> copy = Get(newParent, keep);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    void Return(const Ref<Node>& node);
    void EmptyPool() { Copies().Empty(); }

    PoolType Type() const { return type; }
    const Placement& TemplateTransform() const { return Copies().GetTemplate().GetPlacement(); }
    int PoolSize() const { return Copies().PoolSize(); }
    bool Populated() const { return internalPool && internalPool->Populated(); }

protected:
    void OnDestroy() override;

private:
    ExtendablePooledObject& Copies() const { return *Ref<ExtendablePooledObject>(internalPool); }

    PoolType type = PoolType::Unset;
    std::shared_ptr<ExtendablePooledObject> internalPool;
};

}  // namespace Ostrell::Tamber
