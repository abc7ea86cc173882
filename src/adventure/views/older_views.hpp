/*
 * Declares the parts of a map location and of a boss portrait, whose state is set from outside.
 * Locations raise events for presses and leave the reaction to subscribers, while a portrait calls
 * the action given to Populate and opens the boss info itself. The virtual SetLocked lets a
 * derived location follow the lock changes that the base class makes on its own, as in the unlock
 * sequence.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adventure/views/path.hpp"
#include "app/audio/sound_id.hpp"

// The views of an earlier layout of the map and the boss selection. No screen uses them.

namespace Halvery::Vantrel {

class AdventureOpponent;

}  // namespace Halvery::Vantrel

namespace Halvery::Vantrel::Views {

class LocationView : public BaseComponent {
public:
    Event<> LocationButtonClicked;
    Event<> DialogueButtonClicked;
    SoundId OnEnterSound = SoundId::None;

    virtual void SetLocked(bool value);
    void UpdateLockAnimator(bool locationLocked, bool animated);
    // Without a road the callback runs before this returns; with one, after the road's clip has
    // reported its end.
    void RunUnlockSequence(Action onComplete = {});
    void SetDialogueButtonActive(bool value) { SetActive(dialogueButton, value); }
    // May be null, as may the three below, since a template need not have these parts.
    const Ref<Engine::Animator>& GetAnimator() const { return animator; }
    const Ref<Engine::Animator>& LockAnimator() const { return lockAnimator; }
    const Ref<Node>& LockIcon() const { return lockIcon; }
    const Ref<Node>& GoblinLocation() const { return goblinLocation; }

protected:
    void Bind(Binder& bind) override;

    Ref<Animator> animator;
    bool isLocked = true;

private:
    void OnLocationButtonClicked();
    void OnDialogueButtonClicked();

    Color lockedColor{0, 0, 0, 1};
    Ref<Node> lockIcon, dialogueButton, goblinLocation;
    Ref<Image> image;
    Ref<Path> arrivingPath;
    Ref<Animator> lockAnimator;
};

/// A location that also shows whether an event is running.
class IsleLocationView : public LocationView {
public:
    static constexpr const char* ANIMATOR_LOCKED_PARAMETER_KEY = "Locked";
    static constexpr const char* ANIMATOR_EVENT_ACTIVE_KEY = "EventActive";

    void SetLocked(bool value) override;

private:
    void Bind(Binder& bind) override;
    // Gives the animator its event state at once instead of after the first interval.
    void Awake() override { RefreshAnimatorEventParameters(); }
    void Update() override;
    void RefreshAnimatorEventParameters();

    Seconds eventCheckRateInSeconds{1};
    Seconds sinceLastCheck{};
};

/// One of the three stars of a mastery tier.
class MasterySlotView : public BaseComponent {
public:
    void Populate(int opponentMastery, int slotIndex, float animSpeedMultiplier);
    // Leaves `isOn` alone, so enabling the slot again returns it to what Populate decided.
    void PlayerAppearAnimation() { animator->Play(appearAnim); }

private:
    void Bind(Binder& bind) override;
    void OnEnable() override { animator->Play(RestingState(), Animator::AnyLayer, 1); }
    const std::string& RestingState() const { return isOn ? idleAnim : offAnim; }

    Ref<Animator> animator;
    Ref<Node> masteryImagesContainer;
    // Animator state names, which attributes of the same names can replace.
    std::string appearAnim = "MasteryFill_Appear";
    std::string offAnim = "MasteryFill_Off";
    std::string idleAnim = "MasteryFill_Idle";
    std::string animationSpeedMultiplierParameter = "speedMultiplier";
    bool isOn = false;
};

class OpponentPortraitView : public BaseComponent {
public:
    static constexpr const char* BOSS_UNLOCKED_ANIMATION_SPEED_MULT_PARAM = "OpenLockSpeedMulti";

    // `shownOpponent` must not be null. Selection and lock stay as they were, so set them too when
    // the view is reused for another opponent.
    void Populate(std::shared_ptr<AdventureOpponent> shownOpponent, Action onButtonClicked);
    void SetSelected(bool value);
    void SetLocked(bool value);
    /// Waits for the results screen to close first.
    Task<> AnimateMastery(int index);
    Task<> AnimateLock(Action animationEndCallback);

private:
    void Bind(Binder& bind) override;
    void OnOpponentInfoButtonClicked();

    Ref<Image> background, portraitImage;
    Ref<Node> frameHighlight, opponentInfoButton;
    Ref<Animator> lockIndicator;
    Ref<Label> characterNameText;
    std::vector<Ref<MasterySlotView>> masterySlots;
    Sprite selectedBackground, normalBackground, lockedBackground;
    // Shared by the star slots and the lock's clip; Bind raises it to at least 0.1.
    float newBossUnlockedAnimationSpeedMultiplier = 1.3f;
    // Shared ownership keeps the opponent alive for the info button after the caller of Populate
    // lets go of it.
    std::shared_ptr<AdventureOpponent> opponent;
    // May be empty; a press on the portrait then does nothing.
    Action clicked;
};

}  // namespace Halvery::Vantrel::Views
