/*
 * Fills the small pieces that make up a location on the map: its star count, lock, scenery and
 * dialogue buttons. They share no state; whoever owns them feeds each one, and progress is read
 * from PelkAdventureManager when it is needed. The lock reports back through an event in its
 * animation. The dialogue buttons need Initialize before they are shown or pressed, as their
 * lookups use the stored progressId.
 */
#include "adventure/views/location_parts.hpp"

#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/screens/dialogue_scene_popup.hpp"
#include "app/audio/sound_id.hpp"
#include "engine/scene/binder.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Halvery::Zelvora::Views {

REGISTER_COMPONENT(LocationProgressInfo);
REGISTER_COMPONENT(PelkLocationLockView);
REGISTER_COMPONENT(LocationBackground);
REGISTER_COMPONENT(LocationDialogueButtons);

void LocationProgressInfo::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("locationName", nameText);
    bind("stars", starsText);
    bind("starsBar", progressBar);
}

void LocationProgressInfo::Populate(const PelkAdventureLocationData& locationData,
                                    const PelkAdventureProgressIdentifier& progressId, int currentStarsOffset) {
    const auto* record = PelkAdventureManager::Instance().GetLocationProgress(progressId);
    // The offset shifts the count but not the maximum. With four opponents and a MaxMasteryIndex
    // of 3, say, 6 stars read 6/12 and fill the bar to 50; with no opponents the divisor becomes 1
    // instead of 0.
    int stars = currentStarsOffset;
    for (const std::string& boss : locationData.Opponents) stars += PelkAdventureManager::GetBossMastery(record, boss);
    const int maximum = PelkAdventureManager::MaxMasteryIndex * static_cast<int>(locationData.Opponents.size());

    SetText(nameText, locationData.Name);
    SetText(starsText, fmt::format("{}/{}", stars, maximum));
    progressBar->Progress = 100.0f * static_cast<float>(stars) / static_cast<float>(std::max(maximum, 1));
    progressBar->Refresh();
}

void PelkLocationLockView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind.Method("OpenAnimationCallbackTrigger", &PelkLocationLockView::OpenAnimationCallbackTrigger);
}

// Holds one callback: a second call before the clip's event replaces the first, which then never
// runs.
void PelkLocationLockView::PlayOpen(Action callback) {
    opened = std::move(callback);
    animator->Play("Open");
}

void PelkLocationLockView::OpenAnimationCallbackTrigger() {
    // Taken out before the call, so that a callback which starts PlayOpen again does not have its
    // new callback wiped.
    if (opened) std::exchange(opened, {})();
}

void LocationBackground::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
}

void LocationDialogueButtons::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("intro", introButton);
    bind("outro", outroButton);
    bind.OnClick("intro", &LocationDialogueButtons::PlayIntro);
    bind.OnClick("outro", &LocationDialogueButtons::PlayOutro);
}

void LocationDialogueButtons::SetVisible(bool isVisible) {
    const PelkAdventureManager& adventure = PelkAdventureManager::Instance();
    SetActive(isVisible);
    SetActive(introButton, isVisible && adventure.LocationDialogueExists(progressId, CutsceneType::Intro));
    SetActive(outroButton, isVisible && adventure.LocationDialogueExists(progressId, CutsceneType::Outro));
}

void LocationDialogueButtons::Refresh(bool isLocked, bool isCompleted) {
    introButton->SetInteractable(!isLocked);
    outroButton->SetInteractable(isCompleted);
}

void LocationDialogueButtons::PlayIntro() {
    PlaySound(SoundId::ButtonClick);
    // Marked here too, so that entering the location later does not play the intro again.
    PelkAdventureManager::Instance().MarkLocationIntroDialogueAsShown(progressId);
    DialogueScenePopup::DisplayLocationDialogue(progressId, CutsceneType::Intro);
}

void LocationDialogueButtons::PlayOutro() {
    PlaySound(SoundId::ButtonClick);
    DialogueScenePopup::DisplayLocationDialogue(progressId, CutsceneType::Outro);
}

}  // namespace Halvery::Zelvora::Views
