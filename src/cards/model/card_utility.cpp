/*
 * Turns reward texts into cards, builds the deck selection settings of a game mode, and deals with
 * fragment cards that a player does not own yet. A reward text passes from the general parser
 * through the Onyx view of it to `CreateCustomCard`; an empty name marks failure all along that
 * path and ends as a null card.
 */
#include "cards/model/card_utility.hpp"

#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "player/model/player.hpp"

namespace Halvery::Vantrel {
namespace StaticUtility {

RewardCardText GetCardNameWithRarityAndLevel(std::string_view cardNameString) {
    const std::vector<std::string> parts = Split(cardNameString, ':');
    if (parts.size() > 3) {
        Log::Error("Unable to parse card name string [{}] with rarity and level.", cardNameString);
        return {};
    }
    // Without a colon the whole text is the name, and `Level` keeps its default of 1.
    if (parts.size() < 2) return {.Name = std::string(cardNameString)};

    // Level and rarity may come in either order: "Name:5:Onyx" and "Name:Onyx:5" both give level 5
    // and Onyx. The second part decides, as it is a level if it reads as a number.
    std::optional<int> level = ParseInt(parts[1]);
    std::optional<std::string> rarity;
    if (!level) rarity = parts[1];
    if (parts.size() == 3) {
        if (level) {
            rarity = parts[2];
        } else if (level = ParseInt(parts[2]); !level) {
            Log::Error("Invalid card level for parsing string - CardString[{}] Level String[{}]", cardNameString,
                       parts[2]);
        }
    }
    if (rarity && AlchemyCard::RarityIndexOf(*rarity) < 0) {
        Log::Error("Invalid card rarity string for parsing string - CardString[{}] Rarity[{}]", cardNameString,
                   *rarity);
        return {};
    }
    // A level that is absent or unreadable becomes 0, which `SetCardLevel` turns into level 1.
    return {parts[0], rarity.value_or(""), level.value_or(0)};
}

OnyxRewardCardText GetCardNameWithOnyx(std::string_view cardNameString) {
    const auto [name, rarity, level] = GetCardNameWithRarityAndLevel(cardNameString);
    return {name, !name.empty() && rarity == AlchemyCard::CardRarityOnyx, level};
}

CardPtr CreateCustomCard(std::string_view cardNameWithOnyx) {
    constexpr std::string_view UpgradePrefix = "UpgradeBoost:";
    // Tested before parsing, as the prefix would otherwise be read as a card name.
    if (cardNameWithOnyx.starts_with(UpgradePrefix)) {
        return MakeUpgradeCard(std::string(cardNameWithOnyx.substr(UpgradePrefix.size())));
    }
    const auto [name, isOnyx, level] = GetCardNameWithOnyx(cardNameWithOnyx);
    if (name.empty()) return nullptr;
    CardPtr card = MakeCard(name);
    // Only marks the card as Onyx in effect: `SetCardLevel` starts again from the definition and
    // applies the boost anew, so the bonus is not counted twice.
    if (isOnyx) card->BoostToOnyx(false);
    card->SetCardLevel(level);
    return card;
}

DeckSelectConfig GetDeckSelectConfiguration(DeckSelectGameMode gameMode, std::string_view eventSaveName) {
    using enum DeckSelectSaveKey;
    // Only Arena has a defense deck; for the others the defense key stays empty. The event name
    // matters to Events alone.
    switch (gameMode) {
        case DeckSelectGameMode::Arena: return {gameMode, true, true, ToString(ArenaAttack), ToString(ArenaDefense)};
        case DeckSelectGameMode::Adventure: return {gameMode, true, false, ToString(AdventureAttack)};
        case DeckSelectGameMode::Events: return {gameMode, true, false, GetEventDeckSelectIndicesKey(eventSaveName)};
        case DeckSelectGameMode::Heroic: return {gameMode, true, false, ToString(HeroicAttack)};
    }
    throw std::invalid_argument("This game mode is unsupported");
}

std::string GetEventDeckSelectIndicesKey(std::string_view eventSaveName) {
    // The event's name follows the key directly, so each event keeps a deck choice of its own.
    return fmt::format("{}{}", DeckSelectSaveKey::EventsAttack, eventSaveName);
}

}  // namespace StaticUtility

namespace Utility {

void AddUnownedFragmentCards(CardList& cardsList, const Player& player) {
    for (const std::string& name : GameDataManager::Instance().FragmentData().Pool) {
        if (player.GetFragmentCard(name)) continue;
        CardPtr card = MakeCard(name);
        card->BoostToOnyx(true);
        card->SetFragment(1);
        card->SetUnowned();
        const bool canCraft = player.GetFragmentsForCard(name) >= AlchemyCard::GetFragmentsNeededForLevel(1);
        // Each craftable card goes to the very front, ahead of what the list already held, so
        // their pool order is reversed: from A, B, C with A and C craftable, an empty list becomes
        // C, A, B.
        cardsList.insert(canCraft ? cardsList.begin() : cardsList.end(), std::move(card));
    }
}

std::optional<std::string> GetFragNameFromPool() {
    const auto& pool = GameDataManager::Instance().FragmentData().Pool;
    // An empty pool has nothing to pick from.
    if (pool.empty()) return std::nullopt;
    return RulesRandom().Pick(pool);
}

}  // namespace Utility
}  // namespace Halvery::Vantrel
