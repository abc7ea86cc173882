#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cards/lists/list_settings.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/event.hpp"
#include "engine/core/no_copies.hpp"
#include "engine/core/task.hpp"
#include "player/save/player_blob.hpp"
#include "player/save/versioned_player_result.hpp"

namespace Halvery::Vantrel {

struct ComboInfo;
struct DeckSettingsData;
struct PVPPowerInfo;
struct StarterDeckInfo;
enum class DeckSelectGameMode;

/// Another player's defence deck, decoded from their arena profile.
struct ServerDeck {
    CardList Cards;
    float DeckStrength = 0;
};

}  // namespace Halvery::Vantrel

namespace Halvery::Vantrel::Models {

/// The whole game state of the local player, with the rules that change it. What is saved is in `PlayerBlob`. Nothing
/// here saves: the caller asks the `PlayerDataManager` afterwards.
class Player : public PlayerBlobVersioning::PlayerBlob, private Engine::NoCopies {
public:
    static constexpr const char* LogTag = "[Player]";
    static constexpr int DiscoveredNewCardValue = 1;
    static constexpr int DiscoveredOldCardValue = 2;

    static constexpr const char* PlayerUpgradeCards = "playerUpgradeCards";
    static constexpr const char* PlayerSalePacksPurchased = "playerSalePacksPurchased";
    static constexpr const char* PlayerLocationUnlockDate = "PlayerLocationUnlockDate";
    static constexpr const char* PlayerLastPopupTime = "LastPopupTime";
    static constexpr const char* PlayerShowPopup = "ShowPopup";
    static constexpr const char* PlayerDoNotShow = "PlayerDoNotShow";
    static constexpr const char* PlayerPVPNotif = "PlayerPVPNotif";
    static constexpr const char* NewAchievements = "NewAchievements";
    static constexpr const char* MustAddUpdatedStarerDeckCards = "MustAddUpdatedStarerDeckCards";
    static constexpr const char* AchievementDateSuffix = "_date";
    static constexpr const char* ConfirmRecycle = "ConfirmUpgrade2";
    static constexpr const char* ConfirmRecycleComboLimit = "ConfirmRecycleComboLimit";
    static constexpr const char* StarterDeckBundle = "StarterDeckBundle";
    static constexpr const char* PostBattleUpgradeDictKey = "PostBattleUpgradeDictKey";
    static constexpr const char* PostBattleResearchDictKey = "PostBattleResearchDictKey";
    static constexpr const char* PostBattleOptimizeDictKey = "PostBattleOptimizeDictKey";
    static constexpr const char* PostBattleGoToUpgradeKey = "PostBattleGoToUpgradeKey";
    static constexpr const char* PostBattleGoToResearchKey = "PostBattleGoToResearchKey";

    /// By suggestion: minus the times it was ignored, or the battles left on cooldown.
    using SuggestionCooldowns = OrderedMap<std::string, int>;

    // Creation

    Player();
    explicit Player(PlayerBlob blob);

    static PlayerPtr CreateNewPlayer(int playerId, std::string platformPlayerId, std::string_view reason);
    void InitializeNewUserData();
    /// The first class choice, which also grants that class's starter deck.
    void SetInitialThaumerType(Vantrel::ThaumerType thaumerType);
    /// Replaces the whole collection.
    void AddCardsFromStarterDeck();
    const StarterDeckInfo* GetStarterDeckData() const;
    /// Completes the player once the other managers are ready.
    void FinalizeInitialization();

    Vantrel::FilterSettings& FilterFor(SortAndFilterScreenTypes screen);
    SortTypes& SortFor(SortAndFilterScreenTypes screen);
    void ResetFilterSetting(SortAndFilterScreenTypes screen);
    int TotalPVEGamesPlayed() const { return GamesWon + GamesLost; }
    TimeSpan TimeSinceInstall() const;
    static const DeckSettingsData& DeckSettings();

    // Saving and loading

    std::string GetSaveJSON() const;
    /// Reads a save of any version up to the current one.
    static PlayerBlobVersioning::VersionedPlayerResult GetPlayerFromJSON(
        const std::string& playerString, const std::function<void(const std::string&)>& updateLoadingScreenText = {});
    /// Repairs and completes a loaded record; false when it has no current deck.
    bool PostLoadCheckAndFixes();
    static bool IsPlayerDataValid(const PlayerPtr& player);
    bool IsCurrentStateValid() const;
    CardList GetAndAddMissingStarterDeckCardsToLibrary(Vantrel::ThaumerType thaumerType);
    void ValidateCachedOpponent(std::string_view key);

    // Energy and levels

    int GetMaxEnergy() const;
    bool HasMaxEnergy() const { return CurrentEnergy >= GetMaxEnergy(); }
    /// Restarts the recharge clock, as adding does. Energy may exceed its maximum.
    void SetEnergy(int amount);
    void AddEnergy(int amount) { SetEnergy(CurrentEnergy + amount); }
    void AddMaxEnergy() { AddEnergy(GetMaxEnergy()); }
    void DeductEnergy(int amount);
    bool IsEnergyRechargeReady() const;
    /// In seconds; 0 or less once it is due.
    int GetTimeToNextEnergyRecharge() const;
    int GetTimeToFullEnergyRecharge() const;
    void RechargeEnergy();

    int GetPVPEnergy() const { return ArenaTokens; }
    void SetPVPEnergy(int value) { ArenaTokens = value; }
    DateTime GetLastPVPEnergyUpdate() const { return ArenaLastTokenTime; }
    void SetLastPVPEnergyUpdate(DateTime time) { ArenaLastTokenTime = time; }

    /// True when a level was gained, or an energy refill at the maximum level.
    bool EarnExperience(int amount);
    std::optional<std::string> TryGetCardRewardName(const OrderedMap<std::string, std::string>& rewards) const;
    bool IsLevelMaxed() const;
    void UpdateDeckSlotsState();
    int WorldUnlockLevel(std::string_view worldKey) const;
    bool IsWorldLocked(std::string_view worldKey) const { return Level < WorldUnlockLevel(worldKey); }
    float GetCurrentBattleSpeedFactor() const;

    // Decks

    CardList& Deck() { return SavedDecks.at(CurrentDeckSaveIndex); }
    const CardList& Deck() const { return SavedDecks.at(CurrentDeckSaveIndex); }
    int DecksCount() const;
    /// The slot is unlocked and was filled.
    bool IsDeckInUse(int index) const;
    int GetSavedDeckSize(int index) const;
    /// A bad index is logged and gives an empty deck. To change a deck, write to `SavedDecks`.
    const CardList& GetDeckByIndex(int index) const;
    /// A slot that was never used starts as a copy of the current deck.
    void SwitchToDeck(int index);
    void UpdateSavedDeckName(std::string name, int index);
    std::string GetDeckNameForIndex(int index) const;
    static std::string GetDefaultDeckName(int deckIndex);
    /// Equips a class power on the current deck.
    void SetPVPPowerName(std::string powerName);
    const std::string& PVPPowerNameForDeck(int index) const;
    void UpdateEditDeckLastVisit();

    /// A key that is asked for the first time is given the current slot.
    int GetDeckIndex(std::string_view key);
    void UpdateSavedDeckIndex(std::string_view key, int index);
    int GetAttackDeckIndexByGameMode(DeckSelectGameMode mode);
    void CleanUpUnusedEventDecks();

    /// Whether any saved deck holds this very card.
    bool DeckContainsAlchemyCard(const CardPtr& card) const;
    std::vector<int> GetDecksContainingCard(const CardPtr& card) const;
    int GetAmountOfCardCopiesForDeck(const CardPtr& card) const { return GetAmountOfCardCopiesForDeck(card, Deck()); }
    static int GetAmountOfCardCopiesForDeck(const CardPtr& card, const CardList& deck);
    /// Rebuilds the used decks that are below the minimum size.
    void ValidateSavedDecks();

    /// Refills the list with the best of the library; false when it stays below the minimum size.
    bool OptimizeDeck(CardList& deck) const;
    static CardList FilterAndSortCardsLimitDuplicates(AlchemyCardType type, const CardList& cards);
    static CardList GetUniqueChampionsInDeck(const CardList& deck);

    /// Also refreshes `PlayerDeckStrength`.
    std::optional<std::string> ConvertDefenseDeckToServerStr();
    std::optional<std::string> ConvertCombosToServerStr() const;
    static ServerDeck GetDeckForServerStr(std::string_view text);
    static LearnedComboMap GetLearnedCombosForServerStr(std::string_view text);
    static float GetDeckStrength(const CardList& deck);

    // Combos, fragments, achievements and class powers

    void LearnCombo(const ComboInfo& combo);
    bool HasLearnedCombo(std::string_view cardName, std::string_view partnerName) const;
    void IncreaseLearnedComboResults(std::string_view comboResult) { ++LearnedComboResults[comboResult]; }
    void RegisterLearnedCombo(const std::string& cardName1, const std::string& cardName2);
    bool WasComboLearned(std::string_view resultCardName) const { return LearnedComboResults.contains(resultCardName); }
    bool IsResearching(const std::string& comboId) const;
    void CheckResearchAvailable();
    /// Looks for a new research hint when the stored one names this pair.
    void ConsumeResearchHint(const std::string& cardName1, const std::string& cardName2);

    template <class T>
    T GetFragInfoValue(std::string_view cardName, std::string_view key) const {
        const FragmentInfo* info = Fragments.Find(cardName);
        return info ? Utility::GetValueForKey<T>(info->Values, key) : T{};
    }
    int GetFragmentsForCard(std::string_view cardName) const;
    CardPtr GetFragmentCard(std::string_view cardName) const;
    void AddFragmentCard(const CardPtr& card);
    FragmentInfo& GetOrCreateFragInfo(std::string_view cardName) { return Fragments[cardName]; }
    void AddFragmentsForCard(const std::string& cardName, int amount, const std::string& resourceCategory,
                             const std::string& gameFeature);
    bool TryAddFragmentsByName(const std::string& cardName, int amount, const std::string& resourceCategory,
                               const std::string& gameFeature);
    /// Grants fragments of a random card and answers its name, or the empty text.
    static Task<std::string> AwardFragments(int amount, std::string resourceCategory, std::string gameFeature);

    void EarnAchievement(const std::string& key);
    bool HasEarnAchievement(std::string_view key) const;
    /// The largest date when it was not earned.
    DateTime GetAchievementEarnedDate(const std::string& key) const;
    void RemoveNewAchievement(const std::string& key);

    void UnlockPVPPower(const PVPPowerInfo& info);
    bool HasUnlockedPVPPower(const std::string& powerName) const;
    float GetPVPPowerValue(const std::string& pvpPowerTypeName) const;
    float GetCurrentPVPPowerValue() const { return GetPVPPowerValue(PVPPowerName); }

    // User flags and bookkeeping

    /// A copy: store a changed list or map again with `SetUserFlag`.
    template <class T>
    T GetUserFlag(std::string_view key) const {
        if constexpr (std::is_same_v<T, DateTime>) {
            if (const DateTime* held = HeldDateFlag(key)) return *held;
        }
        return Utility::GetValueForKey<T>(UserFlags, key);
    }
    /// The save keeps a date in whole seconds; until then it is read back as it was given.
    template <class T>
    void SetUserFlag(std::string_view key, const T& value) {
        UserFlags[key] = ToJson(value);
        if constexpr (std::is_same_v<T, DateTime>) {
            heldDateFlags.insert_or_assign(std::string(key), value);
        } else {
            ForgetHeldDateFlag(key);
        }
    }
    bool HasUserFlag(std::string_view key) const { return UserFlags.contains(key); }
    void ClearUserFlag(std::string_view key);

    void SetDeclinedPopup(std::string key);
    bool HasDeclinedPopup(std::string_view key) const;
    void SavePopupShownTime(std::string_view popupName);
    bool CheckIfPopupShownSinceTime(std::string_view popupName, DateTime time) const;
    bool CheckIfPopupShownToday(std::string_view popupName) const;
    OrderedMap<std::string, DateTime> GetPopupTimesDict();
    bool CheckShowPopup(std::string_view popupName) const;
    void SaveShowPopup(std::string_view popupName, bool show);
    bool CheckIfPackDoNotShow(std::string_view name) const;
    void SaveDoNotShowForPack(std::string_view name, bool value);
    void ClearDotNoShow();
    bool CanShowResearchPopup() const;
    bool CheckIfPackPurchased(std::string_view salePackName) const;
    void PurchasedSalePack(std::string_view salePackName);

    void TrackMilestoneProgress(const std::string& token, float delta, float target);
    void TrackSingleOccurrenceMilestone(const std::string& token) { TrackMilestoneProgress(token, 1, 1); }
    void SendD0BundleBattlesEvent();
    void SendD0BundleResearchEvent() { SendD0BundleEvent(D0BundleEvents::D0Bundle2_battles_research); }
    void SendD0BundleUpgradeEvent() { SendD0BundleEvent(D0BundleEvents::D0Bundle3_battles_upgrade); }
    void SendD0BundleEvent(D0BundleEvents event);

    // Post-battle suggestions, which are kept on the device and not in the save

    void OnPostBattleUpgradeIgnored(std::string_view key);
    void OnPostBattleResearchIgnored(std::string_view comboId);
    void OnPostBattleOptimizeIgnored(std::string_view key);
    void OnPostBattleUpgradeTaken(std::string_view key);
    void OnPostBattleResearchTaken(std::string_view comboId);
    void OnPostBattleOptimizeTaken(std::string_view key);
    bool IsCardOnPostBattleUpgradeCooldown(std::string_view key) const;
    bool IsComboOnPostBattleCooldown(std::string_view comboId) const;
    bool IsCardOnPostBattleOptimizeCooldown(std::string_view key) const;
    /// One battle has passed.
    void RefreshPostBattleCooldowns();
    void SavePostBattleDictionaries() const;
    void SavePostBattleCounters() const;
    SuggestionCooldowns& PostBattleUpgradeCardsIgnoredOrCooldown() const;
    SuggestionCooldowns& PostBattleCombosIgnoredOrCooldown() const;
    SuggestionCooldowns& PostBattleOptimizeIgnoredOrCooldown() const;

    // Library

    void AddCardToLibrary(const CardPtr& card, const std::string& gameFeature, const std::string& packName = {},
                          bool ignoreNewFlag = false);
    /// Also takes it out of every saved deck. False when the player does not own this card.
    bool RemoveCardFromLibrary(CardPtr card);
    void RemoveCardFromGame(std::string cardName);
    /// Lowest rarity first.
    const CardList& GetUpgradeAlchemyCards();
    void AddUpgradeCard(const CardPtr& card);
    void CheckRecycleAvailable();
    void IncreaseNumberOwned(std::string_view cardName) { ++NumberOfCardsOwned[cardName]; }
    int GetNumberOwned(std::string_view cardName) const { return NumberOfCardsOwned.ValueOr(cardName); }
    bool IsCardDiscovered(std::string_view cardName) const { return DiscoveredCards.ValueOr(cardName) > 0; }
    bool IsCardNew(std::string_view cardName) const;
    /// A starter card, while the player's level is too low to part with one.
    bool IsProtectedStarterCard(const CardPtr& card) const;
    /// The cards that no saved deck holds.
    CardList GetLibraryOnlyCards() const;
    CardList GetCardsFromLibraryByName(std::string_view cardName) const;
    /// Also leaves the library itself in alphabetical order.
    CardList GetFilteredLibrary(const std::vector<AlchemyCardType>& typesIncluded, bool limitDuplicates,
                                const CardList& excludeList = {});
    /// Whether every saved deck would keep its minimum size.
    bool CanRemoveCards(const CardList& cards) const;
    bool CanRemoveCards(const CardList& cards, std::vector<int>& failedDeckSaveIndexes) const;
    static bool CanRemoveCardsFromDeck(const CardList& cards, const CardList& deck);
    /// Null when the rarity has only event cards.
    CardPtr AwardNonLTECard(const std::string& rarity, const std::string& gameFeature);

    // State that is not saved

    Event<> EnergyRecharged;
    OrderedMap<std::string, int> NumberOfCardsOwned;
    /// The card that the recycle screen suggests first, or null.
    CardPtr RecycleAvailable;
    int ArenaTokens = 0;
    DateTime ArenaLastTokenTime;
    /// Both are indexed by `SortAndFilterScreenTypes`.
    std::vector<Vantrel::FilterSettings> FilterSettings;
    std::vector<SortTypes> SortSettings;
    int PostBattleGoToUpgradeCounter = 0;
    int PostBattleGoToResearchCounter = 0;

private:
    void CompleteIdentity();
    void CreateListSettings();
    void ResizeDeckSlots();
    const CardList& DefenseDeck();
    bool EarnExperienceAtMaxLevel(int amount);
    void LevelUp();
    void LevelDown();
    void GrantLevelReward(JsonObject& analytics);
    void CheckAllD0BundledEvents();
    void LoadPostBattleCounters();
    SuggestionCooldowns& GetPostBattleDictData(const char* preferenceKey) const;
    void StoreUpgradeCards(CardList cards);
    void AddOwnedCard(CardPtr card, bool ignoreNewFlag);
    bool RemoveUpgradeCard(const CardPtr& card);
    bool RemoveOwnedCard(const CardPtr& card);

    const DateTime* HeldDateFlag(std::string_view key) const;
    void ForgetHeldDateFlag(std::string_view key);

    std::vector<std::string> declinedPopups;
    /// The date flags set in this run, as they were given.
    std::map<std::string, DateTime, std::less<>> heldDateFlags;
    /// Read from their user flag once, so that the cards keep their identity.
    std::optional<CardList> upgradeCards;
    /// By preference key, each loaded on first use.
    mutable OrderedMap<std::string, SuggestionCooldowns> suggestionCooldowns;
};

}  // namespace Halvery::Vantrel::Models
