#pragma once

#include "engine/core/task.hpp"
#include "framework/base_component.hpp"
#include "player/model/player_fwd.hpp"

namespace Engine {

class Animator;

}  // namespace Engine

namespace Halvery::Vantrel {

class AvatarSlot;
class ThaumerTypeIcon;

/// A `<bar>` of the way to the next level or, at the maximum level, to the next energy refill.
class ExperienceBar : public BaseComponent {
public:
    void Populate(const Player& player);

private:
    void Bind(Binder& bind) override;
    void Show(std::string_view stringId, int current, int required);

    Ref<Image> fill;
    Ref<Label> text;
};

/// The home screen's player block.
class PelkPlayerHomeProfileView : public BaseComponent {
public:
    void Populate();

private:
    void Bind(Binder& bind) override;

    Ref<AvatarSlot> portrait;
    Ref<Label> nameText, levelText;
    Ref<ExperienceBar> levelBar;
    Ref<ThaumerTypeIcon> typeIcon;
    Ref<Image> typeBackground;
    Color elementalistColor, enchanterColor, healerColor;
};

/// The figure that strolls before the castle.
class MainMenuApprentice : public BaseComponent {
public:
    enum class ApprenticeStates { Walking, Talking, PlayingGlassesAnim };

    void Init(Action clickCallback) { onClickCallback = std::move(clickCallback); }
    /// Nothing else ends its talking.
    void StopTalking() { Enter(ApprenticeStates::Walking, "TalkingEnd"); }
    void ResumeAnimation() { Enter(ApprenticeStates::Walking, "Idle"); }
    Vec3 DialogPosition() const;

private:
    void Bind(Binder& bind) override;
    void Start() override;
    void OnEnable() override { ResumeAnimation(); }
    void Enter(ApprenticeStates state, std::string_view clip);
    void OnClick();
    void OnStepOver();

    Ref<Node> dialogAnchor;
    Ref<Animator> walkingAnimator, behaviourAnimator;
    ApprenticeStates currentState = ApprenticeStates::Walking;
    Action onClickCallback;
};

/// A line that goes away by itself.
class SpeechBubble : public BaseComponent {
public:
    /// The callback of a line that is still up never runs.
    void Show(std::string line, Vec3 position, Action hideCallback);
    void ForceHide(bool triggerCallback);

private:
    void Bind(Binder& bind) override;
    void OnDisable() override;
    Routine HideLater();

    Ref<Label> text;
    float speechDuration = 3.6f;
    Action onHideCallback;
    Task<> waiting;
};

}  // namespace Halvery::Vantrel
