/*
 * Turns a list of template entries into pools, each on its own child node, and fills them on one
 * shared budget. Bind collects the entries from markup and, on request, from the templates.
 * Initialize builds a pool for each entry that has a template, then starts the filling. Each
 * finished pool calls back, and the callback that finds them all full sets the initialized flag.
 * Lookups by type read a map that stays empty until Initialize runs.
 */
#include "framework/pools/pool_manager.hpp"

#include "engine/core/text.hpp"
#include "engine/scene/binder.hpp"

namespace Ostrell::Tamber {

void PoolManager::Bind(Binder& bind) {
    for (const Markup& entry : bind.Element().Children) {
        const auto type = ParseEnum<PoolType>(entry.Get("type"));
        if (!type) {
            entry.Complain(fmt::format("unknown pool type '{}'", entry.Get("type")));
            continue;
        }
        // Without a template attribute the type's own name is looked up as the template, and
        // without a usable size the pool gets 5 copies.
        metaData.push_back({*type, Template::Find(entry.Get("template", entry.Get("type"))),
                            ParseInt(entry.Get("size")).value_or(DefaultInitialSize)});
    }
    // Must follow the loop: discovery skips types already in metaData, so a size given in markup
    // wins over the template's poolSize.
    if (bool discover = false; bind.Attribute("discover", discover) && discover) DiscoverEntries();
}

void PoolManager::DiscoverEntries() {
    for (const PoolType type : EnumValues<PoolType>()) {
        if (std::ranges::count(metaData, type, &PoolMetaData::Type)) continue;
        if (const Template source = Template::Find(ToString(type))) {
            metaData.push_back({type, source, ParseInt(source.Attribute("poolSize")).value_or(DefaultInitialSize)});
        }
    }
}

void PoolManager::Initialize() {
    Log::Info("[PoolManager] Initialize Start");
    std::vector<Ref<Pool>> pools;
    for (const PoolMetaData& entry : metaData) {
        if (entry.Source) {
            pools.emplace_back(CreatePool(entry));
        } else {
            Log::Warning("Pool of type {} is missing its template reference.", entry.Type);
        }
    }

    fillStart = Global<WorkClock>().Now();
    const auto budget = std::make_shared<FillBudget>();
    // Filling waits until every pool is in the map. OnPoolPopulated checks the map, so a pool that
    // filled early could otherwise set the flag before the rest were created.
    for (const auto& pool : pools)
        pool->SetInitialSize(GetInitialSizeForPool(pool->Type()), budget, WhileAlive([this] { OnPoolPopulated(); }));
    // With no pools there is no callback to wait for, and all_of holds for an empty map, so this
    // call finishes initialisation.
    if (pools.empty()) OnPoolPopulated();
}

Pool& PoolManager::CreatePool(const PoolMetaData& entry) {
    Pool& pool = Node::Create(entry.Source.Name(), &GetNode()).AddComponent<Pool>();
    pool.Initialize(entry);
    // emplace leaves an existing entry alone, so GetPool keeps returning the first pool of a type.
    if (!poolsByType.emplace(entry.Type, pool).second)
        Log::Warning("Another pool of type {} already exists.", entry.Type);
    return pool;
}

void PoolManager::OnPoolPopulated() {
    if (initialized || !std::ranges::all_of(poolsByType, [](const auto& entry) { return entry.second->Populated(); }))
        return;
    initialized = true;
    Log::Info("[PoolManager] Initialize End. Elapsed Time: {:.4f}", (Global<WorkClock>().Now() - fillStart).count());
}

Ref<Pool> PoolManager::GetPool(PoolType type) const {
    if (const auto found = poolsByType.find(type); found != poolsByType.end()) return found->second;
    Log::Error("There is no pool with that name! It should be only the object's name.");
    return nullptr;
}

int PoolManager::GetInitialSizeForPool(PoolType type) const {
    const auto found = std::ranges::find(metaData, type, &PoolMetaData::Type);
    return found == metaData.end() ? DefaultInitialSize : found->InitialSize;
}

void PoolManager::ClearPools(const std::vector<std::string>& exceptions) {
    for (const auto& [type, pool] : poolsByType) {
        if (!std::ranges::count(exceptions, ToString(type))) pool->EmptyPool();
    }
}

REGISTER_COMPONENT(PoolManager);

}  // namespace Ostrell::Tamber
