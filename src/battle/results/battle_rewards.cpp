/*
 * Gives the player the rewards of a concluded battle and records each of them for the results
 * screen. GrantBattleRewards notes the balances first, then grants currencies, cards and fragments
 * from the battle's reward dictionary, then experience for a win, and handles the event tier last.
 * The helpers grant and record in one go through the shared result structure. Nothing here marks a
 * battle as paid, so each call grants everything again and a battle must be passed in once.
 */
#include "battle/results/battle_rewards.hpp"

#include <cmath>

#include "app/analytics/analytics_vocabulary.hpp"
#include "app/data/constants.hpp"
#include "battle/rules/pvp_power.hpp"
#include "cards/model/card_json.hpp"
#include "engine/core/text.hpp"
#include "events/portal_manager.hpp"
#include "framework/screens/ui_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

using Granted = BattleResultsScreenParameters;

constexpr const char* Earned = AnalyticsVocabulary::ResourceCategoryParameterValue_Earned;

int WithGreed(int coins, const BattleManager& battle) {
    const Player& player = CurrentPlayer();
    // The power's value multiplies the whole amount, so the result is the total to pay and not the
    // extra part. Goblin battles pay the plain amount.
    if (player.PVPPowerName != PVPPower::GreedPower || battle.IsGoblinBattle()) return coins;
    // Halves go to the even number.
    return static_cast<int>(std::nearbyint(player.GetCurrentPVPPowerValue() * static_cast<float>(coins)));
}

/// A currency card stands for a currency award that names no amount: it pays nothing, and in the library it would
/// be a card that the game data does not know.
bool IsCurrencyCard(const Json& reward) {
    const Json* card = FindMember(reward, CardJson::CardKind);
    return card && AsText(Member(*card, CardJson::NameKey)) == CurrencyCard::PseudoCardName;
}

void GrantCurrencies(const BattleManager& battle, const std::string& gameFeature, Granted& granted) {
    CurrenciesManager& currencies = CurrenciesManager::Instance();
    granted.BaseCoinsEarned = AsInt(Member(battle.RewardDict, Constants::RewardCoins));
    granted.GemsEarned = AsInt(Member(battle.RewardDict, Constants::RewardGems));
    granted.DustEarned = AsInt(Member(battle.RewardDict, Constants::RewardDust));

    if (granted.BaseCoinsEarned > 0) {
        const int total = WithGreed(granted.BaseCoinsEarned, battle);
        // Base and bonus are kept apart for the screen, though they are paid as one sum: 100 coins
        // at a value of 1.25 pay 125, of which 25 are the bonus.
        granted.BonusCoinsEarned = total - granted.BaseCoinsEarned;
        currencies.EarnedCoins(total, gameFeature, Earned);
    }
    if (granted.GemsEarned > 0) currencies.EarnedGems(granted.GemsEarned, gameFeature, Earned);
    if (granted.DustEarned > 0) currencies.EarnedDust(granted.DustEarned, gameFeature, Earned);
}

void GrantCards(const JsonObject& rewards, const std::string& gameFeature, Granted& granted) {
    CardList& cards = granted.CardRewards;
    // ParseCardReward may return null here and in the loop, so the list can hold nulls until the
    // erase below.
    cards.push_back(ParseCardReward(Member(rewards, Constants::RewardCard)));
    if (const auto* list = Member(rewards, Constants::RewardCards).if_array()) {
        for (const Json& reward : *list) cards.push_back(ParseCardReward(reward));
    }
    // Has to happen before the loop, which would otherwise add null cards to the library. The
    // results screen gets the cleaned list too.
    std::erase(cards, nullptr);
    for (const CardPtr& card : cards) CurrentPlayer().AddCardToLibrary(card, gameFeature);

    // The upgrade card is kept out of CardRewards and has a field of its own, which the results
    // screen shows separately.
    if (const std::string rarity = AsText(Member(rewards, Constants::RewardUpgrade)); !rarity.empty()) {
        granted.UpgradeCardReward = MakeUpgradeCard(rarity);
        CurrentPlayer().AddCardToLibrary(granted.UpgradeCardReward, gameFeature);
    }
}

void GrantFragments(const JsonObject& rewards, const std::string& gameFeature, Granted& granted) {
    const auto* nameAndAmount = Member(rewards, Constants::RewardFragments).if_array();
    // Expects a list of name and amount. Without both, the fragment card stays null and the screen
    // adds no entry for it.
    if (!nameAndAmount || nameAndAmount->size() < 2) return;
    const std::string cardName = AsText(nameAndAmount->at(0));
    granted.FragmentAmount = AsInt(nameAndAmount->at(1));
    // This card is what the screen shows. The fragments themselves are credited by name.
    granted.FragmentCardReward = MakeCard(cardName);
    CurrentPlayer().AddFragmentsForCard(cardName, granted.FragmentAmount, Earned, gameFeature);
}

}  // namespace

BattleResultsScreenParameters GrantBattleRewards(const BattleManagerPtr& battleManager) {
    const BattleManager& battle = *battleManager;
    const std::string gameFeature = battle.BattleMode().GetGameFeature();
    const CurrenciesManager& currencies = CurrenciesManager::Instance();

    Granted granted;
    granted.BattleManager = battleManager;
    // The balances must be read before anything is granted, or they would already contain the
    // rewards.
    granted.InitialCoins = currencies.CurrencyBalance();
    granted.InitialGems = currencies.PremiumBalance();
    granted.InitialModeCurrency = currencies.GetCurrencyValue(battle.BattleMode().CurrencyType());
    GrantCurrencies(battle, gameFeature, granted);
    GrantCards(battle.RewardDict, gameFeature, granted);
    GrantFragments(battle.RewardDict, gameFeature, granted);

    // Read before EarnExperience can raise the level, because the progress bar starts from the old
    // one.
    granted.PreRewardLevel = CurrentPlayer().Level;
    if (battle.Result == ResultTags::Won) {
        granted.ExperienceGain = battle.GetBattleExperience();
        granted.XPTargetReached = CurrentPlayer().EarnExperience(granted.ExperienceGain.TotalExperience);
        // Saved after the grants above, so that one save takes in currencies, cards, fragments and
        // experience. Without a win the experience gain keeps its defaults.
        PlayerDataManager::Instance().SaveGame();
    }
    if (battle.IsPortalBattle()) granted.CompletedLTETier = PortalManager::Instance().AdvanceTier();
    return granted;
}

void GrantRewardsAndShowResults(const BattleManagerPtr& battleManager) {
    UI().ActivateGUI(Granted::GUIName, GrantBattleRewards(battleManager));
}

CardPtr ParseCardReward(const Json& cardRewardData) {
    // Must precede the object case, which would try to read the currency card as an ordinary card.
    if (IsCurrencyCard(cardRewardData)) {
        Log::Warning("[BattleScene] A currency card reward has no amount and grants nothing");
        return nullptr;
    }
    // An object that does not parse as a card gives null, just as an empty string does below.
    if (cardRewardData.is_object()) return TryFromJson<CardPtr>(cardRewardData).value_or(nullptr);
    if (!cardRewardData.is_string() || cardRewardData.get_string().empty()) return nullptr;

    const std::string text = AsText(cardRewardData);
    // The search runs on a lower-case copy and the cut on the original: "Imp:ONYX" has the suffix
    // at 3 and gives the card name "Imp". A text that starts with the suffix leaves no name, so it
    // is taken as a plain card name.
    const std::size_t suffix = ToLower(text).find(":onyx");
    const bool isOnyx = suffix != std::string::npos && suffix > 0;
    CardPtr card = MakeCard(isOnyx ? text.substr(0, suffix) : text);
    if (isOnyx) card->BoostToOnyx(false);
    return card;
}

}  // namespace Halvery::ThaumerCore::Battle
