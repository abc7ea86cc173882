#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.hpp"
#include "framework/component_singleton.hpp"

namespace Halvery::DEVEzaduv {

enum class LoadSceneMode { Single, Additive };

/// How a scene enters the stack. Derive from it to hand the scene its arguments.
struct SceneMetaData {
    /// What an additive load does when the scene is already there.
    NESTED_NAMED_ENUM(ExistingSceneRule, RecreateOnTop, PopScenesOnTop);

    SceneMetaData(std::string scene, bool setActiveOnLoaded, bool unloadWhenCovered,
                  DEVEzaduv::LoadSceneMode loadSceneMode, ExistingSceneRule existingSceneRule)
        : Scene(std::move(scene)),
          SetActiveOnLoaded(setActiveOnLoaded),
          UnloadWhenCovered(unloadWhenCovered),
          LoadSceneMode(loadSceneMode),
          ExistingRule(existingSceneRule) {}
    virtual ~SceneMetaData() = default;

    std::string Scene;
    bool SetActiveOnLoaded;
    bool UnloadWhenCovered;
    DEVEzaduv::LoadSceneMode LoadSceneMode;
    ExistingSceneRule ExistingRule;
};

/// Keeps the loaded scenes as a stack: the one loaded last is the top.
class SceneController : public SceneSingleton<SceneController> {
public:
    Event<Ref<Scene>> TopSceneChanged;

    void LoadScene(std::shared_ptr<SceneMetaData> sceneMetaData);
    /// Replaces all scenes.
    void LoadScene(std::string scene);
    /// Waits for a load that is under way. Ignores a scene that was not loaded through here.
    Task<> UnloadScene(std::string sceneName);
    void PopTopScene();
    void PopAdditiveScene(const Scene& scene);
    void PopAdditiveScenes(const std::vector<Ref<Scene>>& scenes);

    /// Null when there is no record, or it is of another type.
    template <class T = SceneMetaData>
    std::shared_ptr<T> GetSceneMetaData(std::string_view sceneName) const {
        return std::dynamic_pointer_cast<T>(metaDataCache.ValueOr(sceneName));
    }
    template <class T = SceneMetaData>
    std::shared_ptr<T> GetSceneMetaData(const Scene& scene) const {
        return GetSceneMetaData<T>(scene.Name());
    }

    bool IsActiveScene(std::string_view sceneName) const;
    void OnTopSceneChanged(const Ref<Scene>& scene) const { TopSceneChanged.Raise(scene); }

private:
    void Awake() override;
    Task<> Load(std::string sceneName, LoadSceneMode mode);
    void OnSceneLoaded(const Ref<Scene>& scene);
    void OnSceneUnloaded();

    OrderedMap<std::string, std::shared_ptr<SceneMetaData>> metaDataCache;
    OrderedMap<std::string, Task<>> loadsInProgress;
    bool activateNextLoadedScene = false;
};

namespace SceneExtensions {

template <class T>
std::shared_ptr<T> GetSceneMetaData(const Component& component) {
    return SceneController::Instance().GetSceneMetaData<T>(component.GetNode().GetScene());
}

inline bool IsSameScene(const Component& component, const Scene& scene) {
    return &component.GetNode().GetScene() == &scene;
}

}  // namespace SceneExtensions
}  // namespace Halvery::DEVEzaduv
