#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/component_singleton.hpp"
#include "framework/pools/pool.hpp"

namespace Ostrell::Tamber {

/// Builds the pools and fills them over the first frames. docs/templates.md says how a template gets one.
class PoolManager : public ComponentSingleton<PoolManager> {
public:
    static constexpr int DefaultInitialSize = 5;

    /// Every pool has been filled.
    bool Initialized() const { return initialized; }
    /// Missing, with an error, when there is no such pool.
    Ref<Pool> GetPool(PoolType type) const;
    int GetInitialSizeForPool(PoolType type) const;
    /// `exceptions` are names of pool types.
    void ClearPools(const std::vector<std::string>& exceptions = {});

protected:
    void Bind(Binder& bind) override;
    void Initialize() override;

private:
    void DiscoverEntries();
    Pool& CreatePool(const PoolMetaData& entry);
    void OnPoolPopulated();

    std::vector<PoolMetaData> metaData;
    std::map<PoolType, Ref<Pool>> poolsByType;
    Seconds fillStart{};
    bool initialized = false;
};

/// A view from the pool of that type, shown under `parent`.
template <class T>
Ref<T> TakeFromPool(PoolType type, Node* parent = nullptr, Keep keep = Keep::Local) {
    return PoolManager::Instance().GetPool(type)->Get<T>(parent, keep);
}

}  // namespace Ostrell::Tamber
