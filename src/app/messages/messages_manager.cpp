/*
 * Fetches the broadcast message and the player's credits, applies them and shows their popups one
 * after another. Credits go through a grant, a save and a claim, and a user flag stored with the
 * player marks them as owed until the server confirms the claim. Requests that concern credits
 * carry the value of creditChanges from when they were built, so a reply that a later grant or
 * claim has overtaken is ignored.
 */
#include "app/messages/messages_manager.hpp"

#include "engine/platform/device.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "framework/utility/utility.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr const char* PopupName = "ServerMessagePopup";

// A message needs a numeric priority and exactly this app version, and an empty device list admits
// every device. Priority 0 waits for the end of the main tutorial, while any other value, such as
// 1 or -1, is shown even during it.
bool IsForThisClient(const Json& message) {
    const auto priority = TryInt64(Member(message, "priority"));
    const JsonArray& devices = AsArray(Member(message, "devices"));
    const auto isThisDevice = [](const Json& device) { return AsText(device) == Utility::GetDeviceFamily(); };
    return priority && AsText(Member(message, "version")) == Device().AppVersion &&
           (*priority != 0 || TutorialManager::Instance().MainTutorialCompleted()) &&
           (devices.empty() || std::ranges::any_of(devices, isThisDevice));
}

bool IsClaimOwed() {
    return CurrentPlayer().GetUserFlag<bool>(MessagesManager::PlayerCreditsClaimOwed);
}

}  // namespace

void MessagesManager::CheckServerMessages() {
    ServiceRequest message("serverMessage");
    message.OnCompleted(this, [this](const ServiceReply& reply) { OnServerMessage(reply.Data()); });
    std::vector<std::optional<ServiceRequest>> requests{std::move(message)};

    // While a claim is owed, the server may still list credits that were already granted, so they
    // are not asked for again. The claim is repeated instead, unless the save is still pending, in
    // which case the callback in OnCredits will send it.
    if (IsClaimOwed()) {
        if (!isClaimWaitingForSave) requests.emplace_back(ClaimRequest());
    } else if (CurrentPlayer().PlayerId != 0) {
        ServiceRequest credits("getPlayerCredits");
        credits.Parameters["playerId"] = CurrentPlayer().PlayerId;
        // The count is captured when the request is built: if it is 2 now and 3 when the reply
        // comes, the reply is dropped.
        credits.OnCompleted(
            this, [this, asked = creditChanges](const ServiceReply& reply) { OnCredits(reply.Data(), asked); });
        requests.emplace_back(std::move(credits));
    }
    ServiceRequest::RunBatch(std::move(requests), true, true);
}

void MessagesManager::OnServerMessage(const Json& message) {
    const auto key = TryText(Member(message, "messageKey"));
    const bool forThisClient = IsForThisClient(message);
    Player& player = CurrentPlayer();
    auto seen = player.GetUserFlag<OrderedMap<std::string, bool>>(PlayerSeenServerNotifs);
    if (!player.HasUserFlag(PlayerSeenServerNotifs)) player.SetUserFlag(PlayerSeenServerNotifs, seen);
    // std::exchange marks the key in the local copy and yields its old value, so a repeat returns
    // here. A message that does not fit this client is never stored as seen and can still appear
    // later, say after the tutorial.
    if (!key || !forThisClient || std::exchange(seen[*key], true)) return;
    player.SetUserFlag(PlayerSeenServerNotifs, seen);

    ServerMessagePopupParameters parameters;
    parameters.Title = AsText(Member(message, "title"));
    parameters.Message = AsText(Member(message, "message"));
    parameters.Image = AsText(Member(message, "image"));
    if (const Json* credit = FindMember(message, "credit")) {
        CreditResult granted = ProcessPlayerCredit(AsArray(*credit));
        parameters.AnalyticsMessage = std::move(granted.Tracking);
        parameters.ModifiedCurrencies = std::move(granted.ModifiedCurrencies);
    }
    // One save covers the seen key and the credit. This credit has no claim, so the key alone
    // keeps it from being granted again.
    PlayerDataManager::Instance().SaveGame();
    lastPopup = ShowAfter(lastPopup, std::move(parameters));
}

void MessagesManager::OnCredits(const Json& data, int asked) {
    const Json* creditData = FindMember(data, "creditData");
    // When two checks overlapped, the other may have granted these already, and even had them claimed since. Those
    // that no claim took are listed again by the next check.
    if (!creditData || IsClaimOwed() || asked != creditChanges) return;
    CreditResult granted = ProcessPlayerCredit(AsArray(*creditData));
    ++creditChanges;
    // Set before the save, so the credits and the debt are stored together and a check after a
    // restart sends the claim.
    CurrentPlayer().SetUserFlag(PlayerCreditsClaimOwed, true);
    PlayerDataManager::Instance().SaveGame(true);

    ServerMessagePopupParameters parameters;
    parameters.Title = Localized("PlayerCredit_Title");
    parameters.Message = std::move(granted.Summary);
    parameters.AnalyticsMessage = std::move(granted.Tracking);
    parameters.ModifiedCurrencies = std::move(granted.ModifiedCurrencies);
    lastPopup = ShowAfter(lastPopup, std::move(parameters));
    // The claim lets the server forget the credits, so they must be on the device first.
    isClaimWaitingForSave = true;
    // If the manager is gone by then, this claim is not sent and the stored flag leaves it to a
    // later check.
    PlayerDataManager::Instance().WhenSaved(WhileAlive([this] {
        isClaimWaitingForSave = false;
        ClaimRequest().Run(true, false);
    }));
}

ServiceRequest MessagesManager::ClaimRequest() {
    ServiceRequest claim("claimPlayerCredits");
    claim.Parameters["playerId"] = CurrentPlayer().PlayerId;
    claim.OnCompleted(this, [this, asked = creditChanges](const ServiceReply& reply) {
        // A claim sent before the latest grant does not confirm it: that grant's own claim may not have arrived yet.
        if (!reply.Succeeded() || !PlayerDataManager::Instance().Player() || asked != creditChanges) return;
        // Say two checks both ask at count 0. The first reply grants and makes it 1, its confirmed
        // claim makes it 2, and the second reply, still carrying 0, is dropped although the owed
        // flag is clear again.
        ++creditChanges;
        CurrentPlayer().ClearUserFlag(PlayerCreditsClaimOwed);
        PlayerDataManager::Instance().SaveGame();
    });
    return claim;
}

// Takes its arguments by value because the coroutine goes on after the caller has returned. Each
// popup awaits the task of the one before, which forms the queue.
Task<> MessagesManager::ShowAfter(Task<> earlier, ServerMessagePopupParameters parameters) {
    co_await earlier;
    // The screen manager drops an opening while it is changing screens.
    co_await WaitUntil([&] {
        if (!UIManager::IsReady()) return false;
        // The parameters are not moved, since this call is repeated until the popup is active.
        UI().ActivateGUI(PopupName, parameters);
        return UI().IsActive(PopupName);
    });
    const Ref<UIRoot> popup = UI().GetActiveGUI(PopupName);
    // The Ref turns empty once the popup is destroyed, which ends this task and lets the next
    // popup open.
    co_await WaitUntil([popup] { return !popup; });
}

}  // namespace Halvery::Vantrel
