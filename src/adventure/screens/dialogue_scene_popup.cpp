/*
 * Opens a popup that plays one story dialogue of the adventure and tells the caller when it is
 * over. The static display methods pack world, map, location and cutscene type into parameters and
 * activate the popup. On entry it looks up the dialogue by a key built from them and instantiates
 * the matching scene template in its container. OnExit runs the completion callback, so a caller
 * can wait for it even when no scene could be shown.
 */
#include "adventure/screens/dialogue_scene_popup.hpp"

#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/views/dialogue_controller.hpp"
#include "app/data/game_data_manager.hpp"
#include "engine/scene/binder.hpp"

namespace Halvery::Vantrel::Screens {

namespace {

constexpr const char* PlaceHolderDialogue = "PlaceHolderDialogue";

// Falls back to the shared placeholder entry and returns null only if that is missing too, in
// which case ShowScene gives up.
DialogueData* FindDialogueOrPlaceholder(const std::string& key) {
    auto& dialogues = GameDataManager::Instance().DialoguesData();
    if (DialogueData* dialogue = dialogues.Find(key)) return dialogue;
    Log::Warning("Missing dialogue config for '{}'. Using placeholder dialog instead.", key);
    DialogueData* placeholder = dialogues.Find(PlaceHolderDialogue);
    if (!placeholder) Log::Error("Missing dialogue config for '{}'", PlaceHolderDialogue);
    return placeholder;
}

}  // namespace

REGISTER_COMPONENT(DialogueScenePopup);

void DialogueScenePopup::DisplayLocationDialogue(const PelkAdventureProgressIdentifier& progressId, CutsceneType type,
                                                 Action completed) {
    DialogueScenePopupParameters parameters;
    parameters.WorldKey = progressId.WorldKey;
    parameters.MapIndex = progressId.MapIndex;
    parameters.LocationKey = progressId.LocationKey;
    parameters.Type = type;
    parameters.Completed = std::move(completed);
    UI().ActivateGUI(GUIName, parameters);
}

void DialogueScenePopup::DisplayMapDialogue(const std::string& worldKey, int mapIndex, CutsceneType type,
                                            Action completed) {
    // Leaves the location key empty, which marks the dialogue as the map's own.
    DisplayLocationDialogue({worldKey, mapIndex}, type, std::move(completed));
}

void DialogueScenePopup::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind("container", container);
    bind.Attribute("sceneTemplates", sceneTemplates);
}

void DialogueScenePopup::OnEnter() {
    // A scene from an earlier entry would otherwise stay beside the new one.
    container->DestroyChildren();
    if (!ShowScene()) CloseNextFrame();
}

bool DialogueScenePopup::ShowScene() {
    const auto parameters = GetParameters<DialogueScenePopupParameters>();
    if (!parameters) return false;
    DialogueData* dialogue = FindDialogueOrPlaceholder(PelkAdventureManager::GetDialogueKey(
        parameters->WorldKey, parameters->MapIndex, parameters->LocationKey, parameters->Type));
    if (!dialogue) return false;

    const auto scene = std::ranges::find(sceneTemplates, dialogue->TemplateName, &Template::Name);
    if (scene == sceneTemplates.end()) {
        std::vector<std::string> names;
        for (const Template& sceneTemplate : sceneTemplates) names.push_back(sceneTemplate.Name());
        Log::Error("The template '{}' of dialogue '{}' is not among the scenes of {}: [{}]", dialogue->TemplateName,
                   dialogue->DialogueKey, GUIName, fmt::join(names, ", "));
        return false;
    }
    // The controller's callback closes the popup, and that in turn leads to OnExit and the
    // caller's callback.
    scene->Instantiate<ThaumerCore::Views::DialogueController>(container.Get()).Initialize(*dialogue, WhileAlive([] {
        UI().DeactivateGUI(GUIName);
    }));
    return true;
}

// Waits a frame so that the popup is not deactivated from within its own OnEnter.
Task<> DialogueScenePopup::CloseNextFrame() {
    co_await NextFrame();
    Deactivate();
}

void DialogueScenePopup::OnExit() {
    Screen::OnExit();
    const auto parameters = GetParameters<DialogueScenePopupParameters>();
    // Empties the stored callback before calling it, so a second exit with the same parameters
    // cannot run it again.
    if (parameters && parameters->Completed) std::exchange(parameters->Completed, {})();
}

}  // namespace Halvery::Vantrel::Screens
