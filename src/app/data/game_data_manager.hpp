#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/settings_data.hpp"
#include "engine/core/json.hpp"
#include "engine/core/ordered_map.hpp"
#include "engine/core/task.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel::Models {

struct BattleConfigSchedule;
struct HeroicTierRewardsData;
struct HeroicValuesData;

}  // namespace Halvery::Vantrel::Models

namespace Halvery::Zelvora::Configs {

struct NameGenerationData;

}  // namespace Halvery::Zelvora::Configs

namespace Halvery::Vantrel {

class AdventureOpponent;
class GoblinOpponent;
enum class CardThumbnailType;
enum class SortAndFilterScreenTypes;
struct AchievementInfo;
struct AlchemyCardGlobalPresets;
struct AlchemyCardInfo;
struct ArenaBotData;
struct ArenaTierData;
struct BattleEffectConfig;
struct CardPackShopItem;
struct CardThumbnailInfo;
struct CharacterArtState;
struct ComboInfo;
struct DailyLoginRewardsConfig;
struct DialogueData;
struct FTUEStepData;
struct FactionInfo;
struct IPPreset;
struct LootBox;
struct LootTable;
struct PVPDailyRewardData;
struct PVPPowerInfo;
struct PelkAdventureLocationData;
struct PelkAdventureMapRewardData;
struct PelkAdventureWorldData;
struct PortalBossData;
struct PortalConfigData;
struct PortalData;
struct PowerInfo;
struct ScreensFilterData;
struct ScreensSortingData;
struct SeasonRewardTierData;
struct StarterDeckInfo;

/// Downloads and caches the game's configuration records and serves them, parsed once and shared by all callers.
/// What an accessor returns stays valid until the manager is released. An absent record reads as an empty one.
class GameDataManager : public Singleton<GameDataManager>, public IManager {
public:
    static constexpr const char* GameDataMetadataFileName = "GameDataMetadata";
    static constexpr const char* StringDataName = "strings";

    template <class T>
    using Table = OrderedMap<std::string, T>;

    /// The merged variants of each base shop item.
    Table<std::vector<std::shared_ptr<CardPackShopItem>>> BaseToVariantCardPackShopItems;

    ManagerStates CurrentState() const override { return state; }
    /// From here on the network code takes its retry and time-out values from the settings record.
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;
    /// The settings record once the manager is initialised, the built-in defaults before.
    const SettingsData& NetworkSettings();

    bool UseNewGameDataManagement() const { return useNewGameDataManagement; }
    Task<> GetGameDataMethodWithRetry();
    Task<bool> GetGameDataMethod();
    /// The newer mode: a manifest names one file for each record on the static data host.
    Task<> GetGameDataWithRetry();
    Task<bool> GetGameData();
    /// The older mode: the game server sends the records that have changed.
    Task<> CheckAndDownloadJsonFilesFromServer();
    /// Parses the main tables, one a frame.
    Task<> PreloadGameData();

    /// The texts that ship with the application.
    std::optional<std::string> GetLocalGameData(std::string_view name);
    const Table<std::string>& GetAllLocalGameData();

    /// The record of that name, or null; `std::string` asks for its text. `postProcess` runs once, after parsing.
    template <class T>
    T* GetData(std::string_view name, const std::function<void(T&)>& postProcess = {}) {
        if (const std::any* parsed = records.Find(name)) return std::any_cast<const std::shared_ptr<T>&>(*parsed).get();
        std::shared_ptr<T> record;
        Load(name, [&](const std::string& text) { return (record = Parse<T>(text)) != nullptr; });
        if (!record) return nullptr;
        records.emplace(name, record);
        handedOut.push_back(record);
        if (postProcess) postProcess(*record);
        return record.get();
    }

    SettingsData& Settings();
    Table<DrawRule>& DrawRules() { return Settings().DrawRules; }
    int GetShopABTestVersion();
    Configs::PopupsPrioritySettingsData& PrioritySettings();
    Configs::FragmentData& FragmentData();
    /// Both are indexed by player level.
    std::vector<Table<std::string>>& LevelUpData();
    std::vector<Table<int>>& LevelExperienceData();
    Table<StarterDeckInfo>& StarterDeckData();
    Zelvora::Configs::NameGenerationData& NameGenerationData();
    const std::vector<std::string>& ProfaneWords();
    std::vector<std::string>& SpeechData();
    /// The string table as text; read anew at every call.
    std::optional<std::string> StringsData();

    Table<AlchemyCardInfo>& AlchemyCardData();
    std::vector<ComboInfo>& ComboData();
    OrderedMap<int, std::string>& ComboIdMapData();
    Vantrel::AlchemyCardGlobalPresets& AlchemyCardGlobalPresets();
    /// Null when no preset is flagged as the default.
    const IPPreset* DefaultIPPreset();
    Table<OrderedMap<CardThumbnailType, CardThumbnailInfo>>& CardsThumbnailData();

    Table<FactionInfo>& FactionData();
    Table<PowerInfo>& FusionData();
    Table<PVPPowerInfo>& PVPPowersData();
    Table<std::vector<float>>& PVPPowersValues();
    Table<std::string>& BattleBackgrounds();
    std::vector<BattleConfigSchedule>& BattleConfigScheduleData();
    Table<BattleEffectConfig>& BattleEffectConfigData();

    Table<PelkAdventureWorldData>& AdventureWorldsData();
    Table<PelkAdventureLocationData>& AdventureLocationsData();
    Table<std::shared_ptr<AdventureOpponent>>& AdventureOpponentsData();
    Table<PelkAdventureMapRewardData>& AdventureMapRewardsData();
    Table<DialogueData>& DialoguesData();
    std::vector<std::shared_ptr<GoblinOpponent>>& GoblinOpponents();

    Vantrel::DailyLoginRewardsConfig& DailyLoginRewardsConfig();
    Table<AchievementInfo>& AchievementData();
    Table<std::vector<FTUEStepData>>& FTUEsStepsData();

    Table<std::shared_ptr<CardPackShopItem>>& CardPackShopItemData();
    std::vector<Vantrel::SalesData>& SalesData();
    Table<Table<int>>& GachaCardListData();
    Table<std::vector<std::string>>& SeasonalCardList();
    /// The overrides of the feature flags are written into these two as soon as the flags are known.
    Table<LootBox>& LootBoxes();
    Table<LootTable>& LootTables();
    void AddLootBoxOverrides();
    void AddLootTableOverrides();

    std::vector<ArenaTierData>& ArenaData();
    Table<SeasonRewardTierData>& SeasonRewardData();
    Vantrel::PVPDailyRewardData& PVPDailyRewardData();
    Vantrel::ArenaBotData& ArenaBotData();

    Models::HeroicValuesData& HeroicValuesData();
    Table<Models::HeroicTierRewardsData>& HeroicTierRewards();
    Table<std::vector<std::string>>& HeroicRewardCardPools();
    Table<Vantrel::PortalData>& PortalData();
    std::vector<PortalConfigData>& PortalConfigsData();
    Table<Vantrel::PortalBossData>& PortalBossData();

    /// How a card's art is framed at a level.
    std::optional<CharacterArtState> TryGetAlchemyCardState(AlchemyCardType cardType, const std::string& cardName,
                                                            int level);
    std::optional<CharacterArtState> GetScalableAlchemyCardState(const std::string& cardName, int level);
    /// Falls back to the card's default thumbnail, then to its art as it is.
    CardThumbnailInfo GetCardThumbnailInfo(const std::string& cardName, CardThumbnailType cardThumbnailType);
    std::optional<CardThumbnailInfo> TryGetCardThumbnailInfo(const std::string& cardName,
                                                             CardThumbnailType cardThumbnailType);
    std::optional<std::string> TryGetComboCardRarityName(const std::string& cardName, const std::string& ipName,
                                                         const std::string& rarityName);
    std::optional<std::string> TryGetComboCardActionName(const std::string& cardName, const std::string& ipName,
                                                         ActionCategory category);
    ScreensSortingData GetScreenSortingData(SortAndFilterScreenTypes screenType);
    /// Null when neither the screen type nor `Default` has an entry.
    const ScreensFilterData* GetFilterSettingsData(SortAndFilterScreenTypes screenType);
    std::vector<PowerInfo> GetPowersListSortedByAlpha();

private:
    template <class T>
    static std::shared_ptr<T> Parse(const std::string& text) {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::make_shared<T>(text);
        } else {
            const Json json = ParseRecord(text);
            auto record = std::make_shared<T>();
            return !json.is_null() && ReadInto(json, *record) ? record : nullptr;
        }
    }

    template <class T>
    T& Record(std::string_view name, const std::function<void(T&)>& postProcess = {}) {
        if (T* record = GetData<T>(name, postProcess)) return *record;
        std::any& standIn = absent[name];
        if (!standIn.has_value()) standIn = std::make_shared<T>();
        return *std::any_cast<const std::shared_ptr<T>&>(standIn);
    }

    static Json ParseRecord(const std::string& text);
    /// Offers the record's texts to `parse`, best source first, until it accepts one.
    void Load(std::string_view name, const std::function<bool(const std::string&)>& parse);
    void DiscardStoredRecord(std::string_view name);
    Task<> DownloadDiscardedRecords();
    bool LoadCachedFile(const std::string& dataType, const std::string& fileName);
    bool ValidateFiles(const Table<std::string>& manifest);
    Task<bool> DownloadFile(std::string dataType, std::string fileName);
    Task<> RequestChangedRecords(std::vector<std::string> names);
    void StoreChangedRecord(const Json& entry, const std::vector<std::string>& requestedNames);
    void LoadMetadata();
    void ReloadStrings();
    void MergeShopItemVariants(Table<std::shared_ptr<CardPackShopItem>>& items);
    void ApplyOverridesWhenKnown(Subscription& waiting, void (GameDataManager::*apply)());
    std::optional<std::string> FindReplacementName(const std::string& cardName, const std::string& ipName,
                                                   const std::string& suffix, const std::string& key);

    ManagerStates state = ManagerStates::Uninitialized;
    bool useNewGameDataManagement = false;
    Table<std::any> records;
    Table<std::any> absent;
    /// Keeps a record that a download has replaced, for callers that still refer to it.
    std::vector<std::shared_ptr<void>> handedOut;
    std::optional<Table<std::string>> localGameData;
    std::optional<std::vector<std::string>> profaneWords;
    const IPPreset* defaultIPPreset = nullptr;
    Subscription lootBoxOverrides = Subscription::None;
    Subscription lootTableOverrides = Subscription::None;

    /// Newer mode: the text of each record.
    Table<std::string> gameDataJson;

    /// Older mode: the version of a stored record.
    struct GameDataMetadata {
        std::string Name;
        std::string FileVersion;
        std::int64_t ModifyTS = 0;
        std::string Extension;

        void Fields(auto& field) {
            field("Name", Name);
            field("FileVersion", FileVersion);
            field("ModifyTS", ModifyTS);
            field("Extension", Extension);
        }
    };

    Table<GameDataMetadata> metadata;
    bool hasDiscardedRecords = false;
    Task<> backgroundDownload;
};

inline const SettingsData& GameSettings() {
    return GameDataManager::Instance().Settings();
}

}  // namespace Halvery::Vantrel
