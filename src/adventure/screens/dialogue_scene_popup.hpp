#pragma once

#include <string>
#include <vector>

#include "adventure/adventure_progress.hpp"
#include "adventure/data/dialogue_data.hpp"
#include "engine/scene/template.hpp"
#include "framework/screens/screen.hpp"

namespace Halvery::Vantrel::Screens {

struct DialogueScenePopupParameters : ScreenParameters {
    std::string WorldKey;
    int MapIndex = 0;
    /// Empty for a map's own dialogue.
    std::string LocationKey;
    CutsceneType Type = CutsceneType::Intro;
    /// Runs when the popup exits, for whatever reason.
    Action Completed;
};

/// Hosts one scene of the adventure's story.
class DialogueScenePopup : public Screen {
public:
    static constexpr const char* GUIName = "DialogueScenePopup";

    static void DisplayLocationDialogue(const PelkAdventureProgressIdentifier& progressId, CutsceneType type,
                                        Action completed = {});
    static void DisplayMapDialogue(const std::string& worldKey, int mapIndex, CutsceneType type, Action completed = {});

private:
    void Bind(Binder& bind) override;
    void OnEnter() override;
    void OnExit() override;
    bool ShowScene();
    Task<> CloseNextFrame();

    Ref<Node> container;
    std::vector<Template> sceneTemplates;
};

}  // namespace Halvery::Vantrel::Screens
