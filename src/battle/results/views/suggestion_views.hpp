/*
 * Declares the entries that can follow a battle with advice on what to do next. The four
 * suggestions built on BattleRewardWithActionView each keep what Populate hands them and supply
 * their own OnActionTaken and OnActionIgnored, while the shared base owns the button, its animator
 * and the taken flag. The screen invitation and the defeat advice derive from BattleRewardBaseView
 * directly, so that taken-or-ignored handling does not apply to them.
 */
#pragma once

#include "app/data/settings_data.hpp"
#include "battle/results/views/card_reward_views.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/lists/list_settings.hpp"

namespace Halvery::Vantrel {

// Declared only, because this header merely holds a Ref to it; code that uses its members needs
// the full definition.
class ShopItemPicture;

/// A suggestion whose button acts once. One that is left alone counts as ignored.
class BattleRewardWithActionView : public BattleRewardWithCardsView {
public:
    void OnBeforeClose();

protected:
    void Bind(Binder& bind) override;

    // Pure like its counterpart below, so a new suggestion does not compile into a usable view
    // until it answers both outcomes.
    virtual void OnActionTaken() = 0;
    virtual void OnActionIgnored() = 0;

private:
    void OnActionButtonPressed();

    Ref<Animator> actionAnimator;
    bool actionTaken = false;
};

class UpgradePostBattleSuggestionView : public BattleRewardWithActionView {
public:
    void Populate(CardPtr cardModel);

private:
    void Bind(Binder& bind) override;
    void OnActionTaken() override;
    void OnActionIgnored() override;

    Ref<Label> dustAmountText;
    CardPtr card;
};

class FusionPostBattleSuggestionView : public BattleRewardWithActionView {
public:
    // Both arguments have the same type, so swapping them still compiles: the card to keep and
    // upgrade comes first, the one to be destroyed second.
    void Populate(CardPtr cardModelToUpgrade, CardPtr cardModelToDestroy);

private:
    void OnActionTaken() override;
    void OnActionIgnored() override;

    CardPtr cardToUpgrade, cardToDestroy;
};

class ResearchPostBattleSuggestionView : public BattleRewardWithActionView {
public:
    void Populate(ComboManager::ComboInfoWithCards comboInfoWithCards);

private:
    void Bind(Binder& bind) override;
    void OnActionTaken() override;
    void OnActionIgnored() override;

    Ref<Node> actionCardContainer;
    Ref<Label> researchTimeText;
    ComboManager::ComboInfoWithCards combo;
};

class OptimizePostBattleSuggestionView : public BattleRewardWithActionView {
public:
    /// With the card that optimising would add to the deck.
    void Populate(CardPtr cardModel);

private:
    void OnActionTaken() override;
    void OnActionIgnored() override;

    CardPtr card;
};

/// Invites a player who has not yet used the upgrade or the research screen to visit it.
class GoToScreenPostBattleSuggestionView : public BattleRewardBaseView {
public:
    /// Counts as one showing.
    void Populate(SortAndFilterScreenTypes screenType, Action goToScreen);

private:
    void Bind(Binder& bind) override;
    void StartRewardSequence() override { contentAnimation->ActivateRewardAnimation(Finisher()); }
    void OnGoToScreenPressed();

    Ref<Label> titleText, buttonText;
    Ref<Node> upgradeDecoration, researchDecoration;
    Action onGo;
};

class DefeatAdviceView : public BattleRewardBaseView {
public:
    void Populate();
    PopupTypes AdviceTypeShowed() const { return advice; }

private:
    void Bind(Binder& bind) override;
    // Raises the finished event within the very call that starts the sequence, with no animation
    // to wait for.
    void StartRewardSequence() override { AnimationEventRewardSequenceFinished(); }

    Ref<Node> shopObject, deckObject, researchObject, upgradeObject;
    Ref<ShopItemPicture> shopItem;
    Ref<Label> adviceText;
    // AdviceTypeShowed returns this as it stands, so until something else is assigned the answer
    // is GoShop.
    PopupTypes advice = PopupTypes::GoShop;
};

}  // namespace Halvery::Vantrel
