#include "framework/pools/pool.hpp"

#include "engine/scene/binder.hpp"

namespace Ostrell::Tamber {

void PooledObject::Bind(Binder& bind) {
    // The manager takes the size from the template; reading it here checks it, and marks it as known.
    int poolSize = 0;
    bind.Attribute("poolSize", poolSize);
}

void PooledObject::Return() {
    if (pool) pool->Return(this);
}

void PooledObject::AddListener(Ref<PooledObjectListener> listener) {
    if (!std::ranges::count(listeners, listener)) listeners.push_back(std::move(listener));
}

void PooledObject::OnGet(ExtendablePool<PooledObject>& source) {
    pool = source;
    Tell(&PooledObjectListener::OnGet);
}

void PooledObject::OnReturn() {
    Tell(&PooledObjectListener::OnReturn);
}

void PooledObject::Tell(void (PooledObjectListener::*news)(PooledObject&)) {
    for (const auto& listener : std::vector(listeners)) {
        if (listener) (listener.Get()->*news)(*this);
    }
}

void ReturnToPool(const Ref<Node>& node) {
    if (auto* pooled = node ? node->GetComponent<PooledObject>() : nullptr) pooled->Return();
}

void ReturnToPool(const Ref<Component>& view) {
    if (view) ReturnToPool(Ref<Node>(view->GetNode()));
}

PooledObject& ExtendablePooledObject::InstantiateTemplate() {
    Node& copy = templateObject.Instantiate(&*parent);
    auto* pooled = copy.GetComponent<PooledObject>();
    return Enlist(pooled ? *pooled : copy.AddComponent<PooledObject>());
}

void ExtendablePooledObject::OnBeforeGet(PooledObject& copy) {
    copy.GetNode().SetPlacement(templateObject.GetPlacement());
}

void Pool::Initialize(const PoolMetaData& entry) {
    type = entry.Type;
    if (!entry.Source) return Log::Error("Could not find template");
    GetNode().SetWorldPosition(Vec3(0));
    GetNode().SetWorldRotation(NoRotation);
    GetNode().SetLocalScale(1);
    internalPool = std::make_shared<ExtendablePooledObject>(entry.Source, GetNode());
}

void Pool::SetInitialSize(int initialSize, std::shared_ptr<FillBudget> budget, Action onPoolPopulated) {
    Copies().SetInitialSizeAcrossFrames(initialSize, std::move(budget), std::move(onPoolPopulated));
}

void Pool::Return(const Ref<Node>& node) {
    if (node) Copies().Return(node->GetComponent<PooledObject>());
}

void Pool::OnDestroy() {
    if (internalPool) internalPool->Abandon();
}

REGISTER_COMPONENT(PooledObject);

}  // namespace Ostrell::Tamber
