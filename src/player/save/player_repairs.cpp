/*
 * Repairs a freshly loaded player and judges whether its state is fit for use.
 * PostLoadCheckAndFixes runs the repairs in a fixed order: decks are tied to the library's card
 * objects first, then derived lists are rebuilt where empty, then flags, banners, purchases and
 * goblin ids are brought into line. Later steps read what earlier ones filled in, so the order
 * matters. IsCurrentStateValid changes nothing in the player; it checks card and research counts
 * and sends its findings to the crash reports and the log.
 */
#include <algorithm>
#include <unordered_set>

#include "adventure/pelk_goblin_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "battle/rules/pvp_power_info.hpp"
#include "cards/combos/combo_manager.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/crash_reports.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/data/sales_data.hpp"

namespace Halvery::Vantrel::Models {
namespace {

// Compares by value because a deck's card and the library's card may be separate objects after
// loading. Other properties, such as the date acquired, are not compared.
bool AreTwins(const AlchemyCard& a, const AlchemyCard& b) {
    return a.CardName() == b.CardName() && a.AttackPower == b.AttackPower && a.DefensePower == b.DefensePower &&
           a.CardLevel == b.CardLevel && a.IsFused() == b.IsFused();
}

/// Puts the library's own objects in place of the deck's copies. False when some card has no twin there.
bool RelinkDeck(CardList& deck, const CardList& library) {
    bool isComplete = true;
    for (CardPtr& card : deck) {
        // Cards that already are library objects stay, so running this again on a linked deck
        // changes nothing.
        if (HoldsCard(library, card)) continue;
        // Library cards already in the deck are passed over, so equal copies get separate objects.
        // With two equal cards in the deck and only one in the library, the first is linked and
        // the second finds no twin.
        const auto twin = std::ranges::find_if(
            library, [&](const CardPtr& owned) { return AreTwins(*owned, *card) && !HoldsCard(deck, owned); });
        if (twin == library.end()) {
            isComplete = false;
        } else {
            card = *twin;
        }
    }
    return isComplete;
}

// The current deck is linked first because it is the fallback: a saved deck with a card missing
// from the library is replaced by a copy of it, which should already hold library objects.
void RelinkDecks(Player& player) {
    RelinkDeck(player.Deck(), player.Library);
    for (CardList& deck : player.SavedDecks) {
        if (!RelinkDeck(deck, player.Library)) deck = player.Deck();
    }
}

// Fills the list only when it is empty. RelinkDecks has to run before this, since the comparisons
// work on card pointers and equal decks would otherwise look different. Calling front() relies on
// at least one saved deck, which the index check in PostLoadCheckAndFixes ensures.
void RebuildUsedDecks(Player& player) {
    if (!player.UsedDecks.empty()) return;
    const CardList& first = player.SavedDecks.front();
    for (const CardList& deck : player.SavedDecks) {
        const bool differs =
            !std::ranges::is_permutation(deck, first) || !std::ranges::is_permutation(deck, player.Deck());
        // The first deck and the current one count as used in any case; others can count only when
        // the deck slots are unlocked.
        player.UsedDecks.push_back(&deck == &first || &deck == &player.Deck() || (player.DeckSlotsUnlocked && differs));
    }
}

void RebuildOwnedCounts(Player& player) {
    if (!player.NumberOfCardsOwned.empty()) return;
    for (const CardPtr& card : player.Library) player.IncreaseNumberOwned(card->CardName());
    for (const auto& [cardName, partners] : player.LearnedCombos) {
        // emplace leaves an existing count alone, so zero goes only to names that the library did
        // not supply. A card known from a learned combo but no longer owned thus still gets an
        // entry.
        player.NumberOfCardsOwned.emplace(cardName, 0);
        for (const auto& [partner, isLearned] : partners) {
            if (isLearned) player.NumberOfCardsOwned.emplace(partner, 0);
        }
    }
}

void RebuildLearnedComboList(Player& player) {
    if (!player.TotalLearnedCombos.empty()) return;
    for (const auto& [cardName, partners] : player.LearnedCombos) {
        for (const auto& [partner, isLearned] : partners) {
            if (isLearned) player.RegisterLearnedCombo(cardName, partner);
        }
    }
}

// Reads TotalLearnedCombos, so it has to follow RebuildLearnedComboList. Each entry is a text such
// as "A,B"; an entry with fewer than two names, or without a known result, is logged and skipped,
// and loading goes on.
void RebuildComboResults(Player& player) {
    if (!player.LearnedComboResults.empty()) return;
    for (const std::string& pair : player.TotalLearnedCombos) {
        const std::vector<std::string> names = Split(pair, ',');
        const auto result =
            names.size() < 2 ? std::nullopt : ComboManager::Instance().FindResultFromCombination(names[0], names[1]);
        if (result) {
            player.IncreaseLearnedComboResults(*result);
        } else {
            Log::Error("Missing learned combo '{}' from AlchemyCardData", pair);
        }
    }
}

void RepairAchievements(Player& player) {
    // The earlier portrait stays selected, so this runs on every load: replacing the list would take away, each time,
    // the achievements and class powers earned since. Only the portrait's own key is restored.
    constexpr std::array EarlierPortraits{"Starter", "FireStarter", "EarthStarter", "WaterStarter"};
    if (std::ranges::count(EarlierPortraits, player.SelectedPortrait) > 0)
        player.AchievementList[player.SelectedPortrait] = true;

    // Loops over a copy because the body adds entries to the list, which could invalidate
    // iterators into it.
    const JsonObject entries = player.AchievementList;
    for (const auto& entry : entries) {
        const std::string key = entry.key();
        // Skips the date entries themselves and achievements not earned. For the rest, emplace
        // adds the current time only where no date is stored, so earlier dates survive each load.
        if (Contains(key, Player::AchievementDateSuffix) || !player.HasEarnAchievement(key)) continue;
        player.AchievementList.emplace(key + Player::AchievementDateSuffix,
                                       ToJson(TimeManager::Instance().GetCurrentTime()));
    }
}

void RepairArenaState(Player& player) {
    for (const char* tier : {"low", "med", "high"}) player.ValidateCachedOpponent(tier);
    if (!player.HasUserFlag(Player::PlayerPVPNotif)) player.SetUserFlag(Player::PlayerPVPNotif, true);
    // A selected power that the player has not unlocked is deselected, not granted.
    if (!player.PVPPowerName.empty() && !player.HasUnlockedPVPPower(player.PVPPowerName)) player.PVPPowerName.clear();
    player.ClearUserFlag("ArenaTokens");
    player.ClearUserFlag("ArenaLastTokenTime");
}

// Does its work once: the upgrade from version 5 to 6 sets the flag, and the last line clears it.
// It asks which decks are in use, so the used decks must have been rebuilt before.
void AddUpdatedStarterCards(Player& player) {
    if (!player.GetUserFlag<bool>(Player::MustAddUpdatedStarerDeckCards)) return;
    // A player without a class yet gets the cards of the Attack class.
    const CardList added = player.GetAndAddMissingStarterDeckCardsToLibrary(
        player.ThaumerType == ThaumerType::None ? ThaumerType::Attack : player.ThaumerType);
    for (int index = 0; index < std::ssize(player.SavedDecks); ++index) {
        CardList& deck = player.SavedDecks[index];
        // Only decks in use that are too small are topped up, and they receive the whole list.
        // With a minimum of 10, a deck of 8 and 4 added cards ends up with 12.
        if (player.IsDeckInUse(index) && std::ssize(deck) < Player::DeckSettings().MinimumDeckSize) {
            deck.insert(deck.end(), added.begin(), added.end());
        }
    }
    for (const auto& pack : player.GetUserFlag<JsonObject>(Player::PlayerSalePacksPurchased)) {
        const std::string_view name = pack.key();
        // The text before the first underscore names the class, so a name without an underscore
        // cannot be resolved and is skipped. The cards for these bundles go to the library; the
        // returned list is not used to fill decks.
        if (!Contains(name, Player::StarterDeckBundle) || !Contains(name, '_')) continue;
        player.GetAndAddMissingStarterDeckCardsToLibrary(
            PlayerDataManager::GetThaumerTypeForIP(name.substr(0, name.find('_'))));
    }
    player.ClearUserFlag(Player::MustAddUpdatedStarerDeckCards);
}

void ExpireNewCardBanners(Player& player) {
    // Without a recorded visit there is nothing to compare with, so all marks become old and the
    // visit date starts now.
    if (IsUnsetDate(player.LastEditDeckVisit)) {
        for (auto& [name, mark] : player.DiscoveredCards) mark = Player::DiscoveredOldCardValue;
        return player.UpdateEditDeckLastVisit();
    }
    const double daysAway = TotalDays(TimeManager::Instance().GetCurrentTime() - player.LastEditDeckVisit);
    // Strictly more than the limit: with a limit of 7, a visit 7.5 days ago expires all new marks,
    // one exactly 7 days ago does not.
    const bool allExpired = daysAway > GameSettings().NewBannerMaxDays;
    std::unordered_set<std::string_view> seenInEditor;
    for (const CardPtr& card : player.Library) {
        // A card acquired by the time of the last visit could be seen then. One such copy is
        // enough to settle the name, even if further copies came later.
        if (card->GetDateAcquired() <= player.LastEditDeckVisit) seenInEditor.insert(card->CardName());
    }
    for (auto& [name, mark] : player.DiscoveredCards) {
        if (mark == Player::DiscoveredNewCardValue && (allExpired || seenInEditor.contains(name)))
            mark = Player::DiscoveredOldCardValue;
    }
}

void MarkHealthPacksPurchased(Player& player) {
    const auto& packs = GameSettings().PHVals;
    // Caps the stored value at the number of packs, which also keeps the index below in range. An
    // increase of 2 marks packs 0 and 1 as purchased.
    player.MaxHealthIncrease = std::min(player.MaxHealthIncrease, static_cast<int>(packs.size()));
    for (int index = 0; index < player.MaxHealthIncrease; ++index) player.PurchasedSalePack(packs[index].Name);
}

// Infers purchases from the power levels the player already has, so that packs for those levels
// count as bought.
void MarkClassPowerPacksPurchased(Player& player) {
    GameDataManager& data = GameDataManager::Instance();
    for (const auto& [key, item] : data.CardPackShopItemData()) {
        if (item->ShopItemType != ShopItemType::ArmoryItem) continue;
        const PVPPowerInfo* power = data.PVPPowersData().Find(item->PVPPowerUnlock);
        const int* level = power ? player.AlchemyPowerLevels.Find(power->PowerType) : nullptr;
        // Levels below the player's own count too: at level 3, the packs for levels 1, 2 and 3 of
        // that power type are marked. An unknown power, or a type for which the player has no
        // level, is skipped.
        if (!level || *level < power->Level) continue;
        const auto sale = std::ranges::find(data.SalesData(), item->ItemKey, &SalesData::ItemKey);
        if (sale != data.SalesData().end() && !IsBlank(sale->SaveName)) player.PurchasedSalePack(sale->SaveName);
    }
}

// An empty location means there is no goblin to identify, and an id with known data is kept. Only
// a blank or unknown id is worked out again, from the world and the difficulty.
void RepairGoblinId(std::string& id, const PelkAdventureProgressIdentifier& location, int difficulty) {
    if (location.IsEmpty() || (!IsBlank(id) && PelkGoblinManager::GetGoblinData(id))) return;
    id = PelkGoblinManager::CalculateGoblinId(location.WorldKey, difficulty);
}

void ReportTag(std::string_view name, const std::string& value) {
    CrashReports().SetTag(name, value);
    Log::Info("{}: {}", name, value);
}

void ReportNumber(std::string_view name, std::integral auto value) {
    ReportTag(name, std::to_string(value));
}
void ReportTruth(std::string_view name, bool value) {
    ReportTag(name, value ? "True" : "False");
}

}  // namespace

// Returns false only for a current deck index outside the saved decks, before anything is changed.
// All other problems handled here are repaired in place.
bool Player::PostLoadCheckAndFixes() {
    // Has to come first: passing it proves that there is at least one saved deck, on which the
    // deck repairs below rely.
    if (CurrentDeckSaveIndex < 0 || CurrentDeckSaveIndex >= std::ssize(SavedDecks)) return false;
    CompleteIdentity();
    if (LastPlayedWorld.empty()) LastPlayedWorld = InitialWorld;

    RelinkDecks(*this);
    RebuildUsedDecks(*this);
    ResizeDeckSlots();

    // The research hint depends on the owned counts.
    RebuildOwnedCounts(*this);
    RebuildLearnedComboList(*this);
    RebuildComboResults(*this);
    // Emptied first so that nothing from the save survives and the list reflects the counts and
    // combos rebuilt above.
    ResearchAvailable.clear();
    CheckResearchAvailable();

    RepairAchievements(*this);
    RepairArenaState(*this);
    AddUpdatedStarterCards(*this);
    ValidateSavedDecks();
    ExpireNewCardBanners(*this);
    MarkHealthPacksPurchased(*this);
    MarkClassPowerPacksPurchased(*this);
    RepairGoblinId(GoblinId, GoblinLocationPath, GoblinDifficulty);
    RepairGoblinId(NextGoblinId, NextGoblinLocationPath, NextGoblinDifficulty);
    return true;
}

void Player::ValidateCachedOpponent(std::string_view key) {
    const Json* tier = CachedOpponents ? CachedOpponents->if_contains(key) : nullptr;
    // Drops a tier stored as anything but an array. A missing tier, or no cached opponents at all,
    // is left as it is.
    if (tier && !tier->is_array()) CachedOpponents->stable_erase(key);
}

bool Player::IsPlayerDataValid(const PlayerPtr& player) {
    // The order matters: a null player stops at the first test, and a player id of 0 is refused
    // before the state is checked and reported.
    return player && player->PlayerId != 0 && player->IsCurrentStateValid();
}

bool Player::IsCurrentStateValid() const {
    // Cards are only granted in the course of the main tutorial.
    const bool needsCards = TutorialManager::GetTutorialCurrentStep(TutorialManager::FTUEMainTutorial, *this) >=
                            TutorialManager::FTUEStepsCompleted;
    const auto hasValidCount = [&](const CardList& cards) {
        // Until the main tutorial is completed any count passes, even zero. After that, a list
        // needs at least the minimum deck size.
        return !needsCards || std::ssize(cards) >= DeckSettings().MinimumDeckSize;
    };

    const bool isDeckValid = hasValidCount(Deck());
    ReportNumber("player.data.deck.count", Deck().size());
    ReportNumber("player.data.deck.index", CurrentDeckSaveIndex);
    ReportTruth("player.data.deck.valid", isDeckValid);

    bool areSavedDecksValid = true;
    // Runs through all decks even after an invalid one, so the report covers each slot. A deck not
    // in use is valid whatever it holds and is reported with a count of 0.
    for (int index = 0; index < std::ssize(SavedDecks); ++index) {
        const bool isValid = !IsDeckInUse(index) || hasValidCount(SavedDecks[index]);
        ReportTruth(fmt::format("player.data.deck{}.valid", index), isValid);
        ReportNumber(fmt::format("player.data.deck{}.count", index), IsDeckInUse(index) ? SavedDecks[index].size() : 0);
        areSavedDecksValid = areSavedDecksValid && isValid;
    }

    const bool isLibraryValid = hasValidCount(Library);
    // Needs the exact number of slots, with or without the tutorial: too many is as invalid as too
    // few.
    const bool isResearchValid = Research.size() == ResearchSlotData::SlotCount;
    ReportNumber("player.data.library.count", Library.size());
    ReportTruth("player.data.library.valid", isLibraryValid);
    ReportNumber("player.data.research.count", Research.size());
    ReportTruth("player.data.research.valid", isResearchValid);
    ReportTruth("player.migration.completed", MigrationCompleted);

    if (!isDeckValid || !areSavedDecksValid) Log::Error("Invalid Player Data - Deck Count");
    if (!isLibraryValid) Log::Error("Invalid Player Data - Library Count");
    if (!isResearchValid) Log::Error("Invalid Player Data - Research Count");
    return isDeckValid && isLibraryValid && isResearchValid;
}

}  // namespace Halvery::Vantrel::Models
