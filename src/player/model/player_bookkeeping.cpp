/*
 * Keeps the player's small records: milestone progress, flags, popup and pack answers, the D0
 * event sequence and the cooldowns of post-battle suggestions. Flags live as JSON in `UserFlags`,
 * which belongs to the saved blob, while declined popups and held dates last only for the run.
 * Cooldowns are loaded from the device preferences into a cache on first use and then changed in
 * memory. The caller must save the cooldowns and counters explicitly, or their changes end with
 * the run.
 */
#include <algorithm>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "engine/platform/preferences.hpp"
#include "player/model/player.hpp"

namespace Halvery::Vantrel {

// Completion is final, so the event goes out at most once per milestone. With a target of 3 and
// progress of 2, a delta of 1 completes it, because reaching the target exactly is enough; a
// further call returns at once.
void AttributionMilestone::AddProgress(const std::string& token, float delta) {
    if (Completed) return;
    Progress += delta;
    Completed = Target <= Progress;
    if (Completed) AnalyticsManager::Instance().AttributionAnalyticProvider().SendMilestoneEvent(token);
}

}  // namespace Halvery::Vantrel

namespace Halvery::Vantrel::Models {
namespace {

// Holds the list of event names already sent, which is what the order and the once-only rule are
// checked against.
constexpr std::string_view D0EventsFlag = "D0BundleEvents";

/// The user flag that holds a map, created when there is none.
JsonObject& MapFlag(Player& player, std::string_view key) {
    // The lookup inserts a null entry for a missing key, and whatever is not an object is replaced
    // by an empty one. Use the returned reference at once, since adding another flag can move the
    // stored values.
    Json& flag = player.UserFlags[key];
    return flag.is_object() ? flag.get_object() : flag.emplace_object();
}

// Reads without creating the map, so const methods can use it. A missing flag, or one that is not
// an object, gives `T{}`: false for a bool, no value for an optional.
template <class T>
T EntryOf(const Player& player, std::string_view key, std::string_view name) {
    Json* flag = player.UserFlags.if_contains(key);
    return flag && flag->is_object() ? Utility::GetValueForKey<T>(flag->get_object(), name) : T{};
}

bool WasSent(const Player& player, D0BundleEvents event) {
    return std::ranges::count(player.GetUserFlag<std::vector<std::string>>(D0EventsFlag), ToString(event)) > 0;
}

void SendOnce(Player& player, D0BundleEvents event) {
    if (WasSent(player, event)) return;
    auto sent = player.GetUserFlag<std::vector<std::string>>(D0EventsFlag);
    sent.push_back(ToString(event));
    player.SetUserFlag(D0EventsFlag, sent);
    AnalyticsManager::Instance().SendD0BundleEvent(event);
}

// One number holds two states: below zero it counts ignored suggestions, above zero the battles
// left on cooldown. With a limit of 3 and a cooldown of 5, an entry goes from 0 to -1, -2, and
// then straight to 5.
void OnPostBattleSuggestionIgnored(int& entry, int maxIgnoredAmount, int coolDownDuration) {
    --entry;
    if (-entry >= maxIgnoredAmount) entry = coolDownDuration;
}

}  // namespace

void Player::ClearUserFlag(std::string_view key) {
    UserFlags.stable_erase(key);
    ForgetHeldDateFlag(key);
}

const DateTime* Player::HeldDateFlag(std::string_view key) const {
    const auto held = heldDateFlags.find(key);
    if (held == heldDateFlags.end()) return nullptr;
    // Whatever replaced the flag since, by any path, wins over the held date.
    const Json* stored = UserFlags.if_contains(key);
    // Compares the JSON forms, since the stored one has lost any fraction of a second. A flag
    // erased directly from `UserFlags` gives null here too.
    return stored && *stored == ToJson(held->second) ? &held->second : nullptr;
}

// Does nothing when no date is held, so `SetUserFlag` can call it for every value that is not a
// date.
void Player::ForgetHeldDateFlag(std::string_view key) {
    if (const auto held = heldDateFlags.find(key); held != heldDateFlags.end()) heldDateFlags.erase(held);
}
void Player::SetDeclinedPopup(std::string key) {
    declinedPopups.push_back(std::move(key));
}
bool Player::HasDeclinedPopup(std::string_view key) const {
    return std::ranges::count(declinedPopups, key) > 0;
}

void Player::SavePopupShownTime(std::string_view popupName) {
    MapFlag(*this, PlayerLastPopupTime)[popupName] = ToJson(TimeManager::Instance().GetCurrentTime());
}

bool Player::CheckIfPopupShownSinceTime(std::string_view popupName, DateTime time) const {
    const auto shown = EntryOf<DateTime>(*this, PlayerLastPopupTime, popupName);
    return !IsUnsetDate(shown) && shown > time;
}

// The comparison is strict, so a popup shown exactly at midnight does not count as shown today.
bool Player::CheckIfPopupShownToday(std::string_view popupName) const {
    return CheckIfPopupShownSinceTime(popupName, TimeManager::Instance().GetLastMidnight());
}

// Not const, because `MapFlag` creates the map when there is none.
OrderedMap<std::string, DateTime> Player::GetPopupTimesDict() {
    return FromJson<OrderedMap<std::string, DateTime>>(MapFlag(*this, PlayerLastPopupTime));
}

bool Player::CheckShowPopup(std::string_view popupName) const {
    // The optional tells an unrecorded popup from a stored false: without a record the popup may
    // show, and only a stored false stops it.
    return EntryOf<std::optional<bool>>(*this, PlayerShowPopup, popupName).value_or(true);
}

void Player::SaveShowPopup(std::string_view popupName, bool show) {
    MapFlag(*this, PlayerShowPopup)[popupName] = show;
}
bool Player::CheckIfPackDoNotShow(std::string_view name) const {
    return EntryOf<bool>(*this, PlayerDoNotShow, name);
}
void Player::SaveDoNotShowForPack(std::string_view name, bool value) {
    MapFlag(*this, PlayerDoNotShow)[name] = value;
}
void Player::ClearDotNoShow() {
    MapFlag(*this, PlayerDoNotShow).clear();
}

// The two refusals differ in length: a declined popup is forgotten after this run, a do-not-show
// mark stays in the flags.
bool Player::CanShowResearchPopup() const {
    return ResearchRequirementsMet && !HasDeclinedPopup("Research") && !CheckIfPackDoNotShow("Research");
}

bool Player::CheckIfPackPurchased(std::string_view salePackName) const {
    return EntryOf<bool>(*this, PlayerSalePacksPurchased, salePackName);
}
void Player::PurchasedSalePack(std::string_view salePackName) {
    MapFlag(*this, PlayerSalePacksPurchased)[salePackName] = true;
}

void Player::TrackMilestoneProgress(const std::string& token, float delta, float target) {
    // The target counts only when the token is new; `emplace` leaves an existing milestone alone.
    // A token first tracked with a target of 5 still completes at 5 if a later call passes 10.
    AttributionMilestones.emplace(token, {.Target = target}).first->second.AddProgress(token, delta);
}

void Player::SendD0BundleBattlesEvent() {
    if (TotalPVEGamesPlayed() >= GameSettings().D0BattlesThreshold)
        SendD0BundleEvent(D0BundleEvents::D0Bundle1_battles);
}

void Player::SendD0BundleEvent(D0BundleEvents event) {
    using enum D0BundleEvents;
    // Once the time since install exceeds the threshold nothing more is sent, so the record of
    // sent events can go as well.
    if (TimeSinceInstall() > std::chrono::hours(GameSettings().D0TimeThreshold)) return ClearUserFlag(D0EventsFlag);
    const bool followsBattles = event == D0Bundle2_battles_research || event == D0Bundle3_battles_upgrade;
    // The research and upgrade events are dropped, not queued, when they come before the battles
    // event. They have to be triggered again after it.
    if (followsBattles && !WasSent(*this, D0Bundle1_battles)) return;
    SendOnce(*this, event);
    CheckAllD0BundledEvents();
}

void Player::CheckAllD0BundledEvents() {
    using enum D0BundleEvents;
    if (WasSent(*this, D0Bundle1_battles) && WasSent(*this, D0Bundle2_battles_research) &&
        WasSent(*this, D0Bundle3_battles_upgrade)) {
        // Calls `SendOnce` directly, since `SendD0BundleEvent` would come back to this check.
        SendOnce(*this, D0Bundle4_all);
    }
}

void Player::OnPostBattleUpgradeIgnored(std::string_view key) {
    const auto& rules = GameSettings().PostBattleSettings;
    // The index operator creates a missing entry at 0, so the first ignored suggestion makes it
    // -1.
    OnPostBattleSuggestionIgnored(PostBattleUpgradeCardsIgnoredOrCooldown()[key], rules.UpgradeFusionMaxIgnoredAmount,
                                  rules.UpgradeFusionCooldownDuration);
}

void Player::OnPostBattleResearchIgnored(std::string_view comboId) {
    const auto& rules = GameSettings().PostBattleSettings;
    OnPostBattleSuggestionIgnored(PostBattleCombosIgnoredOrCooldown()[comboId], rules.ResearchMaxIgnoredAmount,
                                  rules.ResearchCooldownDuration);
}

void Player::OnPostBattleOptimizeIgnored(std::string_view key) {
    const auto& rules = GameSettings().PostBattleSettings;
    OnPostBattleSuggestionIgnored(PostBattleOptimizeIgnoredOrCooldown()[key], rules.OptimizeMaxIgnoredAmount,
                                  rules.OptimizeCooldownDuration);
}

// Erasing the entry drops its ignore count as well as any cooldown, so counting starts again from
// 0.
void Player::OnPostBattleUpgradeTaken(std::string_view key) {
    PostBattleUpgradeCardsIgnoredOrCooldown().erase(key);
}
void Player::OnPostBattleResearchTaken(std::string_view comboId) {
    PostBattleCombosIgnoredOrCooldown().erase(comboId);
}
void Player::OnPostBattleOptimizeTaken(std::string_view key) {
    PostBattleOptimizeIgnoredOrCooldown().erase(key);
}
bool Player::IsCardOnPostBattleUpgradeCooldown(std::string_view key) const {
    // A negative entry is only an ignore count and does not block the suggestion.
    return PostBattleUpgradeCardsIgnoredOrCooldown().ValueOr(key) > 0;
}
bool Player::IsComboOnPostBattleCooldown(std::string_view comboId) const {
    return PostBattleCombosIgnoredOrCooldown().ValueOr(comboId) > 0;
}
bool Player::IsCardOnPostBattleOptimizeCooldown(std::string_view key) const {
    return PostBattleOptimizeIgnoredOrCooldown().ValueOr(key) > 0;
}

void Player::RefreshPostBattleCooldowns() {
    for (const char* preferenceKey : {PostBattleUpgradeDictKey, PostBattleResearchDictKey, PostBattleOptimizeDictKey}) {
        SuggestionCooldowns& cooldowns = GetPostBattleDictData(preferenceKey);
        // Entries at 1 must go before the others are lowered; afterwards, those that had just
        // dropped from 2 to 1 would be erased a battle early. A cooldown of 5 thus ends on the
        // fifth call, and negative ignore counts stay as they are.
        cooldowns.EraseIf([](const auto& entry) { return entry.second == 1; });
        for (auto& [key, battlesLeft] : cooldowns) {
            if (battlesLeft > 0) --battlesLeft;
        }
    }
}

void Player::SavePostBattleDictionaries() const {
    // Covers only the maps loaded in this run. One that was never loaded cannot have changed, and
    // its preference stays as it is.
    for (const auto& [preferenceKey, cooldowns] : suggestionCooldowns)
        Prefs().SetString(preferenceKey, WriteJson(ToJson(cooldowns)));
    Prefs().Save();
}

void Player::SavePostBattleCounters() const {
    Prefs().SetInt(PostBattleGoToUpgradeKey, PostBattleGoToUpgradeCounter);
    Prefs().SetInt(PostBattleGoToResearchKey, PostBattleGoToResearchCounter);
    Prefs().Save();
}

// Overwrites both counters, so counts not yet saved are lost.
void Player::LoadPostBattleCounters() {
    PostBattleGoToUpgradeCounter = Prefs().GetInt(PostBattleGoToUpgradeKey);
    PostBattleGoToResearchCounter = Prefs().GetInt(PostBattleGoToResearchKey);
}

Player::SuggestionCooldowns& Player::PostBattleUpgradeCardsIgnoredOrCooldown() const {
    return GetPostBattleDictData(PostBattleUpgradeDictKey);
}
Player::SuggestionCooldowns& Player::PostBattleCombosIgnoredOrCooldown() const {
    return GetPostBattleDictData(PostBattleResearchDictKey);
}
Player::SuggestionCooldowns& Player::PostBattleOptimizeIgnoredOrCooldown() const {
    return GetPostBattleDictData(PostBattleOptimizeDictKey);
}

Player::SuggestionCooldowns& Player::GetPostBattleDictData(const char* preferenceKey) const {
    if (SuggestionCooldowns* loaded = suggestionCooldowns.Find(preferenceKey)) return *loaded;
    // The cache entry is made before the text is read, so a preference that is not JSON is logged
    // once and then works as an empty map. The next save replaces its text.
    SuggestionCooldowns& cooldowns = suggestionCooldowns[preferenceKey];
    const std::string text = Prefs().GetString(preferenceKey);
    if (const auto json = ParseJson(text)) {
        ReadInto(*json, cooldowns);
    } else if (!text.empty()) {
        Log::Error("[Player] The preference {} is not JSON", preferenceKey);
    }
    return cooldowns;
}

}  // namespace Halvery::Vantrel::Models
