/*
 * Checks how game records are fetched, cached, parsed and looked up. A test changes a record on
 * the back end or swaps a server reply, then runs a fetch or reads an accessor and compares
 * requests, cached files and parsed values. Download covers the fetch by manifest and OlderMode
 * the fetch that a server flag selects, while Records and CardArt look at parsed content. Errors
 * that a test provokes are taken from the log by an assertion, so the message is part of what is
 * checked.
 */
#include "adventure/data/adventure_data.hpp"
#include "adventure/data/adventure_opponent.hpp"
#include "adventure/data/dialogue_data.hpp"
#include "adventure/data/goblin_opponent.hpp"
#include "app/config/app_info.hpp"
#include "app/data/constants.hpp"
#include "app/data/feature_manager.hpp"
#include "app/data/name_generation_data.hpp"
#include "app/data/starter_deck_info.hpp"
#include "app/net/connectivity_manager.hpp"
#include "arena/data/arena_data.hpp"
#include "battle/rules/battle_config_schedule.hpp"
#include "battle/rules/battle_effect_config.hpp"
#include "battle/rules/faction_info.hpp"
#include "battle/rules/power_info.hpp"
#include "battle/rules/pvp_power_info.hpp"
#include "cards/combos/combo_info.hpp"
#include "cards/lists/list_settings.hpp"
#include "cards/model/card_art_states.hpp"
#include "cards/model/card_info.hpp"
#include "cards/model/card_thumbnail_info.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"
#include "events/data/heroic_data.hpp"
#include "events/data/portal_data.hpp"
#include "framework/strings/strings_manager.hpp"
#include "home/data/achievement_info.hpp"
#include "home/data/daily_login_rewards_config.hpp"
#include "home/data/ftue_step_data.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/data/loot_data.hpp"
#include "support/game/data_fixture.hpp"

namespace Halvery::Vantrel {

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

class Download : public DataFixture {
protected:
    // Holds paths only: comparing two results shows a file added, removed or renamed, but not one
    // whose content changed.
    std::vector<fs::path> CachedFiles() const { return Files::List(dataDirectory.Path() / "GameData"); }

    // Counts by method, which works because the manifest command is not a GET: an attempt that
    // asks for the manifest and finds all files in place counts 0.
    std::ptrdiff_t FilesDownloaded() const {
        return std::ranges::count(network->Requests, "GET", &HttpRequest::Method);
    }

    // Clearing the log first makes FilesDownloaded() count this attempt alone. The result is that
    // of the whole fetch, so one bad file makes it false.
    bool Attempt() {
        network->Requests.clear();
        return Await(GameData().GetGameData());
    }
};

// The cache has to be full when the body starts, or the first attempt could not succeed without a
// single download.
TEST_F(Download, ASecondStartFetchesOnlyWhatChangedOrIsUnreadable) {
    EXPECT_TRUE(StringsManager::Instance().HasString("UI_GameDataDownloadFailed"));
    const auto before = CachedFiles();
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(FilesDownloaded(), 0);

    backend.SetGameDataRecord("Settings", R"({"StartingHealth": 77})");
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(FilesDownloaded(), 1);
    EXPECT_EQ(GameData().Settings().StartingHealth, 77);
    // The count stays while the list of paths differs, so the changed record is stored under a new
    // name and its old file is removed.
    EXPECT_EQ(CachedFiles().size(), before.size());
    EXPECT_NE(CachedFiles(), before);

    // The name stays as the manifest has it and only the content is spoiled, so the one download
    // shows that a start also looks inside its cached files.
    Files::Replace(CachedFiles().front(), "cut short");
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(FilesDownloaded(), 1);
}

// The manifests hold a file name that climbs out, a record name that climbs out, an empty file
// name, an absolute path, and an array in place of an object.
TEST_F(Download, AManifestCannotReachOutsideTheCache) {
    const auto before = CachedFiles();
    for (const char* manifest :
         {R"({"a":"../pdatafile"})", R"({"../a":"b.json"})", R"({"a":""})", R"({"a":"/x"})", "[]"}) {
        // ParseJson is dereferenced, so each manifest must be well-formed JSON; it is the content
        // that has to be refused.
        network->AnswerCommand("getGameDataManifest", JsonObject{{"Manifest", *ParseJson(manifest)}});
        EXPECT_FALSE(Attempt()) << manifest;
        EXPECT_TRUE(log.TakeError("getGameDataManifest Failed"));
        // The refusal comes before any file is requested, so no name from a bad manifest is acted
        // upon.
        EXPECT_EQ(FilesDownloaded(), 0);
    }
    EXPECT_EQ(CachedFiles(), before);
}

// In these cases a .csv file must match the MD5 in its name, spelled as HexEncode spells it, while
// a .json file is accepted when its text parses to something other than null.
TEST_F(Download, KeepsOnlyFilesThatPassValidation) {
    const std::string digest = HexEncode(Md5("a,b"));
    const struct {
        std::string FileName;
        std::string Text;
        bool IsValid;
    } cases[] = {{digest + ".csv", "a,b", true}, {ToUpper(digest) + ".csv", "a,b", false},
                 {"1.json", "[1]", true},        {"2.json", "null", false},
                 {"3.json", "", false},          {"4.json", "{\"a\":", false}};
    for (const auto& [fileName, text, isValid] : cases) {
        network->AnswerCommand("getGameDataManifest", JsonObject{{"Manifest", JsonObject{{"Record", fileName}}}});
        // Only GET replies are replaced, so the manifest command still gets the answer set above.
        // The hook refers to the current case, which lives in an array that outlasts the loop.
        network->Tamper = [&](const HttpRequest& request, HttpResponse& response) {
            if (request.Method == "GET") response = HttpResponse::Answered(200, text);
        };
        EXPECT_EQ(Attempt(), isValid) << fileName;
        // Comparing with !isValid checks both directions: a bad file must be reported, and a good
        // one must not be.
        EXPECT_EQ(log.TakeError("1 data files failed data validation"), !isValid) << fileName;
        // The manifest names one file, so everything else goes, even when that file fails. The
        // second case, for example, ends with 0 files although the first had stored one.
        EXPECT_EQ(CachedFiles().size(), isValid ? 1 : 0) << fileName;
    }
    // The last case has emptied the cache, yet the strings needed to tell the player about the
    // failure must still be there.
    EXPECT_TRUE(StringsManager::Instance().HasString("UI_GameDataDownloadFailed"));
}

// Unlike a file that arrives and fails validation, one that cannot be fetched leaves the cache
// alone, although this manifest names none of the files in it.
TEST_F(Download, AFailedDownloadDeletesNothing) {
    const auto before = CachedFiles();
    network->AnswerCommand("getGameDataManifest", *ParseJson(R"({"Manifest":{"Missing":"nowhere.json"}})"));
    EXPECT_FALSE(Attempt());
    EXPECT_TRUE(log.TakeError("Failed to download 'Missing.nowhere.json'"));
    EXPECT_EQ(CachedFiles(), before);
}

// The awaited result tells whether the reply was usable, not which mode it chose. The number 1 is
// no usable answer and gives false; the text "0" and an empty value give true, and none of the
// three turns the newer mode on.
TEST_F(Download, OnlyTheTextOneSelectsTheNewerMode) {
    for (const auto& [value, answered] : {std::pair{Json(1), false}, {Json("0"), true}, {Json(), true}}) {
        network->AnswerCommand("getGameDataMethod", JsonObject{{"UseNewGameDataManagement", value}});
        EXPECT_EQ(Await(GameData().GetGameDataMethod()), answered) << value;
        EXPECT_FALSE(GameData().UseNewGameDataManagement());
    }
}

// Runs the fetch that compares stored records with the server and receives the differences in one
// reply. The flag is set in the constructor, before Start() asks the server which mode to use.
class OlderMode : public LinkFixture {
protected:
    OlderMode() { backend.SetUseNewGameDataManagement(false); }

    static GameDataManager& GameData() { return GameDataManager::Instance(); }

    // Plays one application start up to the end of the file check. A second call in the same test
    // finds the files that the first one stored.
    void Start() {
        RestartApplication();
        Await(ConnectivityManager::Instance().ServerConnectionCheck());
        Await(GameData().GetGameDataMethodWithRetry());
        // Installed after the connection and mode replies, as it needs a body that parses as JSON.
        // It stays in place after Start() returns, so records fetched in later frames are
        // collected too.
        network->Tamper = [this](const HttpRequest&, HttpResponse& response) {
            const Json reply = ParseJson(response.Body).value();
            for (const auto& file : AsArray(Member(Member(reply, "data"), "files")))
                received.push_back(AsText(Member(file, "name")));
        };
        // Drops the names gathered since an earlier Start(), whose hook was still at work during
        // this restart.
        received.clear();
        Await(GameData().CheckAndDownloadJsonFilesFromServer());
    }

    // Record names in the order of the reply, including records that the server reports as
    // deleted.
    std::vector<std::string> received;
};

TEST_F(OlderMode, ASecondStartReceivesOnlyChangesAndStillHasItsStrings) {
    Start();
    // With nothing stored yet, the first start receives one record for each file in the content's
    // data directory and one more.
    EXPECT_EQ(received.size(), Files::List(Files::ContentDirectory() / "data").size() + 1);

    // One record changes and one disappears. Both must be named in the reply, since a deletion
    // that was not passed on would leave the old loot boxes in use.
    backend.SetGameDataRecord("Settings", R"({"StartingHealth": 77})");
    backend.SetGameDataRecord("LootBoxes", std::nullopt);
    Start();
    EXPECT_THAT(received, ElementsAre("Settings", "LootBoxes"));
    EXPECT_EQ(GameData().Settings().StartingHealth, 77);
    EXPECT_TRUE(GameData().LootBoxes().empty());
    // This record was not sent the second time, so it can only come from what the first start
    // stored.
    EXPECT_FALSE(GameData().AlchemyCardData().empty());
    EXPECT_TRUE(StringsManager::Instance().HasString("UI_GameDataDownloadFailed"));
}

TEST_F(OlderMode, UnreadableFilesAreFetchedAgain) {
    Start();
    // The damage goes unnoticed during Start() and comes to light when the record is read. That
    // read gives an empty result and an error, and the frames after it bring the replacement.
    Files::Replace(dataDirectory.Path() / "AlchemyCardData", "cut short");
    Start();
    EXPECT_TRUE(GameData().AlchemyCardData().empty());
    EXPECT_TRUE(log.TakeError("bad local JSON file 'AlchemyCardData'"));
    Step(10);
    // Exactly one name also shows that the start itself had received nothing.
    EXPECT_THAT(received, ElementsAre("AlchemyCardData"));
    EXPECT_FALSE(GameData().AlchemyCardData().empty());

    // Without readable metadata the stored records no longer count as up to date, so a large set
    // is sent again instead of single changes.
    Files::Replace(dataDirectory.Path() / "GameDataMetadata", "cut short");
    Start();
    EXPECT_GT(received.size(), 40);
}

TEST_F(OlderMode, StoresOnlyWhatItAskedFor) {
    Start();
    // The save lies in the same directory as the records, so a reply that names it could delete or
    // overwrite it.
    Files::Replace(dataDirectory.Path() / "pdatafile", "the save");
    // The reply tries a deletion, then a replacement, and ends with an entry that is not an object
    // at all.
    network->AnswerCommand(
        "getPropertyListFiles",
        *ParseJson(R"({"files":[{"name":"pdatafile","deleted":true},{"name":"pdatafile","data":"x"},7]})"));
    Await(GameData().CheckAndDownloadJsonFilesFromServer());
    EXPECT_TRUE(log.TakeError("unrequested record"));
    EXPECT_EQ(Files::Read(dataDirectory.Path() / "pdatafile"), "the save");
}

using Records = DataFixture;

TEST_F(Records, AllServedRecordsParseWithoutComplaint) {
    Await(GameData().PreloadGameData());
    using Data = GameDataManager;
    // Takes pointers to member functions, so one check serves accessors of different return types.
    // The fold over the comma runs from left to right, which makes the number in a failure the
    // place in the list: "accessor 2" is ComboData.
    const auto expectFilled = [](auto... accessors) {
        int position = 0;
        const auto check = [&](auto accessor) {
            EXPECT_FALSE((GameData().*accessor)().empty()) << "accessor " << position;
            ++position;
        };
        (check(accessors), ...);
    };
    expectFilled(&Data::LevelUpData, &Data::LevelExperienceData, &Data::ComboData, &Data::AlchemyCardData,
                 &Data::FactionData, &Data::AdventureWorldsData, &Data::AdventureLocationsData,
                 &Data::AdventureOpponentsData, &Data::AdventureMapRewardsData, &Data::DialoguesData,
                 &Data::CardsThumbnailData, &Data::BattleBackgrounds, &Data::AchievementData, &Data::PVPPowersData,
                 &Data::PVPPowersValues, &Data::ProfaneWords, &Data::HeroicTierRewards, &Data::HeroicRewardCardPools,
                 &Data::GoblinOpponents, &Data::DrawRules, &Data::CardPackShopItemData, &Data::SalesData,
                 &Data::StarterDeckData, &Data::FusionData, &Data::GachaCardListData, &Data::SeasonalCardList,
                 &Data::PortalData, &Data::PortalConfigsData, &Data::PortalBossData, &Data::ArenaData,
                 &Data::SeasonRewardData, &Data::LootBoxes, &Data::LootTables, &Data::FTUEsStepsData,
                 &Data::BattleEffectConfigData);
    // These two are only read, since they may be empty.
    GameData().ComboIdMapData();
    GameData().BattleConfigScheduleData();
    EXPECT_FALSE(GameData().HeroicValuesData().Opponents.empty());
    EXPECT_FALSE(GameData().FragmentData().Pool.empty());
    EXPECT_FALSE(GameData().PVPDailyRewardData().DailyCoinRewards.empty());
    EXPECT_FALSE(GameData().NameGenerationData().FirstNameArray.empty());
    EXPECT_TRUE(GameData().DefaultIPPreset());
    EXPECT_TRUE(GameData().GetFilterSettingsData(SortAndFilterScreenTypes::Upgrade));
    EXPECT_FALSE(GameData().GetScreenSortingData(SortAndFilterScreenTypes::Library).SortingOptions.empty());
    // Looks up the first art state of every card for the sake of the parsing; a card without one
    // is no failure here.
    for (const auto& [name, card] : GameData().AlchemyCardData())
        GameData().TryGetAlchemyCardState(card.CardType, name, 1);

    EXPECT_EQ(GameData().AdventureWorldsData().at("World1").WorldKey, "World1");
    EXPECT_EQ(GameData().AdventureOpponentsData().back().second->OpponentKey,
              GameData().AdventureOpponentsData().back().first);
    // The list counts from 0 and the days from 1, so index 1 holds day 2.
    EXPECT_EQ(GameData().DailyLoginRewardsConfig().DayRewardConfigs.at(1).Day, 2);
    // The order ignores case, so the projection compares lower-case names; comparing them as
    // written would put capitals first.
    const auto powers = GameData().GetPowersListSortedByAlpha();
    EXPECT_TRUE(
        std::ranges::is_sorted(powers, {}, [](const PowerInfo& power) { return ToLower(power.DisplayName()); }));
}

TEST_F(Records, AreParsedOnceAndReadAsEmptyWhenAbsent) {
    int runs = 0;
    // The callback runs when the record is parsed. Two reads that return the same pointer with one
    // run show that the second was served from the first.
    const auto read = [&] { return GameData().GetData<JsonObject>("FactionData", [&](auto&) { ++runs; }); };
    EXPECT_EQ(read(), read());
    EXPECT_EQ(runs, 1);

    // GetData reports a missing record as a null pointer, while the typed accessor turns it into
    // an empty container that callers can loop over.
    SetRecord("SalesData", std::nullopt);
    EXPECT_EQ(GameData().GetData<std::string>("SalesData"), nullptr);
    EXPECT_TRUE(GameData().SalesData().empty());
}

TEST_F(Records, SettingsKeepTheDefaultsThatTheRecordLeavesOut) {
    // The record sets a few fields at different depths. The running version with "_Android" added
    // is listed as a beta version, which is what makes Migration() choose MigrationSettingsBeta.
    SetRecord("Settings", R"({"CardLevelSettings": {"MaxChampionCardUpgradeLevel": 20},
        "PostBattleSettingsData": {"GameModesForSuggestions": ["ArenaMode"]},
        "ResearchDurationInSecondsPerRarity": [1], "StarterPacksDuration": 2,
        "MigrationBetaVersions": [")" +
                              Device().AppVersion + R"(_Android"], "MigrationSettingsBeta": {"Reward": 9}})");
    const auto& settings = GameData().Settings();
    EXPECT_EQ(settings.CardLevelSettings.GetCardMaxLevel(AlchemyCardType::Hero), 20);
    // The record raises the limit for champions to 20 and says nothing about combos, which keep
    // their default of 10.
    EXPECT_EQ(settings.CardLevelSettings.GetCardMaxLevel(AlchemyCardType::Combo), 10);
    EXPECT_EQ(settings.CardLevelSettings.GetUpgradeStatBonus(AlchemyCardType::Hero, -1), 0);
    // The two lists behave differently: these modes are added after the default "AdventureMode",
    // while the research durations are replaced by the record's single entry.
    EXPECT_THAT(settings.PostBattleSettings.GameModesForSuggestions, ElementsAre("AdventureMode", "ArenaMode"));
    EXPECT_THAT(settings.ResearchDurationInSecondsPerRarity, ElementsAre(1));
    EXPECT_EQ(settings.Migration().Reward, 9);
    // The record gives days: 2 * 86400 = 172800 seconds.
    EXPECT_EQ(Constants::StarterPackDuration(), 172800);
}

// Types 1 to 23 each stand for a name with a level, and converting there and back must return the
// same number.
TEST(PVPPowerNumbers, ConvertBothWays) {
    for (int type = 1; type <= 23; ++type) {
        const auto [name, level] = Constants::ConvertPVPPowerTypeToName(type);
        EXPECT_EQ(Constants::ConvertPVPPowerNameToType(name, level), type);
    }
    EXPECT_EQ(Constants::ConvertPVPPowerNameToType("ComboMaster", 2), 15);
    // A known name with a level it does not have gives 0, just like an unknown name.
    for (const auto& [name, level] : {std::pair{"Unknown", 1}, {"Unknown", 2}, {"Tiebreaker", 2}, {"Greed", 0}}) {
        EXPECT_EQ(Constants::ConvertPVPPowerNameToType(name, level), 0) << name << " " << level;
    }
    EXPECT_EQ(Constants::ConvertPVPPowerTypeToName(24), Constants::PVPPowerName());
}

TEST_F(Records, ShopVariantsAreMergedWithTheirBaseAsItWasRead) {
    // The second round serves the same JSON with a leading space. The variant list must still hold
    // "Cheap" once, so entries may not pile up when the record is set again.
    for (const char* padding : {"", " "}) {
        SetRecord("ShopItemData", padding + std::string(R"({"Base": {"Cost": 10, "NumCards": 3, "Section": "PACKS"},
            "Cheap": {"BaseItemKey": "Base", "Cost": 5}, "Nested": {"BaseItemKey": "Cheap"},
            "Orphan": {"BaseItemKey": "Gone"}, "Nothing": null})"));
        const auto& items = GameData().CardPackShopItemData();
        // Base, Cheap, Nested and Orphan make four; the null entry is dropped.
        EXPECT_EQ(items.size(), 4);
        EXPECT_EQ(items.at("Base")->Cost, 10);
        EXPECT_EQ(items.at("Cheap")->Cost, 5);
        // A variant takes over the card count it leaves out, but not the section, which stays
        // empty.
        EXPECT_EQ(items.at("Cheap")->NumberOfCards, 3);
        EXPECT_EQ(items.at("Cheap")->Section, "");
        // "Nested" is based on "Cheap", whose own text has no card count. The result is 0 and not
        // 3, because a base is used as written, before its own merge.
        EXPECT_EQ(items.at("Nested")->NumberOfCards, 0);
        EXPECT_THAT(GameData().BaseToVariantCardPackShopItems.at("Base"), ElementsAre(items.at("Cheap")));
        EXPECT_FALSE(GameData().BaseToVariantCardPackShopItems.contains("Gone"));
    }
}

// Zero already counts as a player's id, so only the bot with -1 remains.
TEST_F(Records, BotsWithAPlayersIdAreDropped) {
    SetRecord("ArenaBotData", R"({"NewbieBotOpponents": {"a": {"PlayerId": 0}, "b": {"PlayerId": -1}}})");
    EXPECT_THAT(GameData().ArenaBotData().NewbieBotOpponents, ElementsAre(testing::Key("b")));
    EXPECT_TRUE(log.TakeError("non-negative playerId - a"));
}

TEST_F(Records, LootOverridesArriveWithTheFeatureFlags) {
    // Keeps a reference across the flag change: the override has to appear in the container that
    // callers already hold.
    const auto& boxes = GameData().LootBoxes();
    const auto count = boxes.size();
    SetFeature(FeatureNames::OverrideLootBoxes, true, *ParseJson(R"({"Extra": {"name": "Extra"}})"));
    EXPECT_EQ(boxes.size(), count + 1);
    EXPECT_EQ(boxes.at("Extra").Name, "Extra");
}

TEST_F(Records, FeatureFlagsOutliveAReplyThatLeavesThemOut) {
    auto& features = FeatureManager::Instance();
    // This flag is missing from the reply below and must keep both its state and its value.
    SetFeature("zelvora.text", false, "MainMenu");
    network->AnswerCommand("getFeatures",
                           *ParseJson(R"({"zelvora.on": {"enabled": true, "variation": 2, "payload": {"a": [1]}}})"));
    Await(features.GetFeatures());
    EXPECT_TRUE(features.IsFeatureEnabled("zelvora.on"));
    EXPECT_FALSE(features.IsFeatureEnabled("zelvora.text"));
    // The value can be read although the flag is off; only an unknown flag gives nothing.
    EXPECT_EQ(features.GetFeatureValueForFeature<std::string>("zelvora.text"), "MainMenu");
    EXPECT_EQ(features.GetFeatureValueForFeature<std::string>("zelvora.unknown"), std::nullopt);
    EXPECT_EQ(features.GetFeatureData("zelvora.text")->GetFeatureDebugDescription(),
              "Enabled: False - Variation: -1\n\"MainMenu\"");
    EXPECT_EQ(features.GetFeatureData("zelvora.on")->GetFeatureDebugDescription(),
              "Enabled: True - Variation: 2\n{\n  \"a\": [\n    1\n  ]\n}");
}

// Serves small records with round numbers, so that each expected value can be worked out by hand.
class CardArt : public DataFixture {
protected:
    CardArt() {
        backend.SetGameDataRecord("Settings", "{}");
        backend.SetGameDataRecord("AlchemyCardData",
                                  R"({"Hero": {"CardType": "Hero", "IP": "wenk"}, "Action": {"CardType": "Action"}})");
        backend.SetGameDataRecord(
            "AlchemyCardGlobalPresets",
            R"({"MaskPresets": {"DefaultMask": {"RectWidth": 100}, "Wide": {"RectWidth": 200, "LocalPosition": {"x": 8}}}})");
        backend.SetGameDataRecord("AlchemyCardStates", R"({"Hero": {"1": {"Level": 1}, "5": {"Level": 5}}})");
        backend.SetGameDataRecord(
            "CardReplacementNames",
            R"({"HeroRarityNames": {"Rare": "own"}, "WENKRarityNames": {"Common": "show"}, "GenericActionNames": {"Utility": "any"}})");
        // Goes last and through SetRecord, the call after which other tests here read new data at
        // once; the records above are only placed on the back end.
        SetRecord("ScalableCardStates",
                  R"({"Action": {"MaskStartLevel": 4, "MaskPresetName": "Wide", "MaskEndRectWidth": 20,
            "ArtStartScale": {"x": 1}, "ArtEndScale": {"x": 2}, "BackgroundOverrideStartLevel": 3, "BackgroundOverride": "Sky"}})");
    }

    // Fails on a card without a state, so the test of an unknown card calls the manager directly.
    static CharacterArtState State(const std::string& card, int level) {
        return GameData().GetScalableAlchemyCardState(card, level).value();
    }
};

TEST_F(CardArt, IsInterpolatedByLevel) {
    EXPECT_FLOAT_EQ(State("Action", 1).ArtLocalScale.x, 1);
    // One step of 0.2 on the way from 1 to 2. At level 12 the scale is held at its end value.
    EXPECT_FLOAT_EQ(State("Action", 2).ArtLocalScale.x, 1.2f);
    EXPECT_FLOAT_EQ(State("Action", 12).ArtLocalScale.x, 2);
    // The mask is halfway at level 2: its width lies between the default 100 and the end width 20,
    // which is 60, and its x between 0 and the 8 of "Wide", which is 4.
    EXPECT_FLOAT_EQ(State("Action", 2).MaskRectWidth, 60);
    EXPECT_FLOAT_EQ(State("Action", 2).MaskLocalPosition.x, 4);
    // Start levels in the record count pairs of card levels: 4 takes effect at level 8 and 3 at
    // level 6.
    EXPECT_EQ(State("Action", 7).MaskPresetName, "DefaultMask");
    EXPECT_EQ(State("Action", 8).MaskPresetName, "Wide");
    EXPECT_EQ(State("Action", 5).BackgroundOverride, "");
    EXPECT_EQ(State("Action", 6).BackgroundOverride, "Sky");
    // "Hero" has no entry in ScalableCardStates, so its background path is built from the level
    // and the IP in upper case.
    EXPECT_EQ(State("Hero", 10).BackgroundOverride, "Card/Backgrounds/Level10_BG_WENK.png");

    // Without presets the width starts from 0, and halfway to 20 is 10.
    SetRecord("AlchemyCardGlobalPresets", std::nullopt);
    EXPECT_NEAR(State("Action", 2).MaskRectWidth, 10, 0.001);
    EXPECT_FALSE(GameData().GetScalableAlchemyCardState("Nobody", 1));
    EXPECT_TRUE(log.TakeError("Unknown card state Nobody"));
}

TEST_F(CardArt, LookUpsFallBack) {
    // Level 4 has no state of its own and takes the nearest one below, level 1. Level 0 has
    // nothing below it and gives no result.
    EXPECT_EQ(GameData().TryGetAlchemyCardState(AlchemyCardType::Hero, "Hero", 4).value().Level, 1);
    EXPECT_FALSE(GameData().TryGetAlchemyCardState(AlchemyCardType::Hero, "Hero", 0));
    // A card with a rarity table of its own is looked up there alone: "Hero" lists only "Rare", so
    // "Common" is not taken from the IP's table, as it is for "Other".
    EXPECT_EQ(GameData().TryGetComboCardRarityName("Hero", "wenk", "Common"), std::nullopt);
    EXPECT_EQ(GameData().TryGetComboCardRarityName("Other", "wenk", "Common"), "show");
    EXPECT_EQ(GameData().TryGetComboCardActionName("Hero", "wenk", ActionCategory::Utility), "any");
    EXPECT_EQ(GameData().GetCardThumbnailInfo("Nobody", CardThumbnailType::Portrait).SpriteName, "Nobody");
}

}  // namespace

}  // namespace Halvery::Vantrel
