/*
 * Offers the player something to do after a battle: upgrade, fuse or research cards, optimise the
 * deck, go to another screen, or read advice after a defeat. The card suggestions share one flow,
 * in which a press carries out the action once and then plays its animation, and closing without a
 * press records the suggestion as ignored. Populate stores the cards or the callback that these
 * later steps use, so it must come first.
 */
#include "battle/results/views/suggestion_views.hpp"

#include "app/analytics/analytics_vocabulary.hpp"
#include "app/startup/game_manager.hpp"
#include "battle/results/post_battle_suggestions.hpp"
#include "engine/core/log.hpp"
#include "framework/utility/utility.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/views/shop_item_parts.hpp"

namespace Halvery::Vantrel {
namespace {

// Passed along with upgrades, fusions and research, so that analytics can tell them from those
// started elsewhere.
constexpr const char* GameFeature = AnalyticsVocabulary::GameFeatureParameterValue_PostBattle;
constexpr int SecondsPerMinute = 60;

}  // namespace

REGISTER_COMPONENT(UpgradePostBattleSuggestionView);
REGISTER_COMPONENT(FusionPostBattleSuggestionView);
REGISTER_COMPONENT(ResearchPostBattleSuggestionView);
REGISTER_COMPONENT(OptimizePostBattleSuggestionView);
REGISTER_COMPONENT(GoToScreenPostBattleSuggestionView);
REGISTER_COMPONENT(DefeatAdviceView);

void BattleRewardWithActionView::Bind(Binder& bind) {
    BattleRewardWithCardsView::Bind(bind);
    bind("offer", actionAnimator);
    bind.OnClick("action", &BattleRewardWithActionView::OnActionButtonPressed);
    // The animation picks the moment at which the cards are redrawn, so a changed card can switch
    // its look partway through the clip.
    bind.Method("OnActionAnimationEvent", [this](const Message&) { RefreshCards(); });
}

void BattleRewardWithActionView::OnActionButtonPressed() {
    // The order of the tests matters: a press before interaction is enabled stops at the first one
    // and does not use up the action. The exchange lets the first valid press through and stops
    // the rest.
    if (!interactionEnabled || std::exchange(actionTaken, true)) return;
    // The action runs before the animation, whose event redraws the cards from their changed
    // models.
    OnActionTaken();
    actionAnimator->Play("Activate");
}

// Interaction goes off first, so a late press cannot take the action after it was recorded as
// ignored. The card views go back to the pool last.
void BattleRewardWithActionView::OnBeforeClose() {
    interactionEnabled = false;
    if (!actionTaken) OnActionIgnored();
    ReturnCards();
}

void UpgradePostBattleSuggestionView::Bind(Binder& bind) {
    BattleRewardWithActionView::Bind(bind);
    bind("dustAmount", dustAmountText);
}

void UpgradePostBattleSuggestionView::Populate(CardPtr cardModel) {
    card = std::move(cardModel);
    ShowCard(card, *cardContainer);
    SetText(dustAmountText, card->GetDustNeededForUpgrade());
}

void UpgradePostBattleSuggestionView::OnActionTaken() {
    // Read before UpgradeCard changes the card, and kept so that the amount spent and the amount
    // reported agree.
    const int cost = card->GetDustNeededForUpgrade();
    CurrenciesManager::Instance().SpendDust(cost, AnalyticsVocabulary::GameFeatureParameterValue_Upgrade,
                                            AnalyticsVocabulary::ResourceCategoryParameterValue_Spent, nullptr,
                                            card->CardName());
    card->UpgradeCard();
    GameManager::Instance().OnCardUpgraded(card, cost, GameFeature);
    CurrentPlayer().OnPostBattleUpgradeTaken(card->CardNumberAndLevelId());
}

void UpgradePostBattleSuggestionView::OnActionIgnored() {
    CurrentPlayer().OnPostBattleUpgradeIgnored(card->CardNumberAndLevelId());
}

// Only the card that gains from the fusion is shown. The other is held back for the action, which
// uses it up.
void FusionPostBattleSuggestionView::Populate(CardPtr cardModelToUpgrade, CardPtr cardModelToDestroy) {
    cardToUpgrade = std::move(cardModelToUpgrade);
    cardToDestroy = std::move(cardModelToDestroy);
    ShowCard(cardToUpgrade, *cardContainer);
}

void FusionPostBattleSuggestionView::OnActionTaken() {
    GameManager::Instance().FuseCards(cardToUpgrade, cardToDestroy, GameFeature, 0);
    // Fusion suggestions are recorded through the same player methods as upgrades, under the card
    // that was to be improved.
    CurrentPlayer().OnPostBattleUpgradeTaken(cardToUpgrade->CardNumberAndLevelId());
}

void FusionPostBattleSuggestionView::OnActionIgnored() {
    CurrentPlayer().OnPostBattleUpgradeIgnored(cardToUpgrade->CardNumberAndLevelId());
}

void ResearchPostBattleSuggestionView::Bind(Binder& bind) {
    BattleRewardWithActionView::Bind(bind);
    bind("actionCardContainer", actionCardContainer);
    bind("researchTime", researchTimeText);
}

// Both cards go through ShowCard, so a redraw and the return to the pool cover the pair, although
// they sit in different containers.
void ResearchPostBattleSuggestionView::Populate(ComboManager::ComboInfoWithCards comboInfoWithCards) {
    combo = std::move(comboInfoWithCards);
    ShowCard(combo.HeroCard, *cardContainer);
    ShowCard(combo.ActionCard, *actionCardContainer);
    const int seconds = combo.ResearchTime;
    // From a full minute on, only the largest unit is asked for: 60 seconds takes the first form,
    // 59 the second.
    SetText(researchTimeText, seconds >= SecondsPerMinute ? Utility::SecondsToLargestUnitString(seconds)
                                                          : Utility::SecondsToString(seconds, false));
}

void ResearchPostBattleSuggestionView::OnActionTaken() {
    ComboManager::Instance().ResearchOnAnySlot(combo.HeroCard, combo.ActionCard, GameFeature);
    // Taken and ignored are both recorded under the combo's id, so the combo given to Populate
    // must carry its ComboInfo.
    CurrentPlayer().OnPostBattleResearchTaken(combo.ComboInfo->Id);
}

void ResearchPostBattleSuggestionView::OnActionIgnored() {
    CurrentPlayer().OnPostBattleResearchIgnored(combo.ComboInfo->Id);
}

void OptimizePostBattleSuggestionView::Populate(CardPtr cardModel) {
    card = std::move(cardModel);
    ShowCard(card, *cardContainer);
}

// Accepts the optimised deck as a whole; the card shown serves to identify the suggestion in the
// player's records.
void OptimizePostBattleSuggestionView::OnActionTaken() {
    AcceptOptimizedDeck();
    CurrentPlayer().OnPostBattleOptimizeTaken(card->CardNumberAndLevelId());
}

void OptimizePostBattleSuggestionView::OnActionIgnored() {
    CurrentPlayer().OnPostBattleOptimizeIgnored(card->CardNumberAndLevelId());
}

void GoToScreenPostBattleSuggestionView::Bind(Binder& bind) {
    BattleRewardBaseView::Bind(bind);
    bind("description", titleText);
    bind("action/label", buttonText);
    bind("upgradeDecoration", upgradeDecoration);
    bind("researchDecoration", researchDecoration);
    bind.OnClick("action", &GoToScreenPostBattleSuggestionView::OnGoToScreenPressed);
}

// The counters go up when the suggestion is filled in, not when it is pressed, so they count
// showings. Call this once for each time it is shown. Other screen types log a warning and leave
// both texts blank.
void GoToScreenPostBattleSuggestionView::Populate(SortAndFilterScreenTypes screenType, Action goToScreen) {
    onGo = std::move(goToScreen);
    SetActive(researchDecoration, screenType == SortAndFilterScreenTypes::Research);
    SetActive(upgradeDecoration, screenType == SortAndFilterScreenTypes::Upgrade);
    if (screenType == SortAndFilterScreenTypes::Research) {
        SetTextForID(titleText, "PostBattleScreen_GoToResearchTitle");
        SetTextForID(buttonText, "PostBattleScreen_GoToResearchPrompt");
        ++CurrentPlayer().PostBattleGoToResearchCounter;
    } else if (screenType == SortAndFilterScreenTypes::Upgrade) {
        SetTextForID(titleText, "PostBattleScreen_GoToUpgradeTitle");
        SetTextForID(buttonText, "PostBattleScreen_GoToUpgradePrompt");
        ++CurrentPlayer().PostBattleGoToUpgradeCounter;
    } else {
        Log::Warning("Calling GoToScreenPostBattleSuggestionView with an unsupported screen type!");
        SetText(titleText, "");
        SetText(buttonText, "");
    }
}

void GoToScreenPostBattleSuggestionView::OnGoToScreenPressed() {
    // The exchange clears the flag before the callback runs, so a second press does nothing, and
    // neither does one made before interaction is enabled.
    if (std::exchange(interactionEnabled, false)) onGo();
}

void DefeatAdviceView::Bind(Binder& bind) {
    BattleRewardBaseView::Bind(bind);
    bind("shopAdvice", shopObject);
    bind("deckAdvice", deckObject);
    bind("researchAdvice", researchObject);
    bind("upgradeAdvice", upgradeObject);
    bind("pack", shopItem);
    bind("advice", adviceText);
}

void DefeatAdviceView::Populate() {
    advice = ChooseDefeatAdvice();
    // Sets each picture on or off, so filling the view again also clears the old advice. The text
    // is written only by the call that matches.
    const auto showFor = [this](PopupTypes type, const Ref<Node>& picture, std::string_view stringId) {
        SetActive(picture, advice == type);
        if (advice == type) SetTextForID(adviceText, stringId);
    };
    showFor(PopupTypes::GoShop, shopObject, "UI_BattleFinishPopup_Advice_Shop");
    showFor(PopupTypes::GoResearch, researchObject, "UI_BattleFinishPopup_Advice_Lab");
    showFor(PopupTypes::GoEditDeck, deckObject, "UI_BattleFinishPopup_Advice_Deck");
    showFor(PopupTypes::GoRecycle, upgradeObject, "UI_BattleFinishPopup_Advice_Upgrade");
    // The pack is looked up only for shop advice. If there is none, the picture and text stay and
    // the shop item is left as it was.
    if (advice != PopupTypes::GoShop) return;
    if (const ShopItemPtr pack = GetAdvisedPack()) shopItem->Populate(*pack, false, false);
}

}  // namespace Halvery::Vantrel
