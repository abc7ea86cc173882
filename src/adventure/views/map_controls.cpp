/*
 * Drives the controls around the adventure map: world tabs, numbered map toggles and the prize
 * button. The container builds the tabs and gives each a callback to its ToggleClicked, so a press
 * travels from tab to container to the load callback, and the highlight moves only if that returns
 * true. A world whose level has just been reached takes the same path without a press, while its
 * tab is still being populated. Tabs and map toggles both ask PelkGoblinManager where to show the
 * goblin's beacon.
 */
#include "adventure/views/map_controls.hpp"

#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/pelk_goblin_manager.hpp"
#include "adventure/screens/prize_popup_parameters.hpp"
#include "app/audio/sound_id.hpp"
#include "app/data/game_data_manager.hpp"
#include "engine/scene/binder.hpp"
#include "engine/scene/template.hpp"
#include "events/portal_manager.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "home/options/native_in_app_review_helper.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Zelvora::Views {

REGISTER_COMPONENT(PelkAdventureWorldToggle);
REGISTER_COMPONENT(PelkAdventureWorldTogglesContainer);
REGISTER_COMPONENT(MapToggleController);
REGISTER_COMPONENT(PelkAdventureCardRewardButton);

void PelkAdventureWorldToggle::Bind(Binder& bind) {
    Selectable::Bind(bind);
    bind.Optional("lock", lockView);
    bind.Optional("goblinBeacon", goblinBeacon);
    bind("whenSelected", whenSelected);
    bind.Optional("name", nameText);
}

void PelkAdventureWorldToggle::Populate(std::string key, ClickCallback clickedCallback,
                                        PelkLevelLockView::UnlockCallback finishUnlockCallback) {
    worldKey = std::move(key);
    clicked = std::move(clickedCallback);
    if (lockView) RefreshLock(std::move(finishUnlockCallback));
}

// Picks one of three states. With an unlock level of 10, a level 9 player sees the lock; at level
// 10 the first call plays the unlock and sets WorldRequirementsMet, and later calls find it set
// and show the world open at once.
void PelkAdventureWorldToggle::RefreshLock(PelkLevelLockView::UnlockCallback finishUnlockCallback) {
    const int unlockLevel = CurrentPlayer().WorldUnlockLevel(worldKey);
    // Under the lock's shade the name would show through while the map fades in.
    const bool locked = CurrentPlayer().Level < unlockLevel;
    if (nameText) nameText->SetActive(!locked);
    if (locked) return lockView->ShowLocked(unlockLevel);
    auto& progress = PelkAdventureManager::Instance().GetOrCreateWorldProgressData(worldKey);
    if (progress.WorldRequirementsMet) return lockView->ShowUnlocked();

    lockView->Unlock(std::move(finishUnlockCallback), worldKey);
    clicked(*this);
    progress.WorldRequirementsMet = true;
    const std::vector<int>& levels = GameSettings().AdventureWorldUnlockLevels;
    // Asks for a review only when the world that opens is one at the last level listed: with
    // levels 5, 12 and 20, the opening at 20 asks and the one at 12 does not.
    if (!levels.empty() && unlockLevel == levels.back()) {
        NativeInAppReviewHelper::AttemptRequest(NativeInAppReviewHelper::Trigger_Adventure);
    }
}

void PelkAdventureWorldToggle::Refresh(const std::string& selectedWorldKey) {
    SetInteractable(worldKey != selectedWorldKey);
    whenSelected->SetActive(worldKey == selectedWorldKey);
    BaseComponent::SetActive(goblinBeacon, PelkGoblinManager::Instance().GoblinLocationPath().WorldKey == worldKey);
}

void PelkAdventureWorldToggle::OnPointerClick(PointerEvent&) {
    if (!IsInteractable()) return;
    clicked(*this);
}

void PelkAdventureWorldTogglesContainer::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("events", eventsButton);
}

void PelkAdventureWorldTogglesContainer::InitializeAndSortToggles(
    const OrderedMap<std::string, PelkAdventureWorldData>& worldsData, LoadWorldCallback tryLoadWorldCallback,
    const PelkLevelLockView::UnlockCallback& finishUnlockCallback) {
    // Stored before any tab is populated, because Populate can click a tab at once and
    // ToggleClicked then calls this.
    tryLoadWorld = std::move(tryLoadWorldCallback);
    // The old list is emptied first, so that a highlight set off while the new tabs are built
    // cannot reach a destroyed one.
    for (const auto& toggle : std::exchange(worldToggles, {})) {
        toggle->GetNode().SetActive(false);
        toggle->GetNode().Destroy();
    }
    for (const auto& [worldKey, world] : worldsData) {
        if (world.IsTest() && !PelkAdventureManager::Instance().UseTestWorld) continue;
        const Template tab = Template::Find(world.ToggleTemplate);
        if (!tab) {
            Log::Error("Missing tab template '{}' of world {}", world.ToggleTemplate, world.Name);
            continue;
        }
        auto& toggle = tab.Instantiate<PelkAdventureWorldToggle>(&GetNode());
        toggle.Populate(worldKey, std::bind_front(&PelkAdventureWorldTogglesContainer::ToggleClicked, this),
                        finishUnlockCallback);
        worldToggles.emplace_back(&toggle);
    }
    // The new tabs join the row after the button, so it has to be moved behind them once the loop
    // is done.
    eventsButton->SetAsLastSibling();
    eventsButton->SetActive(PortalManager::Instance().HasUnlockedEvents());
}

void PelkAdventureWorldTogglesContainer::HighlightWorldToggle(const std::string& worldKey) {
    for (const auto& toggle : worldToggles) toggle->Refresh(worldKey);
}

void PelkAdventureWorldTogglesContainer::ToggleClicked(PelkAdventureWorldToggle& toggle) {
    // Asks for the world's first map, index 0; a refused load leaves the highlight where it was.
    if (tryLoadWorld(toggle.WorldKey(), 0)) HighlightWorldToggle(toggle.WorldKey());
}

void MapToggleController::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(toggle);
    bind.Self(animator);
    bind.All("number", numberTexts);
    bind("goblinBeacon", goblinBeacon);
    toggle->OnValueChanged.Subscribe(this, &MapToggleController::UpdateAnimationState);
}

void MapToggleController::Initialize(std::string key, int index) {
    worldKey = std::move(key);
    mapIndex = index;
    UpdateGoblinBeacon();
    if (numberTexts.empty()) Log::Warning("Missing text fields in map toggle");
    for (const Ref<Label>& number : numberTexts) SetText(number, mapIndex + 1);
}

// Enabling restores the look from the toggle's present value. SetIsOn plays the on or off state
// whatever the toggle's lock, so it has to come before SetInteractable(false) for the locked look
// to last.
void MapToggleController::SetInteractable(bool value) {
    toggle->SetInteractable(value);
    if (value) {
        UpdateAnimationState(toggle->IsOn());
    } else {
        animator->Play(LOCKED_STATE);
    }
}

void MapToggleController::SetIsOn(bool value) {
    toggle->SetIsOn(value);
    // Called directly as well, so that the right state plays even when the toggle already had this
    // value and raises no change.
    UpdateAnimationState(value);
}

void MapToggleController::UpdateAnimationState(bool selected) {
    animator->Play(selected ? ON_STATE : OFF_STATE);
    UpdateGoblinBeacon();
}

void MapToggleController::UpdateGoblinBeacon() {
    const PelkAdventureProgressIdentifier& goblin = PelkGoblinManager::Instance().GoblinLocationPath();
    // The beacon points to a map that is not on show, so selecting the goblin's own map hides it.
    goblinBeacon->SetActive(goblin.WorldKey == worldKey && goblin.MapIndex == mapIndex && !toggle->IsOn());
}

void PelkAdventureCardRewardButton::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("card", cardIcon);
    Ref<Button> button;
    bind.Self(button);
    button->OnClick.Subscribe(this, &PelkAdventureCardRewardButton::ShowRewardInfoPopup);
}

void PelkAdventureCardRewardButton::Populate(const PelkAdventureWorldData* worldData, int mapIndex) {
    // Not owned here, and null when no prize is left; null hides the button and keeps
    // ShowRewardInfoPopup from opening anything.
    rewardData = PelkAdventureManager::Instance().NextMapRewardData(worldData, mapIndex);
    SetActive(rewardData != nullptr);
    if (!rewardData) return;
    cardIcon->Populate(MakeCard(rewardData->CardName));
    cardIcon->SetOnClick([this](const CardPtr&) { ShowRewardInfoPopup(); });
}

void PelkAdventureCardRewardButton::ShowRewardInfoPopup() {
    if (!rewardData) return;
    AdventureMapPrizePopupParameters parameters;
    parameters.Card = MakeCard(rewardData->CardName);
    parameters.Message = Localized(rewardData->RequirementMessage);
    UI().ActivateGUI(AdventureMapPrizePopupParameters::GUIName, true, parameters);
}

}  // namespace Halvery::Zelvora::Views
