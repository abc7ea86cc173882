/*
 * Records what a player has unlocked or collected: learned combos, card fragments, achievements
 * and PVP powers. Learning a combo runs from LearnCombo through RegisterLearnedCombo and
 * ConsumeResearchHint to CheckResearchAvailable, and the last step reads what the first one
 * stored. Fragment counts are kept by card name in `Fragments`, while AwardFragments lets a shop
 * pack decide which card is granted. PVP powers rest on achievements: unlocking one earns its
 * achievement, and the level that sets its strength is kept apart in `AlchemyPowerLevels`.
 */
#include <algorithm>
#include <unordered_set>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "battle/rules/pvp_power_info.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/card_info.hpp"
#include "player/model/player.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel::Models {
namespace {

// AddFragmentsForCard writes the count under this key and GetFragmentsForCard reads it back, so
// the two must agree on it.
constexpr std::string_view FragmentCountKey = "fragments";

std::string PairText(const std::string& first, const std::string& second) {
    return first + "," + second;
}

}  // namespace

// The early return keeps a repeated call from counting the combo's result twice. The pair is
// stored under both names, so after learning "Ash" with "Elm" HasLearnedCombo finds it in either
// order.
void Player::LearnCombo(const ComboInfo& combo) {
    if (HasLearnedCombo(combo.HeroCardName, combo.ActionCardName)) return;
    LearnedCombos[combo.HeroCardName][combo.ActionCardName] = true;
    LearnedCombos[combo.ActionCardName][combo.HeroCardName] = true;
    IncreaseLearnedComboResults(combo.FinalFormCard);
    // Must follow the two stores above: it can lead to CheckResearchAvailable, which would
    // otherwise propose the combo just learned.
    RegisterLearnedCombo(combo.HeroCardName, combo.ActionCardName);
}

bool Player::HasLearnedCombo(std::string_view cardName, std::string_view partnerName) const {
    const auto* partners = LearnedCombos.Find(cardName);
    return partners && partners->ValueOr(partnerName);
}

void Player::RegisterLearnedCombo(const std::string& cardName1, const std::string& cardName2) {
    // Sorting gives one spelling whichever way round the names arrive: "Elm" and "Ash" give
    // "Ash,Elm" first and "Elm,Ash" second. Finding either one prevents a duplicate, and a new
    // pair is stored in the sorted form.
    const auto [first, second] = std::minmax(cardName1, cardName2);
    // Older saves ordered the two names by another collation.
    const std::array spellings{PairText(first, second), PairText(second, first)};
    if (std::ranges::find_first_of(TotalLearnedCombos, spellings) == TotalLearnedCombos.end()) {
        TotalLearnedCombos.push_back(spellings.front());
    }
    ConsumeResearchHint(cardName1, cardName2);
}

void Player::ConsumeResearchHint(const std::string& cardName1, const std::string& cardName2) {
    // The hint is written in the order in which CheckResearchAvailable met the cards, so both
    // orders have to be compared. Learning some other combo leaves the hint alone.
    if (ResearchAvailable != PairText(cardName1, cardName2) && ResearchAvailable != PairText(cardName2, cardName1))
        return;
    // Cleared first, because CheckResearchAvailable leaves the old hint standing when it finds no
    // candidate.
    ResearchAvailable.clear();
    CheckResearchAvailable();
}

bool Player::IsResearching(const std::string& comboId) const {
    return std::ranges::any_of(Research, [&](const ResearchSlotData& slot) { return slot.IsResearching(comboId); });
}

// Stops at the first pair, in library order, that is not yet learned, not being researched and
// covered by the cards owned. The hint is therefore one possible combo, not a list.
void Player::CheckResearchAvailable() {
    std::unordered_set<std::string_view> handled;
    for (const CardPtr& card : Library) {
        const std::string& name = card->CardName();
        // Further copies of a card have the same name and would only repeat the same checks.
        if (!handled.insert(name).second) continue;
        for (const ComboInfo* combo : ComboManager::Instance().TryGetCombosForCard(card)) {
            const std::string& partner = ComboManager::PartnerName(*combo, card);
            // A card that combines with itself uses up two copies: owning one "Ash" does not make
            // "Ash,Ash" available, owning two does.
            const int copiesNeeded = partner == name ? 2 : 1;
            if (HasLearnedCombo(name, partner) || GetNumberOwned(partner) < copiesNeeded || IsResearching(combo->Id))
                continue;
            ResearchAvailable = PairText(name, partner);
            return;
        }
    }
}

int Player::GetFragmentsForCard(std::string_view cardName) const {
    return GetFragInfoValue<int>(cardName, FragmentCountKey);
}

// Null both for a card without a fragment entry and for one whose count was added before
// AddFragmentCard gave it a card.
CardPtr Player::GetFragmentCard(std::string_view cardName) const {
    const FragmentInfo* info = Fragments.Find(cardName);
    return info ? info->Card : nullptr;
}

void Player::AddFragmentCard(const CardPtr& card) {
    GetOrCreateFragInfo(card->CardName()).Card = card;
}

// Does not check the name, which TryAddFragmentsByName does first. The old balance is read before
// the write so that the log and the analytics event can show both sides: 30 held and 20 added are
// reported as 30 and 50.
void Player::AddFragmentsForCard(const std::string& cardName, int amount, const std::string& resourceCategory,
                                 const std::string& gameFeature) {
    const int start = GetFragmentsForCard(cardName);
    const int end = start + amount;
    GetOrCreateFragInfo(cardName).Values[FragmentCountKey] = end;
    Log::Info("[Player] AddFragmentsForCard - Card[{}] Amount[{}] StartingBalance[{}] EndingBalance[{}]", cardName,
              amount, start, end);
    AnalyticsManager::Instance().CorvexAnalyticProvider().SendResourceChangeEvent(
        cardName + " fragment", resourceCategory, amount, start, end, gameFeature);
}

bool Player::TryAddFragmentsByName(const std::string& cardName, int amount, const std::string& resourceCategory,
                                   const std::string& gameFeature) {
    // The card must exist and also be listed in the fragment pool. Failing either test changes no
    // balance and sends no event.
    if (!FindCardInfo(cardName) || std::ranges::count(GameDataManager::Instance().FragmentData().Pool, cardName) == 0) {
        Log::Warning(
            "Unable to add {} fragments of the card `{}` because the card doesn't exist or is not a Fragmented Card.",
            amount, cardName);
        return false;
    }
    AddFragmentsForCard(cardName, amount, resourceCategory, gameFeature);
    return true;
}

// Answers the name of the granted card, or an empty string when the pack is missing, nothing was
// granted or the first grant is not a card. The strings are taken by value because the coroutine
// still needs them after it has been suspended.
Task<std::string> Player::AwardFragments(int amount, std::string resourceCategory, std::string gameFeature) {
    const auto listed = ShopManager::Instance().GetShopItemWithKey("LEGACY_FragmentPack2");
    if (!listed) {
        Log::Error("Bad result type in Player.AwardFragments!!! Item LEGACY_FragmentPack2 not found.");
        co_return "";
    }
    // A copy, or the shop would go on offering the pack for nothing.
    const auto pack = std::make_shared<CardPackShopItem>(*listed);
    pack->FragmentNumber = amount;
    pack->ChangeCost(0);
    pack->ChangeIsPremium(false);
    const std::vector<GrantedItem> granted =
        co_await ShopManager::Instance().PurchaseItem(pack, "HeroicFrags", true, false, resourceCategory, gameFeature);
    if (granted.empty()) {
        Log::Warning("No fragments data found to be rewarded in Arena!!!");
        co_return "";
    }
    // Only the first grant is looked at, so a pack that yields several items still reports one
    // name.
    if (const auto* card = std::get_if<CardPtr>(&granted.front())) co_return (*card)->CardName();
    Log::Error("Bad result type in Player.AwardFragments!!!");
    co_return "";
}

// Writes two entries to the same list, the key itself and the key with the date suffix, which
// GetAchievementEarnedDate later joins in the same way. A change to the suffix would orphan the
// dates already saved.
void Player::EarnAchievement(const std::string& key) {
    AchievementList[key] = true;
    AchievementList[key + AchievementDateSuffix] = ToJson(TimeManager::Instance().GetCurrentTime());
    // This is a working copy of the flag, so the change counts only once SetUserFlag has stored
    // it.
    auto unseen = GetUserFlag<std::vector<std::string>>(NewAchievements);
    unseen.push_back(key);
    SetUserFlag(NewAchievements, unseen);
}

bool Player::HasEarnAchievement(std::string_view key) const {
    return Utility::GetValueForKey<bool>(AchievementList, key);
}

// An achievement not yet earned answers the latest possible date, so in an ascending sort by date
// it falls behind the earned ones.
DateTime Player::GetAchievementEarnedDate(const std::string& key) const {
    return HasEarnAchievement(key) ? Utility::GetValueForKey<DateTime>(AchievementList, key + AchievementDateSuffix)
                                   : DateTime::MaxValue();
}

void Player::RemoveNewAchievement(const std::string& key) {
    auto unseen = GetUserFlag<std::vector<std::string>>(NewAchievements);
    const auto entry = std::ranges::find(unseen, key);
    if (entry == unseen.end()) return;
    unseen.erase(entry);
    SetUserFlag(NewAchievements, unseen);
}

void Player::UnlockPVPPower(const PVPPowerInfo& info) {
    EarnAchievement(info.AchievementName);
    // A lower level granted late (an unclaimed purchase of an earlier pack) must not take back a level paid for.
    int& level = AlchemyPowerLevels[info.PowerType];
    // With level 3 held, a grant of level 2 leaves 3, and a grant of level 4 raises it to 4.
    level = std::max(level, info.Level);
}

// Unknown powers and powers without an achievement name count as locked. The level plays no part
// in the answer.
bool Player::HasUnlockedPVPPower(const std::string& powerName) const {
    const PVPPowerInfo* power = GameDataManager::Instance().PVPPowersData().Find(powerName);
    return power && !power->AchievementName.empty() && AchievementList.contains(power->AchievementName);
}

float Player::GetPVPPowerValue(const std::string& pvpPowerTypeName) const {
    const int* level = AlchemyPowerLevels.Find(pvpPowerTypeName);
    const std::vector<float>* values = GameDataManager::Instance().PVPPowersValues().Find(pvpPowerTypeName);
    if (!level || !values) return 0;
    // Levels count from 1 and the table from 0, so level 3 reads entry 2. A level of 0 or less
    // reads the first entry, and a level beyond the table gives 0.
    const std::size_t index = std::max(*level, 1) - 1;
    return index < values->size() ? (*values)[index] : 0;
}

}  // namespace Halvery::Vantrel::Models
