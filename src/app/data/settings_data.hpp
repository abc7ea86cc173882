/*
 * Holds the tuning values of the game as plain structs whose defaults apply until a data record
 * overrides them. Each struct has a Fields template that hands a key and the matching member to a
 * visitor supplied by the caller, so what happens to the pair is the visitor's choice. Nested
 * structs such as DeckSettings and CardLevelSettings are passed as single fields of SettingsData,
 * under a key of their own. Popup priorities and fragment data are separate structs that
 * SettingsData does not contain. The const methods only read, for example turning a card type, a
 * name or the application version into one of the stored values.
 */
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "adventure/data/goblin_settings_data.hpp"
#include "battle/rules/draw_rule.hpp"
#include "battle/rules/played_card_rule.hpp"
#include "cards/model/card_fwd.hpp"
#include "engine/core/json.hpp"
#include "engine/core/named_enum.hpp"
#include "engine/core/ordered_map.hpp"
#include "framework/namespaces.hpp"
#include "home/data/inbox_settings.hpp"
#include "shop/data/sales_data.hpp"
#include "shop/data/section_config.hpp"

namespace Halvery::Vantrel {

// The limits come wholly from the record: before it is applied, even MaximumDeckSize is 0. Nothing
// in the struct compares a minimum with its maximum, so the record has to keep MinimumDeckSize at
// or below MaximumDeckSize.
struct DeckSettingsData {
    int MaxHeroCardDuplicates = 0;
    int MaxActionCardDuplicates = 0;
    int MaxFinalFormCardDuplicates = 0;
    int MinimumDeckSize = 0;
    int MaximumDeckSize = 0;
    int MaximumNumberOfDecks = 0;
    int MinimumChampionsAmount = 0;
    int OptimizeDeckTargetNumberOfChampions = 0;
    int OptimizeDeckTargetNumberOfActions = 0;
    int OptimizeDeckTargetNumberOfFinalForms = 0;
    int MinimumActionsAmount = 0;

    // The key is a separate string, so renaming a member leaves the record format alone, while
    // changing a string makes existing records miss that member.
    void Fields(auto& field) {
        field("MaxHeroCardDuplicates", MaxHeroCardDuplicates);
        field("MaxActionCardDuplicates", MaxActionCardDuplicates);
        field("MaxFinalFormCardDuplicates", MaxFinalFormCardDuplicates);
        field("MinimumDeckSize", MinimumDeckSize);
        field("MaximumDeckSize", MaximumDeckSize);
        field("MaximumNumberOfDecks", MaximumNumberOfDecks);
        field("MinimumChampionsAmount", MinimumChampionsAmount);
        field("OptimizeDeckTargetNumberOfChampions", OptimizeDeckTargetNumberOfChampions);
        field("OptimizeDeckTargetNumberOfActions", OptimizeDeckTargetNumberOfActions);
        field("OptimizeDeckTargetNumberOfFinalForms", OptimizeDeckTargetNumberOfFinalForms);
        field("MinimumActionsAmount", MinimumActionsAmount);
    }
};

// Works without a record, since each member has a usable default. Upgrade and fusion, research,
// and optimize each have their own pair of ignore limit and cooldown, all starting at 3 and 5, so
// one suggestion can be tuned without touching the others.
struct PostBattleSettingsData {
    int AutoOptimizeBattlesAmount = 3;
    int UpgradeFusionMaxIgnoredAmount = 3;
    int UpgradeFusionCooldownDuration = 5;
    int ResearchMaxIgnoredAmount = 3;
    int ResearchCooldownDuration = 5;
    int GoToScreenSuggestionMinLevel = 3;
    int GoToScreenSuggestionBattlesAmount = 3;
    int OptimizeMaxIgnoredAmount = 3;
    int OptimizeCooldownDuration = 5;
    /// Battle mode names. The record's entries follow the built-in one.
    std::vector<std::string> GameModesForSuggestions = {"AdventureMode"};

    void Fields(auto& field) {
        field("AutoOptimizeBattlesAmount", AutoOptimizeBattlesAmount);
        field("UpgradeFusionMaxIgnoredAmount", UpgradeFusionMaxIgnoredAmount);
        field("UpgradeFusionCooldownDuration", UpgradeFusionCooldownDuration);
        field("ResearchMaxIgnoredAmount", ResearchMaxIgnoredAmount);
        field("ResearchCooldownDuration", ResearchCooldownDuration);
        field("GoToScreenSuggestionMinLevel", GoToScreenSuggestionMinLevel);
        field("GoToScreenSuggestionBattlesAmount", GoToScreenSuggestionBattlesAmount);
        field("OptimizeMaxIgnoredAmount", OptimizeMaxIgnoredAmount);
        field("OptimizeCooldownDuration", OptimizeCooldownDuration);
        // Append keeps the built-in entry: a record that lists only one further mode yields two
        // entries, with AdventureMode first. The other fields here are passed without this option.
        field("GameModesForSuggestions", GameModesForSuggestions, FieldOption::Append);
    }
};

// The element type of the priority lists in PopupsPrioritySettingsData. The order of the names
// here does not decide which popup is offered first; the order inside those lists does. A new
// popup needs a name here before a list can hold it.
NAMED_ENUM(PopupTypes, StarterPack, ServerSale, LTEPortal, DailyPVP, GoShop, GoResearch, GoEditDeck, GoRecycle,
           SpecialAnnouncement, LoginReward, LoginPrompt);

}  // namespace Halvery::Vantrel

namespace Halvery::Vantrel::Configs {

// Level limits, art switches and stat bonuses for cards, kept by card type. The fields do not
// match the types one to one, because several types share a field, so callers should go through
// the Get methods instead of choosing a field themselves.
struct CardLevelSettings {
    int MaxChampionCardUpgradeLevel = 10;
    // The only one of the three art switches that starts off; hero cards use scalable art states
    // once the record turns this on.
    bool ChampionUseScalableArtStates = false;
    // Also the limit for each card type other than Hero, FinalForm and Combo, because
    // GetCardMaxLevel falls back to it.
    int MaxActionCardUpgradeLevel = 10;
    // Read for the Action type alone. Types without a switch get false, although they share the
    // action level limit.
    bool ActionUseScalableArtStates = true;
    // Shared by FinalForm and Combo cards, so raising it raises the limit of both.
    int MaxFinalFormCardUpgradeLevel = 10;
    bool FinalFormUseScalableArtStates = true;
    /// The levels that are reached by fusion instead of an upgrade.
    std::vector<int> CardFusionLevels;
    // Returned for Hero cards only. With the defaults, the threshold is 5 for a hero and 3 for
    // each other type.
    int ChampionCardUniqueBackgroundMinLevel = 5;
    int NonChampionCardUniqueBackgroundMinLevel = 3;
    // Entry 0 belongs to rarityIndex 0. The four bonus lists start empty, so GetUpgradeStatBonus
    // returns 0 for each card until the record fills them. They may differ in length, because the
    // index is checked against the list that was chosen.
    std::vector<int> ChampionRarityUpgradeBonus;
    // Serves as the fallback list too, for types that have no bonus list of their own.
    std::vector<int> ActionRarityUpgradeBonus;
    std::vector<int> FinalFormRarityUpgradeBonus;
    // Combo cards have their own bonuses even though they take their level limit and art switch
    // from the final form fields.
    std::vector<int> ComboRarityUpgradeBonus;

    // The result depends on the card type alone; rarity plays no part in the limit.
    int GetCardMaxLevel(AlchemyCardType cardType) const;
    bool GetCardUseScalableArtState(AlchemyCardType cardType) const;
    int GetCardUniqueBackgroundMinLevel(AlchemyCardType cardType) const;
    /// The stat bonus of one upgrade; 0 for a rarity that the record does not list.
    int GetUpgradeStatBonus(AlchemyCardType cardType, int rarityIndex) const;

    // A member added above also needs a line here; without one the visitor never sees it, and it
    // keeps its default whatever the record says.
    void Fields(auto& field) {
        field("MaxChampionCardUpgradeLevel", MaxChampionCardUpgradeLevel);
        field("ChampionUseScalableArtStates", ChampionUseScalableArtStates);
        field("MaxActionCardUpgradeLevel", MaxActionCardUpgradeLevel);
        field("ActionUseScalableArtStates", ActionUseScalableArtStates);
        field("MaxFinalFormCardUpgradeLevel", MaxFinalFormCardUpgradeLevel);
        field("FinalFormUseScalableArtStates", FinalFormUseScalableArtStates);
        field("CardFusionLevels", CardFusionLevels);
        field("ChampionCardUniqueBackgroundMinLevel", ChampionCardUniqueBackgroundMinLevel);
        field("NonChampionCardUniqueBackgroundMinLevel", NonChampionCardUniqueBackgroundMinLevel);
        field("ChampionRarityUpgradeBonus", ChampionRarityUpgradeBonus);
        field("ActionRarityUpgradeBonus", ActionRarityUpgradeBonus);
        field("FinalFormRarityUpgradeBonus", FinalFormRarityUpgradeBonus);
        field("ComboRarityUpgradeBonus", ComboRarityUpgradeBonus);
    }
};

/// The templates of the mails to customer support.
struct SupportData {
    std::string Email;
    std::string GenericSubject;
    // This mail has a subject of its own but no matching body field, unlike the generic and the
    // account deletion mails.
    std::string SuspendedSubject;
    std::string AccountDeletionSubject;
    std::string GenericBody;
    std::string AccountDeletionBody;

    void Fields(auto& field) {
        field("Email", Email);
        field("GenericSubject", GenericSubject);
        field("SuspendedSubject", SuspendedSubject);
        field("AccountDeletionSubject", AccountDeletionSubject);
        field("GenericBody", GenericBody);
        field("AccountDeletionBody", AccountDeletionBody);
    }
};

/// One tier of the health upgrade.
struct PHVal {
    int Cost = 0;
    std::string Name;
    // Stored with the entry, so a tier can be identified without relying on its position in the
    // list.
    int Tier = 0;

    void Fields(auto& field) {
        field("Cost", Cost);
        field("Name", Name);
        field("Tier", Tier);
    }
};

// SettingsData holds two of these, one for ordinary versions and one for beta versions, and its
// Migration method chooses between them. Code that reads one of the members directly bypasses that
// choice.
struct MigrationSettings {
    // Separate from EndTimestamp, so the prompt can stop at another moment than the migration
    // itself. Both are plain int values, which on common platforms end at 2147483647; a
    // present-day time in milliseconds would not fit.
    int PromptEndTimestamp = 0;
    int EndTimestamp = 0;
    /// In gems.
    int Reward = 0;

    void Fields(auto& field) {
        field("PromptEndTimestamp", PromptEndTimestamp);
        field("EndTimestamp", EndTimestamp);
        field("Reward", Reward);
    }
};

/// The order in which popups are offered at each moment.
struct PopupsPrioritySettingsData {
    // Wins, losses and startup have separate lists, so one popup can rank differently in each:
    // GoShop may come first after a loss and third after a win. All three lists start empty.
    std::vector<PopupTypes> PostBattleWinPriority;
    std::vector<PopupTypes> StartupPriority;
    std::vector<PopupTypes> PostBattleLossPriority;

    void Fields(auto& field) {
        field("PostBattleWinPriority", PostBattleWinPriority);
        field("StartupPriority", StartupPriority);
        field("PostBattleLossPriority", PostBattleLossPriority);
    }
};

// The required amounts are kept as text, so a reader has to convert them before calculating. With
// uVals {"10", "25"}, level 1 reads entry 0 and needs 10, and level 2 reads entry 1 and needs 25.
// Level 0 has no entry, nor does a level above the size of the list.
struct FragmentData {
    /// Entry n - 1 is the number of fragments that level n needs.
    std::vector<std::string> uVals;
    /// The cards that exist as fragment cards.
    std::vector<std::string> Pool;

    void Fields(auto& field) {
        field("uVals", uVals);
        field("Pool", Pool);
    }
};

/// The game's global tuning values. A member that the record leaves out keeps its default.
struct SettingsData {
    /// Card type, then rarity name, then one value for each level.
    using CardValueTable = OrderedMap<AlchemyCardType, OrderedMap<std::string, std::vector<int>>>;

    // Many members from here on start at 0, false or empty and mean little until the record is
    // applied. Others, such as MaxPlayerLevel, start with a playable value.
    int PexoLoginGemBonus = 0;
    // Kept as text, like XmasEventStart and ArenaDate, so this struct does not check that it holds
    // a valid date.
    std::string ThanksgivingDate;
    bool ShowPexoLogin = false;
    std::string ShopVersion;
    int AdDust2 = 0;
    int MaxHeroicEnergy = 0;
    float TapHoldDuration = 0;
    int DefaultRecipeMax = 0;
    std::string XmasEventStart;
    bool InternetRequired = false;
    int RateLocation = 0;
    bool AIBossInfinite = false;
    bool Seasonal = false;
    int AIBossInfiniteMastery = 0;
    bool AutoOpenSpinner = false;
    bool AppRV = false;
    int AIBossInfiniteLTE = 0;
    std::string ArenaDate;
    int NewLocationLockedTime = 0;
    int ServerSaveTimeout = 0;
    bool PexoOnTutorial = false;
    // Empty by default, so there are no upgrade tiers unless the record supplies them.
    std::vector<PHVal> PHVals;
    int OWGemCap = 0;
    int StarterPacksDuration = 0;
    int StarterPacksWaitTime = 0;
    std::vector<std::string> StarterPacksIds;
    // Has no value when there is no discount, which readers must test before use. The type is
    // qualified because the member bears the same name, and inside the class the plain name means
    // the member.
    std::optional<Vantrel::LimitedTimeDiscount> LimitedTimeDiscount;
    bool EnableFixedHeroCountDecks = false;
    int FactionMemberMinimum = 0;
    DeckSettingsData DeckSettings;
    // Seconds by rarity index: entry 0 is 3600, one hour; then come 21600, six hours, and 86400,
    // one day; the last two are both 172800, two days. Index 5 or higher lies outside this default
    // list.
    std::vector<int> ResearchDurationInSecondsPerRarity = {3600, 21600, 86400, 172800, 172800};
    // Optional, so a record without goblin settings can be told apart from one whose settings are
    // all at their defaults.
    std::optional<GoblinSettingsData> GoblinSettings;
    int DeckSlotsUnlockLevel = 0;
    int EventsUnlockLevel = 0;
    int BattleSpeedUnlockLevel = 0;
    // Empty by default, so a reader must check the size before taking a factor.
    std::vector<float> BattleSpeedFactors;
    bool ContactUsVisibleForEveryone = false;
    std::vector<std::string> ArenaOpponentDisabledPVPPowers;
    bool FastStarterPackEnabled = false;
    int FastStarterPackTriggerLevel = 0;
    // Belongs together with FirstTimeLoginRewardAmount; the default pair grants 5 of "gem". A
    // record that sets only one of them combines it with the other's default.
    std::string FirstTimeLoginRewardType = "gem";
    int FirstTimeLoginRewardAmount = 5;
    int LoginPromptLevelRequirement = 7;
    int LoginPromptCooldown = 7;
    int LoginPromptMaxViews = 5;
    int NewAccountGems = 0;
    int NewAccountCoins = 0;
    int NewAccountDust = 0;
    int MaxPlayerLevel = 100;
    int MaxAttackPower = 50;
    int MaxDefensePower = 50;
    int ExperiencePerEnergyRefill = 3035;
    int StarterCardConsumeLevel = 15;
    int ComboCardConsumeLevel = 15;
    int OptimizeFinalFormCards = 6;
    bool LogConnectionCheckError = false;
    // Counted in heartbeats, so the time it covers changes with the period: 5 periods of 30
    // seconds span 150 seconds, and halving the period halves that span.
    int AllowedHeartbeatFailureCount = 5;
    int OnlineHeartbeatPeriodSeconds = 30;
    bool ShowErrorPopup = true;
    int ResearchUnlockLevel = 3;
    int ArenaUnlockLevel = 7;
    int SalesUnlockLevel = 4;
    int DailyLoginRewardsUnlockLevel = 5;
    bool DailyLoginRewardsVisibleLocked = true;
    // Filled separately from AdventureWorldUnlockOrder. Nothing in this struct matches the lengths
    // of the two lists, so the record has to keep them consistent.
    std::vector<int> AdventureWorldUnlockLevels;
    std::vector<std::string> AdventureWorldUnlockOrder;
    int HeartbeatTimeout = 60;
    // Off by default even though RetryDelay and MaxRetryCount already hold values; a record that
    // sets only those two leaves this switch off.
    bool AllowNetworkRetries = false;
    int RetryDelay = 1;
    int MaxRetryCount = 3;
    // Three states are possible: no value, an empty list and a list with entries. Readers that
    // treat the first two alike lose the difference between unset and deliberately empty.
    std::optional<std::vector<std::string>> ExcludedNetworkErrors;
    int ServiceRequestTimeout = 60;
    // Compared as whole strings, so an entry 1.4 does not cover version 1.4.0. An entry may carry
    // the suffix _Android, which Migration also tries. While the list is empty, Migration returns
    // the ordinary settings.
    std::vector<std::string> MigrationBetaVersions;
    // Configs:: is needed here and on the beta member, because within the class the unqualified
    // name refers to this member and not to the struct.
    Configs::MigrationSettings MigrationSettings;
    Configs::MigrationSettings MigrationSettingsBeta;
    std::vector<std::string> HiddenFeaturesEnabled;
    std::string FTUECardRewardIOS;
    std::string FTUECardRewardAndroid;
    bool HideArenaRuneRefillsPopup = false;
    int ArenaCoinsWin = 50;
    int ArenaCoinsLoss = 25;
    // Names the sequences that are switched on; a sequence missing from the list is off, so the
    // empty default turns off each of them.
    std::vector<std::string> EnabledFTUESequences;
    int MaxFTUEStepAllowed = 100;
    Configs::SupportData SupportData;
    // Keyed by rarity name, the same text that GetFinalFormOrbCostForRarity receives.
    OrderedMap<std::string, int> FinalFormOrbCosts;
    int RecycleLimit = 50;
    int DustBalanceCap = 1000;
    // One number per key, without the split by card type and level that CardRecycleValues has.
    OrderedMap<std::string, int> UpgradeCardRecycleValues;
    CardValueTable CardRecycleValues;
    // Has the same shape as CardRecycleValues, so both are read by type, then rarity name, then
    // position in the level list. Each of the three steps can miss, since both tables start empty.
    CardValueTable CardUpgradeCosts;
    Configs::CardLevelSettings CardLevelSettings;
    int StartingHealth = 30;
    int BaseAdventureEnergy = 5;
    int MaxAdventureEnergy = 30;
    int LevelsPerNewAdventureEnergy = 2;
    int AdventureEnergyRechargeTime = 600;
    bool VTROrigTieMechanic = false;
    int PlayerNameLowerLimit = 3;
    int PlayerNameUpperLimit = 12;
    // Applies when the record names no other rule.
    PlayedCardRule BattleReshuffleRule = PlayedCardRule::ReturnAllToDrawPile;
    bool DisplayProgressAsPercent = false;
    int NewBannerMaxDays = 3;
    bool ShowPowersTooltipWithPercentages = false;
    Vantrel::InboxSettings InboxSettings;
    PostBattleSettingsData PostBattleSettings;
    int MainMenuPopupCooldownInterval = 180;
    int D0TimeThreshold = 24;
    int D0BattlesThreshold = 3;
    /// By battle mode name.
    OrderedMap<std::string, DrawRule> DrawRules;
    std::vector<SectionConfig> TileShopSections;

    // Gives the period a unit that the compiler checks: the default 30 becomes 30 seconds and
    // converts to 30000 milliseconds without manual arithmetic. A zero or negative value in the
    // record passes through unchanged.
    std::chrono::seconds OnlineHeartbeatPeriodTimeSpan() const {
        return std::chrono::seconds(OnlineHeartbeatPeriodSeconds);
    }
    /// The migration settings for this version of the application.
    const Configs::MigrationSettings& Migration() const;
    // True only for a name that HiddenFeaturesEnabled holds exactly, upper and lower case
    // included. An unknown or misspelled name gives false and no error.
    bool IsHiddenFeatureEnabled(std::string_view featureName) const;
    bool IsFTUESequenceEnabled(std::string_view stepName) const;
    int GetFinalFormOrbCostForRarity(const std::string& rarity) const;

    // Ties each key to its member, mostly under the same name. A new setting needs both a member
    // above and a line here.
    void Fields(auto& field) {
        field("PexoLoginGemBonus", PexoLoginGemBonus);
        field("ThanksgivingDate", ThanksgivingDate);
        field("ShowPexoLogin", ShowPexoLogin);
        field("ShopVersion", ShopVersion);
        field("AdDust2", AdDust2);
        field("MaxHeroicEnergy", MaxHeroicEnergy);
        field("TapHoldDuration", TapHoldDuration);
        field("DefaultRecipeMax", DefaultRecipeMax);
        field("XmasEventStart", XmasEventStart);
        field("InternetRequired", InternetRequired);
        field("RateLocation", RateLocation);
        field("AIBossInfinite", AIBossInfinite);
        field("Seasonal", Seasonal);
        field("AIBossInfiniteMastery", AIBossInfiniteMastery);
        field("AutoOpenSpinner", AutoOpenSpinner);
        field("AppRV", AppRV);
        field("AIBossInfiniteLTE", AIBossInfiniteLTE);
        field("ArenaDate", ArenaDate);
        field("NewLocationLockedTime", NewLocationLockedTime);
        field("ServerSaveTimeout", ServerSaveTimeout);
        field("PexoOnTutorial", PexoOnTutorial);
        field("PHVals", PHVals);
        field("OWGemCap", OWGemCap);
        field("StarterPacksDuration", StarterPacksDuration);
        field("StarterPacksWaitTime", StarterPacksWaitTime);
        field("StarterPacksIds", StarterPacksIds);
        field("LimitedTimeDiscount", LimitedTimeDiscount);
        field("EnableFixedHeroCountDecks", EnableFixedHeroCountDecks);
        field("FactionMemberMinimum", FactionMemberMinimum);
        field("DeckSettings", DeckSettings);
        field("ResearchDurationInSecondsPerRarity", ResearchDurationInSecondsPerRarity);
        field("GoblinSettings", GoblinSettings);
        field("DeckSlotsUnlockLevel", DeckSlotsUnlockLevel);
        field("EventsUnlockLevel", EventsUnlockLevel);
        field("BattleSpeedUnlockLevel", BattleSpeedUnlockLevel);
        field("BattleSpeedFactors", BattleSpeedFactors);
        field("ContactUsVisibleForEveryone", ContactUsVisibleForEveryone);
        field("ArenaOpponentDisabledPVPPowers", ArenaOpponentDisabledPVPPowers);
        field("FastStarterPackEnabled", FastStarterPackEnabled);
        field("FastStarterPackTriggerLevel", FastStarterPackTriggerLevel);
        field("FirstTimeLoginRewardType", FirstTimeLoginRewardType);
        field("FirstTimeLoginRewardAmount", FirstTimeLoginRewardAmount);
        field("LoginPromptLevelRequirement", LoginPromptLevelRequirement);
        field("LoginPromptCooldown", LoginPromptCooldown);
        field("LoginPromptMaxViews", LoginPromptMaxViews);
        field("NewAccountGems", NewAccountGems);
        field("NewAccountCoins", NewAccountCoins);
        field("NewAccountDust", NewAccountDust);
        field("MaxPlayerLevel", MaxPlayerLevel);
        field("MaxAttackPower", MaxAttackPower);
        field("MaxDefensePower", MaxDefensePower);
        field("ExperiencePerEnergyRefill", ExperiencePerEnergyRefill);
        field("StarterCardConsumeLevel", StarterCardConsumeLevel);
        field("ComboCardConsumeLevel", ComboCardConsumeLevel);
        field("OptimizeFinalFormCards", OptimizeFinalFormCards);
        field("LogConnectionCheckError", LogConnectionCheckError);
        field("AllowedHeartbeatFailureCount", AllowedHeartbeatFailureCount);
        field("OnlineHeartbeatPeriodSeconds", OnlineHeartbeatPeriodSeconds);
        field("ShowErrorPopup", ShowErrorPopup);
        field("ResearchUnlockLevel", ResearchUnlockLevel);
        field("ArenaUnlockLevel", ArenaUnlockLevel);
        field("SalesUnlockLevel", SalesUnlockLevel);
        field("DailyLoginRewardsUnlockLevel", DailyLoginRewardsUnlockLevel);
        field("DailyLoginRewardsVisibleLocked", DailyLoginRewardsVisibleLocked);
        field("AdventureWorldUnlockLevels", AdventureWorldUnlockLevels);
        field("AdventureWorldUnlockOrder", AdventureWorldUnlockOrder);
        field("HeartbeatTimeout", HeartbeatTimeout);
        field("AllowNetworkRetries", AllowNetworkRetries);
        field("RetryDelay", RetryDelay);
        field("MaxRetryCount", MaxRetryCount);
        field("ExcludedNetworkErrors", ExcludedNetworkErrors);
        field("ServiceRequestTimeout", ServiceRequestTimeout);
        field("MigrationBetaVersions", MigrationBetaVersions);
        field("MigrationSettings", MigrationSettings);
        field("MigrationSettingsBeta", MigrationSettingsBeta);
        field("HiddenFeaturesEnabled", HiddenFeaturesEnabled);
        field("FTUECardRewardIOS", FTUECardRewardIOS);
        field("FTUECardRewardAndroid", FTUECardRewardAndroid);
        field("HideArenaRuneRefillsPopup", HideArenaRuneRefillsPopup);
        field("ArenaCoinsWin", ArenaCoinsWin);
        field("ArenaCoinsLoss", ArenaCoinsLoss);
        field("EnabledFTUESequences", EnabledFTUESequences);
        field("MaxFTUEStepAllowed", MaxFTUEStepAllowed);
        field("SupportData", SupportData);
        field("FinalFormOrbCosts", FinalFormOrbCosts);
        field("RecycleLimit", RecycleLimit);
        field("DustBalanceCap", DustBalanceCap);
        field("UpgradeCardRecycleValues", UpgradeCardRecycleValues);
        field("CardRecycleValues", CardRecycleValues);
        field("CardUpgradeCosts", CardUpgradeCosts);
        field("CardLevelSettings", CardLevelSettings);
        field("StartingHealth", StartingHealth);
        field("BaseAdventureEnergy", BaseAdventureEnergy);
        field("MaxAdventureEnergy", MaxAdventureEnergy);
        field("LevelsPerNewAdventureEnergy", LevelsPerNewAdventureEnergy);
        field("AdventureEnergyRechargeTime", AdventureEnergyRechargeTime);
        field("VTROrigTieMechanic", VTROrigTieMechanic);
        field("PlayerNameLowerLimit", PlayerNameLowerLimit);
        field("PlayerNameUpperLimit", PlayerNameUpperLimit);
        field("BattleReshuffleRule", BattleReshuffleRule);
        field("DisplayProgressAsPercent", DisplayProgressAsPercent);
        field("NewBannerMaxDays", NewBannerMaxDays);
        field("ShowPowersTooltipWithPercentages", ShowPowersTooltipWithPercentages);
        // The key differs from the member name, so a record must say InboxConfig; an entry called
        // InboxSettings would not match.
        field("InboxConfig", InboxSettings);
        // This key carries the suffix Data, which the member name lacks.
        field("PostBattleSettingsData", PostBattleSettings);
        field("MainMenuPopupCooldownInterval", MainMenuPopupCooldownInterval);
        field("D0TimeThreshold", D0TimeThreshold);
        field("D0BattlesThreshold", D0BattlesThreshold);
        field("DrawRules", DrawRules);
        field("TileShopSections", TileShopSections);
    }
};

}  // namespace Halvery::Vantrel::Configs
