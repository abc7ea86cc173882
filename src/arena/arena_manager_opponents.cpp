/*
 * Chooses whom the player can fight: a server offer stored in the player, or bots from the game
 * data. An offer maps each tier to a list of records and carries its fetch time;
 * GetAsynchOpponentsWithCallback replaces it once IsOfferUsable rejects it. Removing a row uses up
 * a tier and so leads to a new fetch.
 */
#include "app/data/feature_manager.hpp"
#include "app/data/feature_values.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "arena/arena_manager.hpp"
#include "engine/core/random.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr int OfferLifetime = 3 * TimeManager::SecondsIn1Hour;
constexpr const char* CacheTimeKey = "cacheTime";

// Records are dealt to the tiers in the order received, one each, and those beyond the third are
// ignored. With only two, "high" is missing, so IsOfferUsable rejects the offer next time.
std::optional<JsonObject> MakeOffer(const JsonArray& records) {
    if (records.empty()) return std::nullopt;
    JsonObject offer;
    for (std::size_t i = 0; i < std::min(records.size(), OpponentTiers.size()); ++i) {
        offer[OpponentTiers[i]] = JsonArray(1, records[i]);
    }
    offer[CacheTimeKey] = ToJson(TimeManager::Instance().GetCurrentTime());
    return offer;
}

}  // namespace

bool ArenaManager::IsNewbieFTUE() const {
    const FeatureManager& features = FeatureManager::Instance();
    if (!features.IsFeatureEnabled(FeatureNames::ArenaNewbie)) return false;
    const auto value = features.GetFeatureValueForFeature<ArenaNewbieFeatureValue>(FeatureNames::ArenaNewbie);
    // With 3 battles required, a player with 2 games still counts as new and one with 3 does not.
    return value && ArenaGamesTotal() < value->RequiredArenaNewbieBattles;
}

int ArenaManager::GetOpponentLogicLevel() const {
    const std::vector<int>& levels = CurrentPlayer().AILogicByTier;
    if (levels.empty()) return GetAIForArenaLeague(CurrentLeague());
    // Leagues past the end use the last entry: with 5 levels, league 7 reads index 4.
    return levels[std::clamp(CurrentLeague(), 0, static_cast<int>(levels.size()) - 1)];
}

bool ArenaManager::IsOfferUsable() const {
    // Also guards the dereference below, since the count is 0 when there is no offer.
    if (std::ranges::any_of(OpponentTiers, [this](const char* tier) { return GetOpponentListCount(tier) < 1; })) {
        return false;
    }
    const auto fetched = TryDate(Member(*CurrentPlayer().CachedOpponents, CacheTimeKey));
    // Past times give negative intervals. The lifetime is 10800 seconds: an offer 2 hours old
    // gives -7200 and is kept, one 4 hours old gives -14400 and is not.
    return !fetched || TimeManager::Instance().GetTimeIntervalSinceNow(*fetched) > -OfferLifetime;
}

Task<> ArenaManager::GetAsynchOpponentsWithCallback(OpponentsCallback completeFunc) {
    bool noErrors = true;
    if (!IsOfferUsable()) {
        // Dropped before the wait, so nothing can use the stale offer meanwhile.
        CurrentPlayer().CachedOpponents.reset();
        ServiceRequest request("getPVPMatches");
        request.Parameters["playerId"] = CurrentPlayer().PlayerId;
        request.Parameters["bucket"] = ArenaWinStreak();
        const ServiceReply reply = co_await request.Run(true, true);
        CurrentPlayer().CachedOpponents = MakeOffer(AsArray(reply.Data()));
        noErrors = reply.Succeeded();
    }
    // The callback gets a copy, so it can remove rows from the stored offer without changing what
    // it was handed.
    if (completeFunc) completeFunc(std::optional(CurrentPlayer().CachedOpponents), noErrors);
}

int ArenaManager::GetOpponentListCount(std::string_view key) const {
    const auto& offer = CurrentPlayer().CachedOpponents;
    return offer ? static_cast<int>(AsArray(Member(*offer, key)).size()) : 0;
}

void ArenaManager::RemoveCachedOpponentsRow(std::string_view key) {
    // Keeps `at` and `erase` from running on a missing offer, tier or record.
    if (GetOpponentListCount(key) < 1) return;
    JsonArray& records = CurrentPlayer().CachedOpponents->at(key).as_array();
    records.erase(records.begin());
}

void ArenaManager::RemoveCachedOpponentsRow() {
    for (const char* tier : OpponentTiers) RemoveCachedOpponentsRow(tier);
}

const ArenaManager::NewbieBots& ArenaManager::GetNewbieOpponents() {
    if (_cachedNewbieBots) return *_cachedNewbieBots;

    std::vector<ArenaBotOpponent> bots;
    // Copied so that the shuffle leaves the game data in its order.
    for (const auto& [key, bot] : GameDataManager::Instance().ArenaBotData().NewbieBotOpponents) bots.push_back(bot);
    if (bots.empty()) Log::Error("No arena newbie bots exist in GameData");
    RulesRandom().Shuffle(bots);

    // Even an empty result is cached. The returned reference holds until RemoveCachedNewbieBots.
    NewbieBots& offer = _cachedNewbieBots.emplace();
    for (std::size_t i = 0; i < std::min(bots.size(), OpponentTiers.size()); ++i) offer[OpponentTiers[i]] = bots[i];
    return offer;
}

}  // namespace Halvery::Vantrel
