/*
 * Puts location views on a map's anchors and takes each one from locked, through its reveal, to
 * being entered. The map picks an anchor and a template, the anchor creates the view and hands it
 * its arriving path, and Populate then works out the state, so the path must be set before it. A
 * newly unlocked location plays a chain of callbacks: the previous location's outro, the path, the
 * lock. A click leads to the goblin popup, a locked message, or the intro and the transition to
 * the opponent screen.
 */
#include "adventure/views/map_views.hpp"

#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/pelk_goblin_manager.hpp"
#include "adventure/screens/dialogue_scene_popup.hpp"
#include "adventure/screens/goblin_popup_parameters.hpp"
#include "adventure/screens/pelk_select_opponent_screen_parameters.hpp"
#include "adventure/screens/world_map_to_location_transition.hpp"
#include "app/asset_utility.hpp"
#include "app/audio/sound_id.hpp"
#include "engine/scene/binder.hpp"
#include "framework/popups/popup_parameters.hpp"

namespace Halvery::Zelvora::Views {

REGISTER_COMPONENT(PelkAdventureLocationView);
REGISTER_COMPONENT(PelkAdventureLocationAnchor);
REGISTER_COMPONENT(PelkAdventureMapView);
REGISTER_COMPONENT(PelkAdventureGoblinView);

void RemoveChildren(Node& parent) {
    // Hides the children first, so that none is seen if its destruction takes effect later.
    for (const Ref<Node>& child : parent.ChildRefs()) child->SetActive(false);
    parent.DestroyChildren();
}

void PelkAdventureLocationView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind.Optional("scenery", background);
    bind("dialogueButtons", dialogueButtons);
    bind("lock", lockView);
    bind("progress", progressInfo);
    bind("arrowContainer", tutorialArrowContainer);
    bind("goblinContainer", goblinContainer);
    bind.All("goblinEffect", goblinEffects);
    bind.OnClick("enter", &PelkAdventureLocationView::OnLocationButtonClicked);
}

bool PelkAdventureLocationView::Populate(const PelkAdventureLocationData& locationData,
                                         const PelkAdventureProgressIdentifier& place, Toggle& dialoguesToggle) {
    PelkAdventureManager& adventure = PelkAdventureManager::Instance();
    progressId = place;
    isLocked = !adventure.IsLocationUnlocked(place);
    isCompleted = adventure.IsLocationCompleted(place);
    const bool justUnlocked =
        adventure.WasNewLocationUnlocked(place.WorldKey) && adventure.LocationJustUnlocked == place;
    // isLocked is already false during a reveal; this flag alone keeps the locked look until the
    // lock has opened.
    isRevealing = justUnlocked && !isLocked;

    // InstantiateGoblin turns these effects on, so it has to come after Populate.
    ShowGoblinVFX(false);
    // The lock is also shown for a location just unlocked, since the reveal still has to play its
    // opening.
    SetActive(lockView, justUnlocked || isLocked);
    RefreshView();
    dialogueButtons->Initialize(place);
    dialoguesToggle.OnValueChanged.Subscribe(this, &PelkAdventureLocationView::RefreshDialogueButton);
    RefreshDialogueButton(dialoguesToggle.IsOn());
    progressInfo->Populate(locationData, place);
    return justUnlocked;
}

// Settles the look at once, except in a reveal: there the path and the lock are left to the
// animations, which start from the locked state.
void PelkAdventureLocationView::RefreshView() {
    SetAnimatorsLockedFlag(isLocked || isRevealing);
    if (isRevealing) return StartReveal();
    if (arrivingPath) arrivingPath->SetTraveled(!isLocked);
    if (isLocked) {
        lockView->PlayIdle();
    } else {
        lockView->PlayOff();
    }
}

void PelkAdventureLocationView::RefreshDialogueButton(bool isVisible) {
    // Runs again whenever the toggle changes, so the lock is checked here as well: a locked
    // location shows no dialogue buttons even with the toggle on.
    dialogueButtons->SetVisible(isVisible && !isLocked);
    dialogueButtons->Refresh(isLocked, isCompleted);
}

void PelkAdventureLocationView::StartReveal() {
    const PelkAdventureManager& adventure = PelkAdventureManager::Instance();
    const auto previous = adventure.GetPreviousProgressId(progressId);
    // Without a previous location, or with one that has no outro, the reveal starts straight away.
    if (previous && adventure.LocationDialogueExists(*previous, CutsceneType::Outro)) {
        DialogueScenePopup::DisplayLocationDialogue(*previous, CutsceneType::Outro,
                                                    WhileAlive([this] { RunUnlockSequence(); }));
    } else {
        RunUnlockSequence();
    }
}

void PelkAdventureLocationView::RunUnlockSequence() {
    if (arrivingPath) {
        arrivingPath->Travel(WhileAlive([this] { OpenLock(); }));
    } else {
        OpenLock();
    }
}

void PelkAdventureLocationView::OpenLock() {
    // The locked flag falls only when the "Open" clip calls back, so the animator and the scenery
    // change at the moment the clip chooses; the sound does not wait for it.
    lockView->PlayOpen([this] {
        SetAnimatorsLockedFlag(false);
        isRevealing = false;
    });
    PlaySound(SoundId::Discovery);
}

void PelkAdventureLocationView::SetAnimatorsLockedFlag(bool value) {
    animator->SetBool(LOCKED_KEY, value);
    if (background) background->Populate(value);
}

void PelkAdventureLocationView::ShowGoblinVFX(bool show) {
    for (const Ref<Node>& effect : goblinEffects) effect->SetActive(show);
}

void PelkAdventureLocationView::InstantiateGoblin(const Template& goblinTemplate, const GoblinOpponent& goblin) {
    goblinTemplate.Instantiate<PelkAdventureGoblinView>(goblinContainer.Get()).Populate(goblin);
    ShowGoblinVFX(true);
}

void PelkAdventureLocationView::InstantiateTutorialArrow(const Template& arrowTemplate) {
    tutorialArrow = &arrowTemplate.Instantiate(tutorialArrowContainer.Get());
}

void PelkAdventureLocationView::OnLocationButtonClicked() {
    // Tested before the lock, so a location the goblin blocks opens the goblin popup even while it
    // is locked.
    if (PelkGoblinManager::Instance().IsLocationBlocked(progressId)) {
        UI().ActivateGUI(GoblinPopupName);
    } else if (isLocked) {
        PlaySound(SoundId::Error);
        ShowSmallPopup(Localized("UI_AdventureMap_LocationLocked_Message"));
    } else {
        Enter();
    }
    // A click removes the arrow whatever it led to; the pointer is cleared with it, so the next
    // click finds nothing to destroy.
    if (tutorialArrow) std::exchange(tutorialArrow, {})->Destroy();
}

void PelkAdventureLocationView::Enter() {
    PelkAdventureManager& adventure = PelkAdventureManager::Instance();
    if (!adventure.WasLocationIntroDialogueShown(progressId) &&
        adventure.LocationDialogueExists(progressId, CutsceneType::Intro)) {
        DialogueScenePopup::DisplayLocationDialogue(progressId, CutsceneType::Intro,
                                                    WhileAlive([this] { GoToSelectOpponent(); }));
    } else {
        GoToSelectOpponent();
    }
    // Has to follow the check above, which would otherwise find the intro already shown and skip
    // it. It also marks a location that has no intro.
    adventure.MarkLocationIntroDialogueAsShown(progressId);
}

void PelkAdventureLocationView::GoToSelectOpponent() {
    PelkSelectOpponentScreenParameters bossSelection;
    // The opponent screen is not opened here: its name and parameters travel with the transition,
    // whose own template comes from the world's data.
    bossSelection.ProgressId = progressId;
    TransitionParameters transition;
    transition.TransitionGUIName =
        PelkAdventureManager::Instance().GetWorldData(progressId.WorldKey)->TransitionTemplate;
    transition.NextGUIName = PelkSelectOpponentScreenParameters::GUIName;
    transition.NextGUIParameters = bossSelection;
    transition.NextGUIFlowModeEnter = FlowModeEnter::DISABLE_OTHERS;
    WorldMapToLocationTransition::StartTransition(transition);
}

void PelkAdventureLocationAnchor::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("container", container);
    bind.Optional("arrivingPath", arrivingPath);
}

void PelkAdventureLocationAnchor::Cleanup() {
    RemoveChildren(*container);
}

PelkAdventureLocationView& PelkAdventureLocationAnchor::InstantiateLocation(const Template& locationTemplate) {
    auto& view = locationTemplate.Instantiate<PelkAdventureLocationView>(container.Get());
    view.SetArrivingPath(arrivingPath);
    return view;
}

void PelkAdventureMapView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind.All("anchor", anchors);
    bind.Attribute("placeholderTemplate", placeholderTemplate);
    // InstantiateLocation falls back on the last anchor, so a map without one has nowhere to put a
    // view.
    if (anchors.empty()) bind.Complain("a map needs at least one anchor");
}

PelkAdventureLocationView& PelkAdventureMapView::InstantiateLocation(int anchorIndex, const std::string& locationKey,
                                                                     bool isTestWorld) {
    const Template own = Template::Find(locationKey);
    if (!own && !isTestWorld) Log::Error("Missing template for location '{}'", locationKey);
    if (anchorIndex >= std::ssize(anchors) && !isTestWorld) {
        Log::Error("Can't anchor Location at index {}, only {} anchors available on {}", anchorIndex, anchors.size(),
                   Name());
    }
    // An index past the end takes the last anchor: with three anchors, index 5 becomes min(5, 2) =
    // 2. Outside a test world that is logged above, as is a missing template, which the
    // placeholder replaces.
    const auto& anchor = anchors.at(std::min<std::size_t>(anchorIndex, anchors.size() - 1));
    return anchor->InstantiateLocation(own ? own : placeholderTemplate);
}

void PelkAdventureMapView::Cleanup() {
    for (const auto& anchor : anchors) anchor->Cleanup();
}

void PelkAdventureGoblinView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("portrait", portrait);
    bind.OnClick("challenge", [] { UI().ActivateGUI(GoblinPopupName); });
}

void PelkAdventureGoblinView::Populate(const GoblinOpponent& goblin) {
    AssetUtility::SetPortraitImage(portrait, goblin, true);
}

}  // namespace Halvery::Zelvora::Views
