/*
 * Gathers the string keys, limits and look-up tables that the game shares, with static helpers
 * that answer from current data. The constants and helpers need no instance of this class. The
 * look-ups are public members of the singleton that start empty and are filled from outside, so
 * code that reads them too early sees empty tables rather than an error.
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/ordered_map.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

// A forward declaration is enough, as only a pointer to it appears here.
struct PowerParameters;

/// The game's shared keys and limits, and the lookups that the game manager builds at start-up.
class Constants : public Singleton<Constants> {
public:
    // Preference keys.
    static constexpr const char* PLAYER_PREFS_KEY_UDID = "UDID";
    // The string, not the C++ name, identifies a saved preference; with a changed string the old
    // value is no longer found.
    static constexpr const char* IntroVideoPlayed = "IntroVideoPlayed";
    static constexpr const char* InstallDate = "InstallDate";
    static constexpr const char* LastClientMinVersionFromServer = "LastClientMinVersionFromServer";

    // User flags.
    static constexpr const char* StarterDeckBackfill = "StarterDeckBackfill";
    static constexpr const char* TotalRealMoneySpent = "TotalRealMoneySpent";
    // Case is part of a key and varies among these flags: "firstPack" and "starterPackTimer" begin
    // in lower case, "FastStarterPackTimer" in upper case.
    static constexpr const char* FirstPack = "firstPack";
    static constexpr const char* StarterPackTimer = "starterPackTimer";
    static constexpr const char* NewAchievements = "NewAchievements";
    static constexpr const char* HideTapToCloseText = "HideTapToCloseText";
    static constexpr const char* FastStarterPackTimer = "FastStarterPackTimer";
    static constexpr const char* PlayerNameSet = "PlayerNameSet";

    // Keys of reward dictionaries.
    static constexpr const char* RewardGems = "Gems";
    static constexpr const char* RewardCoins = "Coins";
    static constexpr const char* RewardDust = "Dust";
    static constexpr const char* RewardCard = "Card";
    // Distinct from the singular "Card", so a key has to be compared whole and not by its
    // beginning.
    static constexpr const char* RewardCards = "Cards";
    static constexpr const char* RewardPvPCurrency = "PVPCurrency";
    static constexpr const char* RewardStars = "Stars";
    static constexpr const char* RewardUpgrade = "Upgrade";
    static constexpr const char* RewardMastery = "Mastery";
    static constexpr const char* RewardHeroicPoints = "HeroicPoints";
    static constexpr const char* RewardHeroicCurrency = "HeroicCurrency";
    // The key can be shorter than the constant's name, as here and in the two that follow, so
    // refer to the constant rather than retype the text.
    static constexpr const char* RewardFragments = "Frags";
    static constexpr const char* WheelReward = "Wheel";
    static constexpr const char* ComboCardReward = "ComboCard";

    // Hidden features, switched on by the settings record.
    static constexpr const char* DailyLoginRewardsFeature = "DailyLoginRewards";
    static constexpr const char* BattleAnimationTapToSkipFeature = "BattleAnimationTapToSkip";
    static constexpr const char* DeckSelectAndNamingFeature = "DeckSelectAndNaming";
    static constexpr const char* EnableAllPurchaseServerSave = "EnableAllPurchaseServerSave";
    static constexpr const char* SkipEventHub = "SkipEventHub";

    // The rules read the settings record's members of these names instead.
    static constexpr int RecycleLimit = 50;
    static constexpr int MaxPlayerLevel = 100;
    static constexpr int MaxAttackPower = 50;
    static constexpr int MaxDefensePower = 50;
    static constexpr int ExperiencePerEnergyRefill = 3035;
    static constexpr int OptimizeFinalFormCards = 6;

    static constexpr int StandardMaxOrbs = 5;

    // The default value, an empty name with level 1, stands for no power, so test the name and not
    // the level.
    struct PVPPowerName {
        std::string Name;
        int Level = 1;

        bool operator==(const PVPPowerName&) const = default;
    };

    OrderedMap<std::string, std::string> CardNumberLookup;
    OrderedMap<std::string, std::string> ReverseCardNumberLookup;
    // This map goes from text to number and the next from number to text. Nothing in the class
    // keeps the two in step, so code that changes one has to change the other.
    OrderedMap<std::string, int> PortraitNumberLookup;
    OrderedMap<int, std::string> ReversePortraitNumberLookup;
    OrderedMap<std::string, std::string> PortraitToAchievementKeyLookup;
    /// Card names by rarity.
    OrderedMap<std::string, std::vector<std::string>> RarityList;
    /// Faction keys by card name.
    OrderedMap<std::string, std::set<std::string>> ReverseFactionMembershipLookup;
    std::vector<std::string> BossCards;
    std::vector<std::string> BossCards2;
    // Stays 0 until it is filled in, so 0 is not yet a real answer.
    int CheapestPack = 0;

    /// Both in seconds.
    static int StarterPackDuration();
    static int StarterPacksWaitTime();
    // Refers to the list inside the settings record; copy it if it has to outlast that record.
    static const std::vector<std::string>& StarterPacksIds();
    static int GetTotalExperienceNeededForLevel(int level);
    // The prompt and the migration itself have separate end times, so one can be over while the
    // other still runs.
    static bool IsMigrationPromptEnabled();
    static bool IsMigrationEnabled();

    static std::string GetIconForFusionAbility(const std::string& fusionType);
    // The parameters go straight on to the battle rules, including the null that stands in when
    // the caller leaves them out.
    static int GetOrbCostForFusionAbility(const std::string& fusionType, const PowerParameters* parameters = nullptr);
    static std::string GetTitleForFusionAbility(const std::string& fusionType);
    static std::string GetLocalizedDescriptionForFusionAbility(const std::string& fusionType, int rank);
    static std::string GetLocalizedGlossaryDescriptionForFusionAbility(const std::string& fusionType);

    /// A class power and its level as the one number that the server knows; 0 stands for no power.
    static int ConvertPVPPowerNameToType(std::string_view powerName, int level);
    // Reverses the conversion above for the numbers 1 to 23, which the table covers without gaps.
    static PVPPowerName ConvertPVPPowerTypeToName(int type);
};

}  // namespace Halvery::Vantrel
