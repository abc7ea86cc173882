#pragma once

#include <string>

#include "engine/animation/animator.hpp"
#include "framework/base_component.hpp"
#include "progression/research_data.hpp"

namespace Halvery::Vantrel::Views {

/// One of the player's research slots, with its countdown.
class ResearchComboSlot : public BaseComponent {
public:
    /// The slots before this one are unlocked by levels, the others are bought.
    static constexpr int FirstPurchasableSlot = 3;

    Event<ResearchComboSlot&> OnClicked;

    void Popuplate(int index, int level, bool justStarted = false);
    void Refresh(bool justStarted = false);
    int SlotIndex() const { return slotIndex; }
    /// -1 for none.
    int UnlockLevel() const { return unlockLevel; }
    const ResearchSlotData& Data() const;
    bool IsCardDropping() const { return animator->IsInState("Activate"); }
    /// At the moment the cards drop into the flask.
    void PlayStartResearchingSound();

private:
    void Bind(Binder& bind) override;
    void OnEnable() override;
    void Update() override;
    void ShowIngredients();
    void ShowTime(int remaining);

    Ref<Animator> animator;
    Ref<Label> unlockText, timeText;
    Ref<Image> heroImage, actionImage;
    int slotIndex = -1;
    int unlockLevel = -1;
    /// Above 0 while counting down.
    int shownSeconds = 0;
};

/// The pedestal behind a picked card.
class ResearchCardContainerView : public BaseComponent {
public:
    void ToggleDecorations(bool on);

private:
    void Bind(Binder& bind) override;

    Ref<Node> decorations, emptyDecorations;
};

class ResearchStartButtonView : public BaseComponent {
public:
    Event<> OnClicked;

    /// An empty text hides the button.
    void ToggleDecorations(const std::string& timeText);
    Node& StartButton() const { return *startButton; }

private:
    void Bind(Binder& bind) override;

    Ref<Node> decorations, startButton;
    Ref<Label> researchTimeText;
};

class ScreenSlideAnimEvents : public Component {
public:
    Event<> OnSlideOver;

private:
    void Bind(Binder& bind) override;
};

/// "6 hours"; below a minute, the short or the long form of that.
std::string ResearchDurationText(int seconds, bool condensed);

}  // namespace Halvery::Vantrel::Views
