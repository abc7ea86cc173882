/*
 * Translates a boss's mastery into the locks, missing stars and tiers of a row of prize cards, and
 * answers presses on them with a popup or a tooltip. Populate stores the mastery and the number of
 * cards on show, which the calls for the newest star read, so it has to come first. Cards are
 * taken from a pool once and reused by later Populate calls until ReturnPooledViews, while a
 * tooltip is taken for each showing.
 */
#include "adventure/views/prize_pool_view.hpp"

#include "adventure/screens/prize_popup_parameters.hpp"
#include "app/audio/sound_id.hpp"
#include "engine/scene/binder.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Halvery::Zelvora::Views {

namespace {

constexpr int SingleStarCards = PelkAdventureManager::BronzeToGoldFullMastery;
constexpr int WinsPerTier = PelkAdventureManager::MasterySteps;
constexpr float LockedPrizeTooltipOffset = -100;

// Cards count from 0. With nine single-star cards and three wins for each later one, card 0 opens
// at mastery 1, card 8 at 9, card 9 at 12 and card 10 at 15.
int MasteryThatOpens(int card) {
    return card < SingleStarCards ? card + 1 : SingleStarCards + (card - SingleStarCards + 1) * WinsPerTier;
}

MasteryTier TierOf(int card) {
    return static_cast<MasteryTier>(PelkAdventureManager::GetMasteryTier(MasteryThatOpens(card)));
}

int MissingStars(int card, int mastery) {
    // The upper limit keeps a distant card from asking for more stars than it has: card 9 opens at
    // 12, so mastery 10 leaves 2 missing, but mastery 4 gives 3 rather than 8.
    return std::clamp(MasteryThatOpens(card) - mastery, 0, card < SingleStarCards ? 1 : WinsPerTier);
}

/// The card that the win which brought this mastery counts towards; -1 before the first.
int CardOfWin(int mastery) {
    if (mastery <= SingleStarCards) return mastery - 1;
    // Masteries 10 to 12 belong to card 9 and 13 to 15 to card 10; the minimum keeps anything
    // higher on the last card.
    return std::min(SingleStarCards + (mastery - SingleStarCards - 1) / WinsPerTier, PrizePoolView::MaxCardUnlocks - 1);
}

}  // namespace

REGISTER_COMPONENT(PrizePoolView);

void PrizePoolView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.All("prizeSlot", containers);
    bind("help", masteryTooltipButton);
    bind.OnClick("help", &PrizePoolView::OnMasteryTooltipButtonPressed);
    bind.Attribute("masteryTooltipSize", masteryTooltipSize);
    bind.Attribute("masteryTooltipTime", masteryTooltipTime);
    bind.Attribute("starsTween", starsCurveData.StarsTweenConfig);
}

void PrizePoolView::Populate(const AdventureOpponent& boss, bool holdsNewestStar) {
    if (boss.Awards.size() != MaxCardUnlocks) {
        Log::Error("Bad rewards config for opponent {}, we only support exactly {} rewards!", boss.OpponentKey,
                   MaxCardUnlocks);
    }
    if (std::ssize(containers) < MaxCardUnlocks) Log::Error("Not enough card containers for the amount of rewards!");
    mastery = boss.Mastery();
    // After a count mismatch the view still shows as many prizes as have both an award and a
    // container.
    shownCards = static_cast<int>(std::min({boss.Awards.size(), containers.size(), std::size_t{MaxCardUnlocks}}));
    for (int index = 0; index < std::ssize(containers); ++index) containers[index]->SetActive(index < shownCards);
    for (int index = 0; index < shownCards; ++index) ShowPrize(index, boss.Awards[index]);

    const int newest = CardOfWin(mastery);
    if (!holdsNewestStar || newest < 0 || newest >= shownCards) return;
    // Puts the card back to how it looked before the last win, with one more star missing and
    // locked. At mastery 12, card 9 lacks nothing but is shown with 1 star to go until
    // FlyNewestStar.
    cardViews[newest]->SetStars(MissingStars(newest, mastery) + 1, TierOf(newest));
    cardViews[newest]->SetLocked(true);
}

void PrizePoolView::ShowPrize(int index, const std::string& award) {
    // Relies on indexes arriving in ascending order from 0, so that a new card lands at its own
    // index. Cards of an earlier Populate are filled again instead of taken anew.
    if (index == std::ssize(cardViews)) {
        cardViews.push_back(TakeFromPool<CardBossRewardView>(PoolType::CardBossRewardView, containers[index].Get()));
    }
    const auto currency = AdventureOpponent::GetCurrencyReward(award);
    CardBossRewardView& view = *cardViews[index];
    view.CurveData = starsCurveData;
    view.Tier = TierOf(index);
    view.Quantity = currency ? currency->Amount : 0;
    view.Populate(AdventureOpponent::GetRewardCard(currency ? currency->Name : award));
    view.SetLocked(mastery < MasteryThatOpens(index));
    view.SetStars(MissingStars(index, mastery), view.Tier);
    // The award is captured by value, because a press can come after the boss's list is gone.
    view.SetOnClick([this, index, award](const CardPtr&) { OnPrizeClicked(index, award); });
}

bool PrizePoolView::NewestStarOpensCard() const {
    return MissingStars(CardOfWin(mastery), mastery) == 0;
}

// `landed` must not be empty, since it is called untested when there is no card to fly to. The
// card flips just when this star was its last missing one: at mastery 12, but not at 11.
void PrizePoolView::FlyNewestStar(Node& endPoint, Action landed) {
    const int newest = CardOfWin(mastery);
    if (newest < 0 || newest >= shownCards) return landed();
    cardViews[newest]->UnlockStar(MissingStars(newest, mastery), endPoint, std::move(landed));
    if (NewestStarOpensCard()) cardViews[newest]->Flip();
}

void PrizePoolView::OnPrizeClicked(int index, const std::string& award) {
    // Goes by the mastery and not by the card's look, so a card that still holds back its newest
    // star already counts as open.
    if (mastery < MasteryThatOpens(index)) return ExplainLockedPrize(index);
    PlaySound(SoundId::ButtonClick);
    if (const auto currency = AdventureOpponent::GetCurrencyReward(award)) {
        PrizePoolCurrencyPopupParameters parameters;
        parameters.RewardType = currency->Name;
        parameters.Quantity = currency->Amount;
        UI().ActivateGUI("PrizePoolCurrencyPopup", parameters);
    } else {
        PrizePoolCardPopupParameters parameters;
        parameters.Card = cardViews[index]->CurrentModel();
        UI().ActivateGUI("PrizePoolCardPopup", parameters);
    }
}

void PrizePoolView::ExplainLockedPrize(int index) {
    PlaySound(SoundId::Error);
    const std::string tier = Localized(PelkAdventureManager::GetMasteryNameId(MasteryThatOpens(index) - 1));
    const char* textId = index < SingleStarCards ? "Increase_Mastery_Simple" : "Increase_Mastery_Multiple";
    TakeTooltip().Initialize(containers[index], Localized(textId, {{"tier", tier}}), ToolTipView::Pointing::Down, {},
                             LockedPrizeTooltipOffset);
}

void PrizePoolView::OnMasteryTooltipButtonPressed() {
    const bool wasOpen = ReleaseTooltip();
    // The flag is read first so that it is cleared on each click, even when a tooltip was open.
    // Without it, a press that had just closed the tooltip would open it again.
    if (std::exchange(closedByThisPress, false) || wasOpen) return;
    TakeTooltip().Initialize(&masteryTooltipButton->GetNode(),
                             Localized("UI_SelectOpponentScreen_BossPrizePoolDescription"), ToolTipView::Pointing::Up,
                             masteryTooltipSize, 20, masteryTooltipTime);
}

ToolTipView& PrizePoolView::TakeTooltip() {
    ReleaseTooltip();
    // Cleared after the release, whose closed handler may set it.
    closedByThisPress = false;
    tooltip = TakeFromPool<ToolTipView>(PoolType::ToolTipView);
    tooltipClosed = tooltip->OnClosed.Subscribe(this, [this] {
        closedByThisPress = masteryTooltipButton->State() == SelectionState::Pressed;
        // Empties the field before unsubscribing, so the view no longer refers to a tooltip that
        // has closed.
        std::exchange(tooltip, {})->OnClosed.Unsubscribe(tooltipClosed);
    });
    return *tooltip;
}

bool PrizePoolView::ReleaseTooltip() {
    if (!tooltip) return false;
    // The field is not cleared here; the OnClosed handler does that.
    tooltip->Release();
    return true;
}

void PrizePoolView::ReturnPooledViews() {
    ReleaseTooltip();
    ReturnToPool(cardViews);
    // Makes a later FlyNewestStar call back at once instead of reaching for a returned card.
    shownCards = 0;
}

}  // namespace Halvery::Zelvora::Views
