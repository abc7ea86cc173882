/*
 * Fills two compact result views, one with a goblin's loot read from JSON and one with both
 * portraits and a line on the outcome. The loot view hides each part that has nothing to show and
 * borrows its card icons from a pool, giving them back on the next Populate and on destruction.
 * The outcome view remembers the result in Show, because Hide later needs it to pick the matching
 * exit animation.
 */
#include "battle/results/views/summary_views.hpp"

#include "app/asset_utility.hpp"
#include "app/data/constants.hpp"
#include "battle/results/battle_rewards.hpp"
#include "cards/model/alchemy_card.hpp"
#include "framework/pools/pool_manager.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(GoblinRewardsView);
REGISTER_COMPONENT(ResultsElementsView);

void GoblinRewardsView::Bind(Binder& bind) {
    BattleRewardBaseView::Bind(bind);
    bind("gems/amount", gemsText);
    bind("coins/amount", coinsText);
    bind("fragments", fragmentsContainer);
    bind("fragmentCard", fragmentCard);
    bind("fragmentCount", fragmentCountText);
    bind("cards", cardsContainer);
}

void GoblinRewardsView::OnDestroy() {
    // The icons are on loan from the pool, so they are returned rather than left to go down with
    // this view.
    ReturnToPool(cardIcons);
}

void GoblinRewardsView::Populate(const JsonObject& rewards) {
    const auto showAmount = [&](const Ref<Label>& text, std::string_view key) {
        const int amount = AsInt(Member(rewards, key));
        // Acts on the parent, so everything grouped with the number disappears too: 25 shows as
        // +25, while 0 hides the group.
        text->GetNode().Parent()->SetActive(amount > 0);
        SetText(text, fmt::format("+{}", amount));
    };
    showAmount(gemsText, Constants::RewardGems);
    showAmount(coinsText, Constants::RewardCoins);

    // Expects an array with the card first and its count second, so a count of 3 reads x3. Another
    // JSON type gives null and a shorter array fails the size test; both hide the container, and
    // the at calls below rely on that.
    const auto* nameAndAmount = Member(rewards, Constants::RewardFragments).if_array();
    SetActive(fragmentsContainer, nameAndAmount && nameAndAmount->size() >= 2);
    if (fragmentsContainer->ActiveSelf()) {
        fragmentCard->Populate(MakeCard(AsText(nameAndAmount->at(0))));
        SetText(fragmentCountText, fmt::format("x{}", AsInt(nameAndAmount->at(1))));
    }

    // Comes before the first AddIcon, so that a repeated Populate does not pile new icons onto the
    // earlier ones.
    ReturnToPool(cardIcons);
    const std::string upgradeRarity = AsText(Member(rewards, Constants::RewardUpgrade));
    if (!upgradeRarity.empty()) AddIcon(MakeUpgradeCard(upgradeRarity));
    if (const auto* cards = Member(rewards, Constants::RewardCards).if_array()) {
        for (const Json& reward : *cards) AddIcon(ParseCardReward(reward));
    }
    SetActive(cardsContainer, !cardIcons.empty());
}

void GoblinRewardsView::AddIcon(const CardPtr& card) {
    // Leaves before an icon is taken, so a missing card neither shows a blank nor keeps the
    // container visible.
    if (!card) return;
    const auto& icon =
        cardIcons.emplace_back(TakeFromPool<CardIconLocksView>(PoolType::CardIconViewLocks, &*cardsContainer));
    icon->Populate(card);
    // A pooled icon can still carry the state of its last use, so lock and side are set each time.
    icon->SetLocked(false);
    icon->SetSide(BaseCardView::Side::Front);
}

void ResultsElementsView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind("player/portrait", playerPortrait);
    bind("opponent/portrait", opponentPortrait);
    bind("message", messageText);
}

void ResultsElementsView::Show(const BattleManager& battle) {
    result = battle.Result;
    AssetUtility::SetPortraitImage(playerPortrait, battle.CombatPlayer.Data, true);
    AssetUtility::SetPortraitImage(opponentPortrait, battle.CombatOpponent.Data, true);
    if (result == ResultTags::Won) {
        messageText->SetPlainText(
            Localized("UI_BattleFinishPopup_Message_Won", {{"opponent", battle.Opponent().Name}}));
    } else {
        // Covers ties as well as losses; the opponent's DefeatText is used only outside PvP.
        SetText(messageText, battle.IsPVP() ? "" : battle.Opponent().DefeatText);
    }
    animator->Play(fmt::format("Battle{}_In", Engine::ToString(result)));
}

void ResultsElementsView::Hide() {
    // Without an earlier Show the result is still Tied, and the exit for a tie would play.
    animator->Play(fmt::format("Battle{}_Out", Engine::ToString(result)));
}

}  // namespace Halvery::Vantrel
