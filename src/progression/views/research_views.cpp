/*
 * Holds the small views of the research feature: slots with a countdown, a card pedestal, a start
 * button, a menu dot and a relay for an animation event. A ResearchComboSlot keeps an index, not a
 * record, and looks the record up in the current player each time. Popuplate therefore has to set
 * the index before Data is used. Refresh then picks the animation for the slot's state, and Update
 * and ShowTime carry the countdown to its end.
 */
#include "progression/views/research_views.hpp"

#include "app/audio/sound_id.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/views/card_thumbnail_view.hpp"
#include "framework/utility/utility.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "progression/research_rules.hpp"

namespace Halvery::Vantrel::Views {

/// Shows its "dot" while a research waits to be collected.
class ResearchMainMenuButton : public BaseComponent {
    void Bind(Binder& bind) override { bind("dot", notificationDot); }
    void OnEnable() override { Watch(); }

    Routine Watch() {
        // The first check comes a frame after enabling and the next ones a second apart, so the
        // dot can lag behind a finished research by about a second.
        co_await NextFrame();
        while (true) {
            SetActive(notificationDot, ResearchRules::IsAnyFinished());
            co_await Delay(Seconds(1));
        }
    }

    Ref<Node> notificationDot;
};

REGISTER_COMPONENT(ResearchMainMenuButton);
REGISTER_COMPONENT(ResearchComboSlot);
REGISTER_COMPONENT(ResearchCardContainerView);
REGISTER_COMPONENT(ResearchStartButtonView);
REGISTER_COMPONENT(ScreenSlideAnimEvents);

std::string ResearchDurationText(int seconds, bool condensed) {
    // 59 seconds go through SecondsToString, 60 already through the largest unit, where the
    // condensed flag has no effect.
    return seconds >= 60 ? Utility::SecondsToLargestUnitString(seconds) : Utility::SecondsToString(seconds, condensed);
}

void ResearchComboSlot::Bind(Binder& bind) {
    bind.Self(animator);
    bind("unlockText", unlockText);
    bind("time", timeText);
    bind("hero", heroImage);
    bind("action", actionImage);
    bind.OnClick("button", [this] { OnClicked.Raise(*this); });
    bind.Method("PlayStartResearchingSound", &ResearchComboSlot::PlayStartResearchingSound);
}

void ResearchComboSlot::PlayStartResearchingSound() {
    PlaySound(SoundId::PoofAppear);
}

void ResearchComboSlot::Popuplate(int index, int level, bool justStarted) {
    slotIndex = index;
    unlockLevel = level;
    Refresh(justStarted);
}

const ResearchSlotData& ResearchComboSlot::Data() const {
    return CurrentPlayer().Research.at(slotIndex);
}

void ResearchComboSlot::OnEnable() {
    // The index is still -1 when the slot is enabled before Popuplate, and there is no record to
    // read yet.
    if (slotIndex >= 0) Refresh();
}

void ResearchComboSlot::Refresh(bool justStarted) {
    const ResearchSlotData& slot = Data();
    // Zero keeps Update idle; a locked or empty slot leaves it so, and only ShowTime sets it
    // again.
    shownSeconds = 0;
    if (slot.IsLocked) {
        animator->Play("Locked");
        // Slots 0 to 2 name the level that unlocks them, those from 3 on get the gems message.
        SetTextForID(unlockText,
                     slotIndex < FirstPurchasableSlot ? "Research_UnlockLevelMessage" : "Research_UnlockGemsMessage",
                     {{"level", std::to_string(unlockLevel)}});
    } else if (!slot.ResearchData) {
        animator->Play("Idle");
    } else {
        if (justStarted) ShowIngredients();
        animator->Play(justStarted ? "Activate" : "Researching");
        // Follows the Play above on purpose: with no time left, ShowTime plays "Complete" and that
        // state has the last word.
        ShowTime(slot.ResearchData->GetRemainingTime());
    }
}

void ResearchComboSlot::ShowIngredients() {
    const auto cards = ResearchRules::CardsOf(*Data().ResearchData);
    SetActive(heroImage, cards.has_value());
    SetActive(actionImage, cards.has_value());
    // Without a pair of cards both images have just been hidden, and there is nothing to fill them
    // with.
    if (!cards) return;
    heroImage->GetComponent<CardThumbnailView>()->Populate(cards->Hero->CardImage);
    actionImage->GetComponent<CardThumbnailView>()->Populate(cards->Action->CardImage);
}

/// Reading the record, not counting, keeps it right across a pause.
void ResearchComboSlot::Update() {
    // Locked, empty and finished slots leave at the first test. The player is checked before Data,
    // which needs one.
    if (shownSeconds <= 0 || !PlayerDataManager::Instance().Player()) return;
    if (const auto& research = Data().ResearchData; research && research->GetRemainingTime() != shownSeconds)
        ShowTime(research->GetRemainingTime());
}

void ResearchComboSlot::ShowTime(int remaining) {
    // Storing a value of 0 or less also stops Update, so "Complete" is not played again on every
    // frame.
    shownSeconds = remaining;
    if (remaining > 0) {
        SetText(timeText, Utility::SecondsToColonString(remaining, false));
    } else {
        animator->Play("Complete");
    }
}

void ResearchCardContainerView::Bind(Binder& bind) {
    bind("filled", decorations);
    bind("empty", emptyDecorations);
}

// Exactly one of the two looks is on at a time.
void ResearchCardContainerView::ToggleDecorations(bool on) {
    SetActive(decorations, on);
    SetActive(emptyDecorations, !on);
}

void ResearchStartButtonView::Bind(Binder& bind) {
    bind("ready", decorations);
    bind("start", startButton);
    bind("duration", researchTimeText);
    bind.OnClick("start", [this] { OnClicked.Raise(); });
}

void ResearchStartButtonView::ToggleDecorations(const std::string& timeText) {
    SetText(researchTimeText, timeText);
    SetActive(decorations, !timeText.empty());
}

void ScreenSlideAnimEvents::Bind(Binder& bind) {
    // The event's message is dropped; subscribers learn only that the slide is over.
    bind.Method("SlideOver", [this](const Message&) { OnSlideOver.Raise(); });
}

}  // namespace Halvery::Vantrel::Views
