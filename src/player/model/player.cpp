/*
 * Sets up a player's data: defaults, starting balances, starter cards and combos, and list
 * settings. `CreateNewPlayer` runs the default constructor and then `InitializeNewUserData`; the
 * constructor that takes a blob does neither, so existing data is not given the starting grants.
 * Cards come separately, when `SetInitialThaumerType` picks the starter deck and calls
 * `AddCardsFromStarterDeck`. `FirstDeck` links the two, as the name under which the starter data
 * is found.
 */
#include "player/model/player.hpp"

#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/starter_deck_info.hpp"
#include "app/net/time_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::Models {
namespace {

constexpr int StartingComboMeter = 5;

std::optional<std::string> FirstWorldOf(ThaumerType thaumerType) {
    switch (thaumerType) {
        case ThaumerType::Healing: return "World2";
        case ThaumerType::Attack: return "World3";
        case ThaumerType::Item: return "World1";
        default: return std::nullopt;
    }
}

CardPtr MakeStarterCard(const std::string& name) {
    CardPtr card = MakeCard(name);
    card->SetCardFlag(AlchemyCard::CardIsStarter, 1);
    return card;
}

// Old data lists pairs such as `A,B`, learned one by one; otherwise the whole group is learned.
// Entries with fewer than two names or without a matching combo are skipped, and names after the
// second are ignored.
void LearnStarterCombos(const StarterDeckInfo& starter, Player& player) {
    const ComboManager& combos = ComboManager::Instance();
    if (!starter.IsUsingOldResearchData()) return combos.LearnAllCombosFromGroup(starter.ResearchedComboGroup, player);
    for (const std::string& pair : *starter.Research) {
        const std::vector<std::string> names = Split(pair, ',');
        if (names.size() < 2) continue;
        if (const auto* combo = combos.FindComboFromCards(MakeCard(names[0]), MakeCard(names[1])))
            player.LearnCombo(*combo);
    }
}

}  // namespace

Player::Player(PlayerBlob blob) : PlayerBlob(std::move(blob)) {}

Player::Player() {
    InstallDate = InstallDateOriginal = TimeManager::Instance().GetCurrentTime();
    SoundOn = MusicOn = true;
    PlayerName = PlayerDataManager::GenerateRandomName();
    CompleteIdentity();
    // Arena tokens start from the maximum energy of level 0.
    ArenaTokens = GetMaxEnergy();
    MaxComboMeter = StartingComboMeter;
    // Has to follow the `ArenaTokens` line, which relies on the level still being 0.
    Level = 1;
    ResizeDeckSlots();
    UsedDecks[0] = true;
    ThaumerType = ThaumerType::Attack;
    SetUserFlag(PlayerPVPNotif, true);
}

// Fills only what is missing, so running it again changes neither value.
void Player::CompleteIdentity() {
    constexpr int BucketCount = 400;
    if (!PlayerGUID) PlayerGUID = PlayerDataManager::GetOrSetUUID();
    // Zero means that no bucket is assigned yet, hence the draw starts at 1.
    if (PlayerBucketRandomNum == 0) PlayerBucketRandomNum = RulesRandom().Range(1, BucketCount + 1);
}

PlayerPtr Player::CreateNewPlayer(int playerId, std::string platformPlayerId, std::string_view reason) {
    auto player = std::make_shared<Player>();
    player->InitializeNewUserData();
    player->PlayerId = playerId;
    player->GKPlayerId = std::move(platformPlayerId);
    Log::Info("Creating new player object: {}", reason);
    return player;
}

void Player::InitializeNewUserData() {
    Research.assign(ResearchSlotData::SlotCount, {});
    Research.front().UnlockSlot();
    ResearchAvailable.clear();
    CheckResearchAvailable();
    const SettingsData& settings = GameSettings();
    // The grants are added, not set, so a second call would pay them out twice.
    CurrencyBalance += settings.NewAccountCoins;
    PremiumBalance += settings.NewAccountGems;
    DustBalance += settings.NewAccountDust;
    CardsUpgradedByLevel.resize(CardsUpgradedByLevel.size() + HighestCardLevel());
}

void Player::SetInitialThaumerType(Vantrel::ThaumerType thaumerType) {
    ThaumerType = thaumerType;
    // Must be set before `AddCardsFromStarterDeck`, which looks up the starter deck by this name.
    FirstDeck = PlayerDataManager::GetStarterDeck(thaumerType);
    SelectedPortrait = PlayerDataManager::GetStarterPortraitName(thaumerType);
    EarnAchievement(SelectedPortrait);
    AddCardsFromStarterDeck();
    // A type without a world of its own keeps the current `InitialWorld`; `Attack` gives `World3`.
    InitialWorld = FirstWorldOf(thaumerType).value_or(InitialWorld);
    LastPlayedWorld = InitialWorld;
    if (!InitialWorld.empty()) AdventureWorldProgress[InitialWorld].WorldRequirementsMet = true;
}

void Player::AddCardsFromStarterDeck() {
    // Looked up before anything is cleared, so a bad `FirstDeck` leaves the player's cards and
    // combos as they were.
    const StarterDeckInfo* starter = GetStarterDeckData();
    if (!starter) return;
    CardList& deck = SavedDecks.at(0);
    deck.clear();
    Library.clear();
    DiscoveredCards.clear();
    NumberOfCardsOwned.clear();
    LearnedCombos.clear();
    LearnedComboResults.clear();
    TotalLearnedCombos.clear();
    RecycleAvailable = nullptr;

    const auto grant = [&](const std::string& name) {
        CardPtr card = MakeStarterCard(name);
        AddCardToLibrary(card, "startingDeck", FirstDeck, true);
        return card;
    };
    // The deck gets the same card object that was handed to the library, not a second one.
    for (const std::string& name : starter->Deck) deck.push_back(grant(name));
    for (const std::string& name : starter->Library) grant(name);
    SetUserFlag(Constants::StarterDeckBackfill, true);
    LearnStarterCombos(*starter, *this);
}

CardList Player::GetAndAddMissingStarterDeckCardsToLibrary(Vantrel::ThaumerType thaumerType) {
    const StarterDeckInfo* starter =
        GameDataManager::Instance().StarterDeckData().Find(PlayerDataManager::GetStarterDeck(thaumerType));
    if (!starter) return {};
    CardList added;
    for (const std::string& name : starter->Deck) {
        // Looks at the library before any card is added: a name listed twice yields two cards if
        // none is owned, but no card if one is.
        if (GetCardsFromLibraryByName(name).empty()) added.push_back(MakeStarterCard(name));
    }
    for (const CardPtr& card : added) {
        IncreaseNumberOwned(card->CardName());
        Library.push_back(card);
    }
    // Runs even when no card was missing.
    ComboManager::Instance().LearnAllCombosFromGroup(starter->ResearchedComboGroup, *this);
    return added;
}

// Returns null after logging, so callers must check the result.
const StarterDeckInfo* Player::GetStarterDeckData() const {
    const StarterDeckInfo* starter = GameDataManager::Instance().StarterDeckData().Find(FirstDeck);
    if (!starter) Log::Error("Bad FirstDeck value '{}'", FirstDeck);
    return starter;
}

void Player::FinalizeInitialization() {
    CheckRecycleAvailable();
    CreateListSettings();
    LoadPostBattleCounters();
}

void Player::CreateListSettings() {
    // Existing settings are kept, so the accessors below can call this each time without a reset.
    if (!FilterSettings.empty()) return;
    for (const auto screen : EnumValues<SortAndFilterScreenTypes>()) {
        // One filter and one sort entry are pushed per screen, in enum order, because both lists
        // are indexed by the screen's value.
        FilterSettings.push_back(FilterSettings::ForScreen(screen));
        SortSettings.push_back(SortTypes::Default);
    }
}

Vantrel::FilterSettings& Player::FilterFor(SortAndFilterScreenTypes screen) {
    CreateListSettings();
    // Screens must be numbered from 0 without gaps; otherwise `at` throws or finds another
    // screen's entry. The reference is to the stored setting, so writing through it changes the
    // player.
    return FilterSettings.at(static_cast<std::size_t>(screen));
}

SortTypes& Player::SortFor(SortAndFilterScreenTypes screen) {
    CreateListSettings();
    return SortSettings.at(static_cast<std::size_t>(screen));
}

void Player::ResetFilterSetting(SortAndFilterScreenTypes screen) {
    // Restores the screen's default filter and leaves its sort order alone.
    FilterFor(screen) = FilterSettings::ForScreen(screen);
}
TimeSpan Player::TimeSinceInstall() const {
    return TimeManager::Instance().GetCurrentTime() - InstallDate;
}
const DeckSettingsData& Player::DeckSettings() {
    return GameSettings().DeckSettings;
}

}  // namespace Halvery::Vantrel::Models
