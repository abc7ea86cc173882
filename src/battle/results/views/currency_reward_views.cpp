/*
 * Shows earned currencies as totals that count up to a balance. A cell takes its data in Populate,
 * works back from the end balance to the starting total, and hands its roll-up and sound to the
 * content animation in Activate. One entry type wraps a single cell, the other spreads several
 * currencies over tiles. Populate must precede the reward sequence, which plays whatever amounts
 * the cell then holds.
 */
#include "battle/results/views/currency_reward_views.hpp"

#include "arena/arena_manager.hpp"
#include "engine/core/log.hpp"
#include "player/currencies/currencies_manager.hpp"

namespace Halvery::Vantrel {
namespace {

/// None for a currency that no cell can show.
std::optional<SoundId> SoundOf(RewardTypes type, int totalEarned) {
    switch (type) {
        case RewardTypes::Gems: return SoundId::Gem;
        case RewardTypes::Dust: return SoundId::OrbMeter;
        case RewardTypes::Coins: return SoundId::Coin;
        // Judged on earnings and bonus together, so a net loss of stars is silent. SoundId::None
        // is still a value here, unlike nullopt, so the cell accepts the currency.
        case RewardTypes::Stars: return totalEarned > 0 ? SoundId::Coin : SoundId::None;
        default: return std::nullopt;
    }
}

int BalanceOf(RewardTypes type) {
    if (type == RewardTypes::Stars) return ArenaManager::Instance().StarCount();
    return CurrenciesManager::Instance().GetCurrencyValue(ToString(type));
}

}  // namespace

REGISTER_COMPONENT(CurrencyRewardCellView);
REGISTER_COMPONENT(CurrencyRewardView);
REGISTER_COMPONENT(CurrencyTilesRewardView);

void CurrencyRewardCellView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animation);
    bind("description", descriptionText);
    bind("total", totalAmountText);
    bind("earned", earnedAmountText);
    bind("bonusAmount", bonusAmountText);
    bind("bonus", bonusContainer);
    bind("currencyIcon", currencyImage);
    bind.Attribute("negativeColor", negativeColor);
}

// Reads the balance at this moment, so the reward must already have been credited.
void CurrencyRewardCellView::Populate(const CurrencyRewardViewData& data) {
    Populate(data.RewardType, data.AmountEarned, data.BonusEarned, BalanceOf(data.RewardType), data.DescriptionStr);
}

void CurrencyRewardCellView::Populate(RewardTypes type, int earned, int bonus, int endTotal, std::string description) {
    rewardType = type;
    if (const auto sound = SoundOf(type, earned + bonus)) {
        soundIdType = *sound;
        endAmount = endTotal;
        SetSprite(currencyImage, Sprite::Load(fmt::format("Currency/{}", ToString(type))));
    } else {
        Log::Warning("Trying to populate CurrencyRewardView with {}, which is not contemplated.", ToString(type));
    }
    // Works back from the end: a balance of 150 with 30 earned and a bonus of 20 starts at 100. A
    // loss of 10 that ends at 90 also starts at 100.
    initialAmount = endAmount - earned - bonus;
    SetText(totalAmountText, initialAmount);

    SetActive(earnedAmountText, earned != 0);
    // A negative number brings its own minus sign, so only the other branch adds a sign.
    SetText(earnedAmountText, earned < 0 ? fmt::format("<color={}>{}</color>", negativeColor.ToHtml(), earned)
                                         : fmt::format("+{}", earned));
    SetActive(bonusContainer, bonus > 0);
    SetText(bonusAmountText, fmt::format("+{}", bonus));
    SetText(descriptionText, std::move(description));
}

void CurrencyRewardCellView::Activate(Action showNextReward) {
    // The callback and sound are set before the animation starts, since its events use them. The
    // amounts are read when the roll-up fires, not here.
    animation->NumberRollupAction =
        WhileAlive([this] { rollup.StartCurrencyTween(initialAmount, endAmount, *totalAmountText); });
    animation->SoundIds = {soundIdType};
    animation->ActivateRewardAnimation(std::move(showNextReward));
}

void CurrencyRewardView::Bind(Binder& bind) {
    BattleRewardBaseView::Bind(bind);
    bind("contentAnimation", cellView);
}

void CurrencyRewardView::Populate(const CurrencyRewardViewData& data) {
    rewardType = data.RewardType;
    cellView->Populate(data);
}

void CurrencyRewardView::Populate(RewardTypes type, int earned, int bonus, int endTotal, std::string description) {
    rewardType = type;
    cellView->Populate(type, earned, bonus, endTotal, std::move(description));
}

int CurrencyRewardView::SortPriority() const {
    switch (rewardType) {
        case RewardTypes::Gems: return SortPriorityGems;
        case RewardTypes::Dust: return SortPriorityDust;
        case RewardTypes::Stars: return SortPriorityStars;
        // Coins come here, and so does a type without a priority of its own.
        default: return SortPriorityCoins;
    }
}

void CurrencyTilesRewardView::Bind(Binder& bind) {
    BattleRewardBaseView::Bind(bind);
    bind("contentAnimation", singleCell);
    bind.All("tile", tiles);
}

void CurrencyTilesRewardView::Populate(const std::vector<CurrencyRewardViewData>& currencies) {
    if (currencies.size() > tiles.size()) {
        Log::Warning(
            "Trying to show more currencies rewards than the amount of cell views!. The extra ones will be ignored");
    }
    // A lone currency gets the single cell. Otherwise the tiles are cut to the number needed: 3
    // currencies on 4 tiles use the first 3, while 5 currencies still use 4.
    shownCells = currencies.size() == 1 ? std::vector{singleCell} : tiles;
    shownCells.resize(std::min(shownCells.size(), currencies.size()));

    // Everything is hidden first, so that filling the entry again leaves no cell from the last
    // time on show.
    singleCell->SetActive(false);
    for (const auto& tile : tiles) tile->SetActive(false);
    for (std::size_t index = 0; index < shownCells.size(); ++index) {
        shownCells[index]->SetActive(true);
        shownCells[index]->Populate(currencies[index]);
    }
}

void CurrencyTilesRewardView::StartRewardSequence() {
    // Each cell gets a finisher of its own; the entry reports its end once, however many of them
    // call back.
    for (const auto& cell : shownCells) cell->Activate(Finisher());
}

}  // namespace Halvery::Vantrel
