/*
 * Carries out scene loads and unloads through the global Scenes object, whose list of loaded
 * scenes serves as the stack. LoadScene decides which scenes must go, pops them, records the
 * metadata and starts Load, which ends in a later frame; OnSceneLoaded then completes the request.
 * A popped scene stays in the stack until the end of the frame, and the index arithmetic here
 * counts on that.
 */
#include "app/scenes/scene_controller.hpp"

#include <algorithm>

namespace Halvery::DEVEzaduv {
namespace {

const std::vector<std::shared_ptr<Scene>>& Stack() {
    return Global<Scenes>().Loaded();
}

bool CanPop() {
    if (Stack().size() > 1) return true;
    Log::Error("[SceneController] There is only one scene in the scene stack. Aborting popping top scene.");
    return false;
}

}  // namespace

REGISTER_COMPONENT(SceneController);

void SceneController::Awake() {
    Global<Scenes>().SceneLoaded.Subscribe(this, &SceneController::OnSceneLoaded);
    Global<Scenes>().SceneUnloaded.Subscribe(this, &SceneController::OnSceneUnloaded);
}

void SceneController::LoadScene(std::string scene) {
    LoadScene(std::make_shared<SceneMetaData>(std::move(scene), true, false, LoadSceneMode::Single,
                                              SceneMetaData::ExistingSceneRule::RecreateOnTop));
}

void SceneController::LoadScene(std::shared_ptr<SceneMetaData> sceneMetaData) {
    if (!sceneMetaData) return Log::Error("[SceneController] No SceneMetaData found. Unable to load next scene.");
    const std::string name = sceneMetaData->Scene;
    if (name.empty()) return Log::Error("[SceneController] No scene set in SceneMetaData. Cannot load a null scene.");

    std::vector<Ref<Scene>> toPop;
    // Two rules can pick the same scene, such as a top scene that unloads when covered and is also
    // to be recreated. It must be popped only once.
    const auto pop = [&](const Ref<Scene>& scene) {
        if (std::ranges::count(toPop, scene) == 0) toPop.push_back(scene);
    };
    if (!Stack().empty()) {
        if (const auto top = GetSceneMetaData(*Stack().back()); top && top->UnloadWhenCovered) pop(Stack().back());
    }

    bool mustLoad = true;
    const Ref<Scene> existing = Global<Scenes>().Find(name);
    if (existing && sceneMetaData->LoadSceneMode == LoadSceneMode::Additive) {
        Log::Info("[SceneController] Scene already in scene stack, applying rule {}.", sceneMetaData->ExistingRule);
        if (sceneMetaData->ExistingRule == SceneMetaData::ExistingSceneRule::RecreateOnTop) {
            pop(existing);
        } else {
            // Collects what lies above the wanted scene, from the top down: in a stack A, B, C
            // with B wanted, only C goes. The bound i > 0 spares the bottom scene and stops the
            // unsigned index before it wraps.
            for (std::size_t i = Stack().size() - 1; i > 0 && Stack()[i]->Name() != name; --i) pop(Stack()[i]);
            // The wanted scene is itself on the list when it is the top and unloads when covered.
            // It then has to be loaded anew.
            mustLoad = std::ranges::count(toPop, existing) > 0;
            if (!mustLoad) OnTopSceneChanged(existing);
        }
    }

    PopAdditiveScenes(toPop);
    // Stored after the popping, because PopAdditiveScene erases the record under the scene's name,
    // and a recreated scene has the same name.
    metaDataCache[name] = sceneMetaData;
    if (!mustLoad) return;
    activateNextLoadedScene = sceneMetaData->SetActiveOnLoaded;
    // Load waits at least one frame before LoadNow, so this entry is in place before OnSceneLoaded
    // erases it.
    loadsInProgress[name] = Load(name, sceneMetaData->LoadSceneMode);
}

Task<> SceneController::Load(std::string sceneName, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Unloads directly, not through PopAdditiveScene, which refuses when there is only one
        // scene.
        for (const auto& scene : Stack()) Global<Scenes>().Unload(scene->Name());
    }
    // A popped copy goes at the end of the frame, which may be the next one when this runs between frames.
    co_await NextFrame();
    if (Global<Scenes>().Find(sceneName)) co_await NextFrame();
    Global<Scenes>().LoadNow(sceneName);
}

void SceneController::OnSceneLoaded(const Ref<Scene>& scene) {
    loadsInProgress.erase(scene->Name());
    if (activateNextLoadedScene) Global<Scenes>().SetActive(*scene);
    OnTopSceneChanged(scene);
}

void SceneController::OnSceneUnloaded() {
    auto& scenes = Global<Scenes>();
    // Steps in only while the persistent scene is the active one; any other active scene is left
    // as it is.
    if (&scenes.Active() == &scenes.Persistent() && !Stack().empty()) scenes.SetActive(*Stack().back());
}

Task<> SceneController::UnloadScene(std::string sceneName) {
    if (!metaDataCache.contains(sceneName)) co_return;
    co_await loadsInProgress.ValueOr(sceneName);
    // Looked up after the wait, since the stack may have changed in the meantime.
    if (const Scene* scene = Global<Scenes>().Find(sceneName)) PopAdditiveScene(*scene);
}

void SceneController::PopTopScene() {
    if (!CanPop()) return;
    PopAdditiveScene(*Stack().back());
    // The popped scene is still in the stack, so the new top is second from the end: index 1 of
    // three scenes. Without the CanPop test above, a stack of one would make the unsigned
    // subtraction wrap.
    OnTopSceneChanged(Stack()[Stack().size() - 2]);
}

void SceneController::PopAdditiveScene(const Scene& scene) {
    if (!CanPop()) return;
    metaDataCache.erase(scene.Name());
    Global<Scenes>().Unload(scene.Name());
}

void SceneController::PopAdditiveScenes(const std::vector<Ref<Scene>>& scenes) {
    for (const auto& scene : scenes) PopAdditiveScene(*scene);
}

bool SceneController::IsActiveScene(std::string_view sceneName) const {
    return Global<Scenes>().Active().Name() == sceneName;
}

}  // namespace Halvery::DEVEzaduv
