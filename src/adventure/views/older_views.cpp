/*
 * Applies the state that callers push in to the widgets of map locations and opponent portraits. A
 * location turns its locked flag into animator states, a tint and the look of the road that leads
 * to it, and its unlock sequence chains road, lock and callback. A portrait hands its opponent's
 * mastery to star slots, while selection and lock come through separate calls. Bind must have run
 * first, because the other methods work on the references it fills.
 */
#include "adventure/views/older_views.hpp"

#include "adventure/data/adventure_opponent.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/screens/opponent_info_popup_parameters.hpp"
#include "app/asset_utility.hpp"
#include "engine/scene/binder.hpp"
#include "events/heroic_events_manager.hpp"
#include "events/portal_manager.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Halvery::Vantrel::Views {

namespace {

constexpr Color Untinted{1, 1, 1, 1};
constexpr Color Silhouette{0, 0, 0, 1};
constexpr Seconds PauseAfterUnlock{0.4};
constexpr float SlowestUnlockSpeed = 0.1f;

}  // namespace

REGISTER_COMPONENT(LocationView);
REGISTER_COMPONENT(IsleLocationView);
REGISTER_COMPONENT(MasterySlotView);
REGISTER_COMPONENT(OpponentPortraitView);

void LocationView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    animator = GetComponent<Animator>();
    bind.Optional("lockIcon", lockIcon);
    bind.Optional("lock", lockAnimator);
    bind.Optional("picture", image);
    bind.Optional("dialogue", dialogueButton);
    bind.Optional("goblinLocation", goblinLocation);
    bind.Optional("arrivingPath", arrivingPath);
    bind.Attribute("lockedColor", lockedColor);
    bind.Attribute("onEnterSound", OnEnterSound);
    bind.OnOptionalClick("enter", &LocationView::OnLocationButtonClicked);
    bind.OnOptionalClick("dialogue", &LocationView::OnDialogueButtonClicked);
}

// Puts the parts into their resting state, without sound or opening clip. The road counts as
// traveled exactly while the location is open.
void LocationView::SetLocked(bool value) {
    isLocked = value;
    if (animator) animator->SetBool("Locked", value);
    UpdateLockAnimator(value, false);
    SetColor(image, value ? lockedColor : Untinted);
    if (arrivingPath) arrivingPath->SetTraveled(!value);
}

// Without a lock animator the plain icon is switched on or off, and even an animated opening is
// silent. With one, a locked location shows "Idle" whatever `animated` says.
void LocationView::UpdateLockAnimator(bool locationLocked, bool animated) {
    if (!lockAnimator) return SetActive(lockIcon, locationLocked);
    if (locationLocked) return lockAnimator->Play("Idle");
    lockAnimator->Play(animated ? "Open" : "Off");
    if (animated) PlaySound(SoundId::Discovery);
}

// Locks the view again first, so that the road and the lock start from their closed look even if a
// caller has already unlocked it. The callback runs when the lock starts to open, not when its
// clip ends.
void LocationView::RunUnlockSequence(Action onComplete) {
    SetLocked(true);
    const Action open = WhileAlive([this, onComplete = std::move(onComplete)] {
        SetLocked(false);
        // Must follow SetLocked, which plays the resting "Off" clip; in the other order that clip
        // would replace "Open".
        UpdateLockAnimator(false, true);
        if (onComplete) onComplete();
    });
    if (arrivingPath) {
        arrivingPath->Travel(open);
    } else {
        open();
    }
}

void LocationView::OnLocationButtonClicked() {
    // The error sound covers both a locked location and one with no enter sound. The event is
    // raised while locked too, so checking the lock is left to subscribers.
    PlaySound(OnEnterSound != SoundId::None && !isLocked ? OnEnterSound : SoundId::Error);
    LocationButtonClicked.Raise();
}

void LocationView::OnDialogueButtonClicked() {
    DialogueButtonClicked.Raise();
    PlaySound(SoundId::ButtonClick);
}

void IsleLocationView::Bind(Binder& bind) {
    LocationView::Bind(bind);
    bind.Attribute("eventCheckRateInSeconds", eventCheckRateInSeconds);
}

void IsleLocationView::SetLocked(bool value) {
    LocationView::SetLocked(value);
    RefreshAnimatorEventParameters();
}

void IsleLocationView::Update() {
    sinceLastCheck += Seconds(Time().DeltaTime());
    // The refresh sets the counter back to zero and drops the excess: at a rate of 1 and frames of
    // 0.4 seconds it comes on the third frame, at 1.2, and the next count starts from 0.
    if (sinceLastCheck > eventCheckRateInSeconds) RefreshAnimatorEventParameters();
}

void IsleLocationView::RefreshAnimatorEventParameters() {
    if (!animator) return;
    sinceLastCheck = {};
    animator->SetBool(ANIMATOR_LOCKED_PARAMETER_KEY, isLocked);
    animator->SetBool(ANIMATOR_EVENT_ACTIVE_KEY, !PortalManager::Instance().GetAllCurrentPortalEvents().empty() ||
                                                     HeroicEventsManager::Instance().HeroicActive);
}

void MasterySlotView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind("tiers", masteryImagesContainer);
    bind.Attribute("appearAnim", appearAnim);
    bind.Attribute("offAnim", offAnim);
    bind.Attribute("idleAnim", idleAnim);
    bind.Attribute("animationSpeedMultiplierParameter", animationSpeedMultiplierParameter);
}

void MasterySlotView::Populate(int opponentMastery, int slotIndex, float animSpeedMultiplier) {
    const int tier = PelkAdventureManager::GetMasteryTier(opponentMastery);
    for (const Ref<Node>& star : masteryImagesContainer->ChildRefs()) star->SetActive(star->SiblingIndex() == tier);
    // Slots below the tier's step are lit: a step of 2 lights slots 0 and 1. The second test keeps
    // the slot dark at mastery 0, whatever step is returned for it.
    isOn = slotIndex < PelkAdventureManager::GetMasteryTierStep(opponentMastery) && opponentMastery > 0;
    animator->SetFloat(animationSpeedMultiplierParameter, animSpeedMultiplier);
    animator->Play(RestingState());
}

void OpponentPortraitView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("background", background);
    bind("portrait", portraitImage);
    bind("highlight", frameHighlight);
    bind("info", opponentInfoButton);
    bind("lock", lockIndicator);
    bind("name", characterNameText);
    bind.All("slot", masterySlots);
    bind.Attribute("selectedBackground", selectedBackground);
    bind.Attribute("normalBackground", normalBackground);
    bind.Attribute("lockedBackground", lockedBackground);
    bind.Attribute("newBossUnlockedAnimationSpeedMultiplier", newBossUnlockedAnimationSpeedMultiplier);
    // Runs after the attribute is read, so that it limits the template's value too: 0 becomes 0.1.
    // AnimateLock awaits a clip that is given this speed, and at a standstill that wait would not
    // end.
    newBossUnlockedAnimationSpeedMultiplier = std::max(newBossUnlockedAnimationSpeedMultiplier, SlowestUnlockSpeed);
    bind.OnClick("info", &OpponentPortraitView::OnOpponentInfoButtonClicked);
    bind.OnOptionalClick("select", [this] {
        if (clicked) clicked();
    });
}

void OpponentPortraitView::Populate(std::shared_ptr<AdventureOpponent> shownOpponent, Action onButtonClicked) {
    opponent = std::move(shownOpponent);
    clicked = std::move(onButtonClicked);
    AssetUtility::SetPortraitImage(portraitImage, *opponent);
    SetText(characterNameText, opponent->Name);
    for (int slot = 0; slot < std::ssize(masterySlots); ++slot) {
        masterySlots[slot]->Populate(opponent->Mastery(), slot, newBossUnlockedAnimationSpeedMultiplier);
    }
}

void OpponentPortraitView::OnOpponentInfoButtonClicked() {
    ShowBossInfo(opponent);
    PlaySound(SoundId::ButtonClick);
}

void OpponentPortraitView::SetSelected(bool value) {
    frameHighlight->SetActive(value);
    background->SetSprite(value ? selectedBackground : normalBackground);
}

// Writes the same background as SetSelected, so the later call decides: unlocking a selected
// portrait gives it the normal background while the highlight stays on.
void OpponentPortraitView::SetLocked(bool value) {
    opponentInfoButton->SetActive(!value);
    SetActive(lockIndicator, value);
    background->SetSprite(value ? lockedBackground : normalBackground);
    portraitImage->SetColor(value ? Silhouette : Untinted);
}

Task<> OpponentPortraitView::AnimateMastery(int index) {
    co_await WaitWhile([] { return UI().IsActive("BattleResultsScreen"); });
    if (index >= 0 && index < std::ssize(masterySlots)) masterySlots[index]->PlayerAppearAnimation();
}

Task<> OpponentPortraitView::AnimateLock(Action animationEndCallback) {
    // An earlier SetLocked(false) may have hidden the indicator, so it is shown again before its
    // clip plays. It is left active at the end, and SetLocked(false) hides it.
    SetActive(lockIndicator, true);
    lockIndicator->SetFloat(BOSS_UNLOCKED_ANIMATION_SPEED_MULT_PARAM, newBossUnlockedAnimationSpeedMultiplier);
    PlaySound(SoundId::Discovery);
    co_await lockIndicator->PlayAndWait("Open");
    co_await Delay(PauseAfterUnlock);
    if (animationEndCallback) animationEndCallback();
}

}  // namespace Halvery::Vantrel::Views

namespace Halvery::Zelvora::Screens {

/// The same road under its other name. Templates know it as "ZelvoraPath", since "Path" is taken.
class Path : public Vantrel::Screens::Path {};

using ZelvoraPath = Path;
REGISTER_COMPONENT(ZelvoraPath);

}  // namespace Halvery::Zelvora::Screens
