#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/work_slice.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/template.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

template <class T>
class ExtendablePool;

template <class T>
struct IPoolableObject {
    virtual ~IPoolableObject() = default;
    virtual void OnGet(ExtendablePool<T>& pool) = 0;
    virtual void OnReturn() = 0;
};

template <class T>
struct IPoolListener {
    virtual ~IPoolListener() = default;
    virtual void OnObjectGet(T& object) = 0;
    virtual void OnObjectReturned(T& object) = 0;
};

/// The time that the pools together may spend on making copies before the frame must go on.
class FillBudget {
public:
    static constexpr Seconds MAX_INIT_TIME_PER_FRAME{0.008};

    Seconds Elapsed() const { return Global<WorkClock>().Now() - start; }
    bool IsSpent() const { return Elapsed() >= MAX_INIT_TIME_PER_FRAME; }
    void Restart() { *this = {}; }

private:
    Seconds start = Global<WorkClock>().Now();
};

/// Hidden copies of one component's node, made as they are needed. The copy returned last is handed out first.
template <class T>
class ExtendablePool : public Object {
public:
    ExtendablePool(Ref<T> original, Node& idleParent) : ExtendablePool(original->Name(), idleParent) {
        prototype = original;
    }

    /// How many copies it has made.
    int PoolSize() const { return poolSize; }
    int AvailableElements() const { return static_cast<int>(idle.size()); }
    bool Populated() const { return populated; }
    void AddListener(Ref<IPoolListener<T>> listener) { listeners.push_back(std::move(listener)); }

    virtual Task<> SetInitialSizeAcrossFrames(int initialSize, std::shared_ptr<FillBudget> budget,
                                              Action onPoolPopulated) {
        while (poolSize < initialSize) {
            T& copy = InstantiateTemplate();
            copy.GetNode().SetActive(false);
            idle.emplace_back(copy);
            if (!budget->IsSpent()) continue;
            co_await EndOfFrame();
            budget->Restart();
        }
        populated = true;
        if (onPoolPopulated) onPoolPopulated();
    }

    /// Missing when the copies it tried had all been destroyed.
    virtual Ref<T> Get(Node* newParent = nullptr, Keep keep = Keep::Local) {
        const Ref<T> copy = TakeLiveCopy();
        if (!copy) return nullptr;
        OnBeforeGet(*copy);
        if (newParent) copy->GetNode().SetParent(newParent, keep);
        copy->GetNode().SetActive(true);
        copy->OnGet(*this);
        Tell(&IPoolListener<T>::OnObjectGet, *copy);
        return copy;
    }

    virtual void Return(Ref<T> copy) {
        if (!copy || !parent) return;
        if (std::ranges::count(idle, copy)) return Log::Error("Object has already been returned!");
        copy->OnReturn();
        copy->GetNode().SetActive(false);
        copy->GetNode().SetParent(parent.Get(), Keep::World);
        idle.push_back(copy);
        Tell(&IPoolListener<T>::OnObjectReturned, *copy);
    }

    /// Destroys the idle copies. Those handed out can still come back.
    void Empty() {
        for (const Ref<T>& copy : std::exchange(idle, {})) {
            if (copy) copy->GetNode().Destroy();
        }
        poolSize = 0;
    }

protected:
    ExtendablePool(std::string name, Node& idleParent) : parent(idleParent), namePrefix(std::move(name)) {}

    virtual T& InstantiateTemplate() { return Enlist(Clone(prototype, &*parent)); }
    virtual void OnBeforeGet(T&) {}

    /// Counts a new copy and gives it its serial name.
    T& Enlist(T& copy) {
        copy.GetNode().SetName(fmt::format("{}-{}", namePrefix, poolSize++));
        return copy;
    }

    Ref<Node> parent;

private:
    Ref<T> TakeLiveCopy() {
        constexpr int Attempts = 3;
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            if (idle.empty()) return InstantiateTemplate();
            const Ref<T> copy = idle.back();
            idle.pop_back();
            if (copy) return copy;
        }
        return nullptr;
    }

    void Tell(void (IPoolListener<T>::*news)(T&), T& copy) const {
        for (const auto& listener : std::vector(listeners)) {
            if (listener) (listener.Get()->*news)(copy);
        }
    }

    Ref<T> prototype;
    std::string namePrefix;
    std::vector<Ref<T>> idle;
    std::vector<Ref<IPoolListener<T>>> listeners;
    int poolSize = 0;
    bool populated = false;
};

}  // namespace Ostrell::Tamber
