/*
 * Keeps the player's inbox in step with the service. A background loop and on-demand calls both go
 * through one fetch, whose reply is merged into the cached models and then used to settle claims
 * left over from earlier runs. Flags and claims live in the player's save, so they outlast the
 * models. A deletion with rewards uses the claim functions in order: RecordClaim before the
 * request, then TakeClaim, DropClaim or ForgetClaimAnswer, depending on the answer.
 */
#include "home/inbox/inbox_message_manager.hpp"

#include <algorithm>
#include <optional>

#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "engine/core/codecs.hpp"
#include "engine/platform/preferences.hpp"
#include "home/inbox/player_service_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Zelvora {
namespace {

const InboxSettings& InboxConfig() {
    return GameSettings().InboxSettings;
}

// Reports a setting that is too low and changes nothing; GetRemainingCooldownTime does the
// raising.
void CheckCooldown(std::string_view name, int seconds) {
    if (seconds >= InboxMessageManager::MIN_REQUEST_COOLDOWN_SECONDS) return;
    Log::Error("{} {} is too low! It should be at least {}.", InboxMessageManager::LogTag(), name,
               InboxMessageManager::MIN_REQUEST_COOLDOWN_SECONDS);
}

int BitsOf(InboxMessageFlags flags) {
    return static_cast<int>(flags);
}

using Claims = OrderedMap<std::string, InboxClaimInFlight>;

/// Tells this run of the game from earlier ones, whose deletions can no longer be answered. Not a time: two runs, of
/// two processes or of one, may start at the same moment of a device clock.
struct RunOfTheGame {
    std::string Id = NewGuid();
};

const std::string& ThisRun() {
    return Global<RunOfTheGame>().Id;
}

/// The claims that this run granted when it found them settled, though their answers may still come.
struct SettledClaims {
    std::set<int> Ids;
};

// Hands out a copy, so a change counts once StoreClaims puts it back.
Claims ClaimsInFlight() {
    return CurrentPlayer().GetUserFlag<Claims>(InboxMessageManager::InboxClaimsInFlightFlag);
}

// Updates the player in memory; the caller decides when SaveGame writes it. An empty map removes
// the flag altogether.
void StoreClaims(const Claims& claims) {
    if (claims.empty()) {
        CurrentPlayer().ClearUserFlag(InboxMessageManager::InboxClaimsInFlightFlag);
    } else {
        CurrentPlayer().SetUserFlag(InboxMessageManager::InboxClaimsInFlightFlag, claims);
    }
}

}  // namespace

void InboxMessageManager::Initialize(LoadingTextFn) {
    const ManagerStates serviceState = PlayerServiceManager::Instance().CurrentState();
    state = ManagerStates::Initialized;
    if (serviceState != ManagerStates::Initialized) {
        Log::Error("{} - Manager dependencies not fully initialized. {}: {}.", LogTag(), PlayerServiceManager::LogTag(),
                   ToString(serviceState));
        state = ManagerStates::InitializedWithErrors;
    }
    CheckCooldown("PlayerServiceMessageBackgroundRequestCooldown",
                  InboxConfig().PlayerServiceMessageBackgroundRequestCooldown);
    CheckCooldown("PlayerServiceMessageDirectRequestCooldown", InboxConfig().PlayerServiceMessageDirectRequestCooldown);
    ToggleBackgroundChecks(IsEnabled());
}

bool InboxMessageManager::IsEnabled() const {
    return InboxConfig().Enabled || Prefs().GetInt("ForceEnableInbox") == 1;
}

int InboxMessageManager::UnreadMessagesCount() const {
    return static_cast<int>(std::ranges::count(messages, false, &InboxMessageModel::IsRead));
}

// The interval is negative for a time in the past: with a cooldown of 30 and a fetch 12 seconds
// ago, 30 - 12 leaves 18. A setting of 5 counts as 10 unless the preference allows short
// cooldowns. Before the first fetch there is nothing to wait for.
int InboxMessageManager::GetRemainingCooldownTime(int totalCooldownTime) const {
    if (!lastFetchTime) return 0;
    if (Prefs().GetInt("AllowShortInboxCooldowns") == 0) {
        totalCooldownTime = std::max(totalCooldownTime, MIN_REQUEST_COOLDOWN_SECONDS);
    }
    return totalCooldownTime + TimeManager::Instance().GetTimeIntervalSinceNow(*lastFetchTime);
}

void InboxMessageManager::ToggleBackgroundChecks(bool enable) {
    // The optional doubles as the running mark, so asking twice for the same state neither starts
    // a second loop nor cancels a missing one.
    if (enable == backgroundChecks.has_value()) return;
    if (enable) {
        RunBackgroundChecks(backgroundChecks.emplace().Token());
    } else {
        backgroundChecks->Cancel();
        backgroundChecks.reset();
    }
}

Task<> InboxMessageManager::RunBackgroundChecks(CancellationToken cancellation) {
    while (!cancellation.IsCancelled()) {
        co_await Fetch(cancellation);
        const int cooldown = GetRemainingCooldownTime(InboxConfig().PlayerServiceMessageBackgroundRequestCooldown);
        // Gives up a frame even when the cooldown is 0 or less, so the loop cannot fetch again
        // within the same frame.
        co_await NextFrame(cancellation);
        co_await Delay(Seconds(cooldown), cancellation);
    }
}

Task<> InboxMessageManager::RetrieveAndUpdateMessages() {
    if (state == ManagerStates::Uninitialized) co_return;
    if (GetRemainingCooldownTime(InboxConfig().PlayerServiceMessageDirectRequestCooldown) <= 0) co_await Fetch({});
}

Task<> InboxMessageManager::Fetch(CancellationToken cancellation) {
    const auto reply = co_await PlayerServiceManager::Instance().RetrieveMessages();
    // Set for a failed fetch as well, so that failures wait out the cooldown too instead of being
    // repeated at once.
    lastFetchTime = TimeManager::Instance().GetCurrentTime();
    if (reply && !cancellation.IsCancelled()) ProcessMessages(*reply);
}

void InboxMessageManager::ProcessMessages(const std::vector<PlayerServiceMessage>& reply) {
    std::set<int> received;
    for (const PlayerServiceMessage& message : reply) {
        const int id = message.MessageID;
        // Ids of deleted messages count as received too: otherwise their Deleted flag would be
        // erased below, and the next run would list them again.
        received.insert(id);
        const bool isDeleted = deletedIds.contains(id) || PlayerServiceMessageHasFlag(id, InboxMessageFlags::Deleted);
        if (isDeleted || std::ranges::count(messages, id, &InboxMessageModel::MessageId) > 0) continue;
        const InboxMessagePtr& model = messages.emplace_back(std::make_shared<InboxMessageModel>(message));
        model->OnMessageSelected.Subscribe(this, &InboxMessageManager::OnMessageSelected);
        model->OnMessageDeleteSucceeded.Subscribe(this, &InboxMessageManager::OnMessageDeleted);
    }
    auto& flags = CurrentPlayer().PlayerServiceMessagesFlags;
    // Has to come before the flags are trimmed, since it looks for models whose flags are still
    // saved though the reply no longer lists them.
    std::erase_if(messages, [&](const InboxMessagePtr& model) {
        return flags.contains(model->MessageId()) && !received.contains(model->MessageId());
    });
    flags.EraseIf([&](const auto& entry) { return !received.contains(entry.first); });
    SettleEarlierClaims(received);
    OnMessagesUpdated.Raise();
}

// Claims of this run are left to the Delete that awaits them. Any other leaves the list: if the
// reply lacks its message, the service let it go and the rewards are due; if it is still listed,
// the player can claim it again. With claims 7 and 8 from an earlier run and a reply that lists 8,
// 7 is granted and 8 just dropped.
void InboxMessageManager::SettleEarlierClaims(const std::set<int>& received) {
    Claims claims = ClaimsInFlight();
    std::vector<std::pair<int, std::string>> letGo;
    const std::size_t before = claims.size();
    claims.EraseIf([&](const auto& entry) {
        const auto& [key, claim] = entry;
        if (claim.Run == ThisRun()) return false;
        const std::optional<int> id = ParseInt(key);
        if (id && !received.contains(*id)) {
            letGo.emplace_back(*id, claim.Payload);
            // Lets TakeClaim turn down an answer that arrives after this, which would grant the
            // same rewards twice.
            Global<SettledClaims>().Ids.insert(*id);
        }
        return true;
    });
    if (claims.size() == before) return;
    // The claims leave the save together with the rewards that they grant.
    StoreClaims(claims);
    for (const auto& [id, payload] : letGo) {
        Log::Info("{} The service let message {} go, but its answer never arrived: its rewards are granted now",
                  LogTag(), id);
        // A model cached from before settles with it, so that it cannot be claimed again.
        const auto cached = std::ranges::find(messages, id, &InboxMessageModel::MessageId);
        // A shared copy, because OnMessageDeleted erases the cached entry while the grant is still
        // running.
        const InboxMessagePtr model =
            cached != messages.end()
                ? *cached
                : std::make_shared<InboxMessageModel>(PlayerServiceMessage{.MessageID = id, .Payload = payload});
        model->GrantClaimedRewards();
    }
    SaveMessagesFlags();
}

bool InboxMessageManager::RecordClaim(int messageId, const std::string& payload) {
    Claims claims = ClaimsInFlight();
    const std::string key = std::to_string(messageId);
    const InboxClaimInFlight* found = claims.Find(key);
    // Copied before the entry is overwritten, as found points into the map.
    const std::optional<InboxClaimInFlight> earlier = found ? std::optional(*found) : std::nullopt;
    claims[key] = {.Payload = payload, .Run = ThisRun()};
    StoreClaims(claims);
    if (PlayerDataManager::Instance().SaveGame()) return true;
    // An earlier claim whose answer was lost still waits for the next fetch to settle it.
    if (earlier) {
        claims[key] = *earlier;
        StoreClaims(claims);
    } else {
        DropClaim(messageId);
    }
    return false;
}

// True also for a claim whose run was cleared, since no run has an empty id. RecordClaim stamps
// the current run, so this has to be asked before it.
bool InboxMessageManager::IsClaimAnswerLost(int messageId) {
    const Claims claims = ClaimsInFlight();
    const InboxClaimInFlight* claim = claims.Find(std::to_string(messageId));
    return claim && claim->Run != ThisRun();
}

void InboxMessageManager::ForgetClaimAnswer(int messageId) {
    Claims claims = ClaimsInFlight();
    if (InboxClaimInFlight* claim = claims.Find(std::to_string(messageId))) {
        // Needs no save of its own: after a restart the stored run differs from the new one
        // anyway.
        claim->Run.clear();
        StoreClaims(claims);
    }
}

void InboxMessageManager::DropClaim(int messageId) {
    Claims claims = ClaimsInFlight();
    if (claims.erase(std::to_string(messageId)) > 0) StoreClaims(claims);
}

bool InboxMessageManager::TakeClaim(int messageId) {
    Claims claims = ClaimsInFlight();
    // A save loaded in the meantime may not hold the claim: only one settled here has been granted.
    if (claims.erase(std::to_string(messageId)) == 0) return !Global<SettledClaims>().Ids.contains(messageId);
    StoreClaims(claims);
    return true;
}

void InboxMessageManager::OnMessageSelected(const InboxMessagePtr& message) {
    PlayerServiceMessageSetFlag(message->MessageId(), InboxMessageFlags::Read);
    OnMessagesUpdated.Raise();
}

void InboxMessageManager::OnMessageDeleted(const InboxMessagePtr& message) {
    std::erase(messages, message);
    deletedIds.insert(message->MessageId());
    // deletedIds lives in memory, so a system message also needs its flag in the save to stay
    // hidden in later runs.
    if (message->IsSystemMessage()) {
        PlayerServiceMessageSetFlag(message->MessageId(), InboxMessageFlags::Deleted);
    } else {
        CurrentPlayer().PlayerServiceMessagesFlags.erase(message->MessageId());
    }
    // The service has let the message go, so only the save holds its rewards now.
    if (message->HasRewards()) SaveMessagesFlags();
    OnMessagesUpdated.Raise();
}

bool InboxMessageManager::PlayerServiceMessageHasFlag(int messageId, InboxMessageFlags flag) const {
    const InboxMessageFlags* saved = CurrentPlayer().PlayerServiceMessagesFlags.Find(messageId);
    // The bits asked for must all be set: with 3 saved, asking for 2 gives 3 & 2 = 2, which is a
    // match. A message without an entry has no flags.
    return saved && (BitsOf(*saved) & BitsOf(flag)) == BitsOf(flag);
}

void InboxMessageManager::PlayerServiceMessageSetFlag(int messageId, InboxMessageFlags newFlag) {
    InboxMessageFlags& saved = CurrentPlayer().PlayerServiceMessagesFlags[messageId];
    saved = static_cast<InboxMessageFlags>(BitsOf(saved) | BitsOf(newFlag));
}

void InboxMessageManager::SaveMessagesFlags() const {
    PlayerDataManager::Instance().SaveGame();
}

}  // namespace Halvery::Zelvora
