/*
 * Brings the game up: it fills the card, portrait and faction look-ups, logs in, then initializes
 * the features' managers one after another and fetches the leaderboard data. The look-ups and
 * managers each get a frame and a span of their own, under the span that was last active when
 * Initialize was called. Initialize returns before this work is done, so CurrentState tells when
 * it is: it becomes Initialized only at the very end. The two server checks also serve a resume,
 * where the result of the game state check decides whether the game restarts.
 */
#include "app/startup/game_manager.hpp"

#include "accounts/account_manager.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/pelk_goblin_manager.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/messages/messages_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/screens/force_update_popup_parameters.hpp"
#include "app/startup/startup_manager.hpp"
#include "arena/arena_manager.hpp"
#include "battle/rules/faction_info.hpp"
#include "cards/decks/edit_deck_manager.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"
#include "events/heroic_events_manager.hpp"
#include "events/portal_manager.hpp"
#include "framework/screens/ui_manager.hpp"
#include "home/data/achievement_info.hpp"
#include "home/inbox/inbox_message_manager.hpp"
#include "home/inbox/player_service_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/loot_system.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {

const PlayerPtr& GameManager::Player() const {
    return PlayerDataManager::Instance().Player();
}

void GameManager::Initialize(LoadingTextFn updateLoadingScreenTextFn) {
    Analytics().SendCustomEvent(AnalyticsVocabulary::Event_GameManagerInitializeStart);
    // Kept as the parent for the spans of the steps, which start on later frames when another span
    // may be the last active one.
    gameManagerInitSpan = StartupManager::Instance().GetLastActiveSpan();
    state = ManagerStates::Uninitialized;
    InitializeGameTask(std::move(updateLoadingScreenTextFn));
}

Task<> GameManager::InitializeGameTask(LoadingTextFn updateLoadingScreenTextFn) {
    try {
        PlayerDataManager::Instance().Initialize();
        TimeManager::Instance().SetPlayStartTime(static_cast<int>(Time().RealTime().count()));
        // The look-ups read GameDataManager's data before its own Initialize runs in
        // InitializeFeatures, so that data must already be readable here.
        co_await TimeAndLogInitializeEvent(GenerateRarityList, "GameManager.GenerateRarityList");
        co_await TimeAndLogInitializeEvent(GeneratePortraitLookup, "GameManager.GeneratePortraitLookup");
        co_await TimeAndLogInitializeEvent(GenerateFactionLookup, "GameManager.GenerateFactionLookup");
        co_await NextFrame();

        // A refused login ends here with the state still Uninitialized and without
        // FailInitialization, which is kept for exceptions.
        if (!co_await LogIn(updateLoadingScreenTextFn)) co_return;
        CurrentPlayer().LastUsedClientVersion = Device().AppVersion;
        co_await InitializeFeatures(updateLoadingScreenTextFn);
        co_await CheckServerPlayerLeaderboardsData();
        // Set last, so a step that throws leaves the state Uninitialized.
        state = ManagerStates::Initialized;
    } catch (const std::exception&) {
        StartupManager::Instance().FailInitialization();
    }
}

Task<bool> GameManager::LogIn(LoadingTextFn updateLoadingScreenTextFn) {
    const auto span = StartupManager::Instance().StartSpan("AccountManager.StartLogin", {}, gameManagerInitSpan);
    const bool loggedIn = co_await AccountManager::Instance().StartLogin(updateLoadingScreenTextFn);
    StartupManager::Instance().EndSpan(span);
    if (loggedIn) co_return true;

    const auto& errors = PlayerDataManager::Instance().PlayerLoadingErrors;
    // An incompatible version takes precedence over a corrupt blob: it asks for an update and
    // uploads nothing.
    if (errors && errors->IsPlayerBlobVersionIncompatible) {
        ForceUpdatePopupParameters parameters;
        parameters.Message = "UI_ForceUpdatePopup_BlobUpgradeMessage";
        UI().ActivateGUI("ForceUpdatePopup", parameters);
    } else if (errors && errors->IsPlayerBlobCorrupt) {
        errors->UploadBlobToPlayerService();
    }
    Log::Error("{} Cancelling initialization due to invalid player account", LogTag());
    co_return false;
}

template <class Manager>
Task<> GameManager::InitializeManager(const LoadingTextFn& updateLoadingScreenTextFn) {
    // The callback is captured by copy because the action runs a frame later.
    return TimeAndLogInitializeEvent([=] { Manager::Instance().Initialize(updateLoadingScreenTextFn); },
                                     SimpleTypeName(typeid(Manager)) + ".Initialize");
}

// Runs strictly in order, as each step is awaited before the next begins; the player is finalized
// after all the managers' Initialize calls have returned.
Task<> GameManager::InitializeFeatures(LoadingTextFn updateLoadingScreenTextFn) {
    co_await InitializeManager<MessagesManager>(updateLoadingScreenTextFn);
    co_await InitializeManager<GameDataManager>(updateLoadingScreenTextFn);
    co_await InitializeManager<CurrenciesManager>(updateLoadingScreenTextFn);
    co_await TimeAndLogInitializeEvent([] { ShopManager::Instance().Initialize(); }, "ShopManager.Initialize");
    co_await InitializeManager<ArenaManager>(updateLoadingScreenTextFn);
    co_await InitializeManager<PortalManager>(updateLoadingScreenTextFn);
    co_await InitializeManager<HeroicEventsManager>(updateLoadingScreenTextFn);
    co_await InitializeManager<PelkAdventureManager>(updateLoadingScreenTextFn);
    co_await InitializeManager<EditDeckManager>(updateLoadingScreenTextFn);
    co_await TimeAndLogInitializeEvent(LootSystem::Init, "LootSystem.Init");
    co_await InitializeManager<PelkGoblinManager>(updateLoadingScreenTextFn);
    co_await InitializeManager<PlayerServiceManager>(updateLoadingScreenTextFn);
    co_await InitializeManager<InboxMessageManager>(updateLoadingScreenTextFn);
    co_await TimeAndLogInitializeEvent([] { CurrentPlayer().FinalizeInitialization(); },
                                       "Player.FinalizeInitialization");
}

// Both parameters are taken by value since the coroutine suspends before using them. The span
// covers just the synchronous call: work that the action starts and leaves running isn't in it.
Task<> GameManager::TimeAndLogInitializeEvent(Action initEvent, std::string initEventName) {
    co_await NextFrame();
    const auto span = StartupManager::Instance().StartSpan(initEventName, {}, gameManagerInitSpan);
    initEvent();
    StartupManager::Instance().EndSpan(span);
}

Task<> GameManager::CheckServerPlayerLeaderboardsData() {
    // An id of 0 counts as no player, here and in CheckServerPlayerGameState.
    if (!Player() || Player()->PlayerId == 0) co_return;
    std::vector<std::optional<ServiceRequest>> requests;
    ArenaManager& arena = ArenaManager::Instance();
    arena.CreateArenaRequests(requests);
    HeroicEventsManager& heroic = HeroicEventsManager::Instance();
    requests.push_back(heroic.GetHeroicPlayerScore());
    requests.push_back(heroic.GetWeeklyHeroicRanks());
    requests.push_back(heroic.GetTimeToHeroicReset());
    requests.push_back(arena.GetAsyncPvpValues());
    requests.push_back(arena.GetArenaPlayerDataRequest());
    requests.push_back(PlayerDataManager::Instance().GetSavePVPStatsRequest());

    const auto span =
        StartupManager::Instance().StartSpan("GameManager.CheckServerPlayerLeaderboardsData", {}, gameManagerInitSpan);
    co_await ServiceRequest::RunBatch(std::move(requests), true, true);
    StartupManager::Instance().EndSpan(span);
}

Task<bool> GameManager::CheckServerPlayerGameState() {
    Log::Info("{} Checking server player game state", LogTag());
    // Without a player nothing is known to be current, so the answer is false.
    if (!Player() || Player()->PlayerId == 0) co_return false;
    const ServerGameState server = co_await PlayerDataManager::Instance().GetPlayerGameState(Player()->PlayerId);

    if (server.Error.empty()) {
        // Total play time decides: with 500 locally and 620 on the server the local player is out
        // of date, while equal times or no server player count as current.
        const bool outOfDate = server.Player && CurrentPlayer().TotalPlayTime < server.Player->TotalPlayTime;
        Log::Info("{} Server player game state check done - {}", LogTag(),
                  outOfDate ? "out of date, should restart" : "OK");
        co_return !outOfDate;
    }
    auto& connectivity = ConnectivityManager::Instance();
    if (connectivity.IsConnectedToServer() && Contains(server.Error, ServiceRequest::NetworkErrorMessage)) {
        Log::Warning(
            "{} Server player game state check ran into Network Error but ConnectivityManager was connected, forcing "
            "disconnected state.",
            LogTag());
        // Makes the resume check see no connection, so it doesn't restart the game over a network
        // error.
        connectivity.ForceDisconnectedState();
    }
    Log::Error("{} Server player game state check ran into error, should restart - {}", LogTag(), server.Error);
    co_return false;
}

void GameManager::GenerateRarityList() {
    Constants& lookups = Constants::Instance();
    // A filled list means that an earlier call did the work; going on would append the boss cards
    // a second time.
    if (!lookups.RarityList.empty()) return;
    // These keys must exist before the loop, as a card whose rarity isn't among them is left out
    // of the list, though it still gets its number.
    for (const char* rarity : {"Common", "Uncommon", "Rare", "Diamond"}) lookups.RarityList[rarity] = {};

    for (const auto& [name, info] : GameDataManager::Instance().AlchemyCardData()) {
        const AlchemyCard card(name);
        if (card.DisplayName.empty()) continue;
        lookups.CardNumberLookup[card.CardName()] = card.CardNumber;
        lookups.ReverseCardNumberLookup[card.CardNumber] = card.CardName();
        if (auto* sameRarity = lookups.RarityList.Find(card.CardRarity)) sameRarity->push_back(card.CardName());
        // A card goes to one boss list at most; BossCards wins if both tests hold.
        if (card.IsBossCard()) {
            lookups.BossCards.push_back(card.CardName());
        } else if (card.IsBossCard2()) {
            lookups.BossCards2.push_back(card.CardName());
        }
    }

    // Upgrade boosts are numbered by rarity, downwards from -1.
    int number = 0;
    // The number drops before its use, so the first rarity gets "-1" and the second "-2", as
    // string keys in the same map as the card numbers.
    for (const char* rarity : AlchemyCard::RarityOrder)
        lookups.ReverseCardNumberLookup[std::to_string(--number)] = rarity;
}

void GameManager::GeneratePortraitLookup() {
    Constants& lookups = Constants::Instance();
    if (!lookups.PortraitNumberLookup.empty()) return;
    for (const auto& [key, achievement] : GameDataManager::Instance().AchievementData()) {
        lookups.PortraitNumberLookup[key] = achievement.AchievementNumber;
        lookups.ReversePortraitNumberLookup[achievement.AchievementNumber] = key;
        // Where achievements share an image, the one visited last keeps the entry.
        lookups.PortraitToAchievementKeyLookup[achievement.Image] = key;
    }
}

void GameManager::GenerateFactionLookup() {
    auto& factionsByCard = Constants::Instance().ReverseFactionMembershipLookup;
    // Cleared and rebuilt on each call, unlike the other look-ups, which are filled once. A card
    // listed by two factions ends up with both keys.
    factionsByCard.clear();
    for (const auto& [key, faction] : GameDataManager::Instance().FactionData()) {
        for (const std::string& member : faction.Members) factionsByCard[member].insert(key);
    }
}

}  // namespace Halvery::Vantrel
