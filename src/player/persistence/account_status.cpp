/*
 * Checks with the server whether the account may play, keeps the answer in `accountStatus` and
 * stops a player whose account is not active with a popup. Replies pass through
 * UpdateLocalAccountStatus, which stores the status and applies its side effects, and then
 * CheckLocalAccountStatusAndPromptUser turns the stored status into a yes or no. Validation and
 * account deletion share that path. The same part of the manager also prepares mails to customer
 * support and sends the player's PVP profile to the server.
 */
#include "accounts/account_manager.hpp"
#include "accounts/legacy_login_manager.hpp"
#include "accounts/screens/invalid_account_popup_parameters.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/config/build_spec.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

const SupportData& Support() {
    return GameSettings().SupportData;
}

// Empty text counts as missing. The result refers to one of the two arguments, so both must
// outlive its use; the callers here use it up within the same statement.
const std::string& OrDefault(const std::optional<std::string>& text, const std::string& fallback) {
    return text && !text->empty() ? *text : fallback;
}

}  // namespace

// A failed request, an empty reply or one without a status is only logged, and the status known so
// far decides. A player whose stored status is active can therefore go on while the server cannot
// be reached.
Task<bool> PlayerDataManager::ValidatePlayerAccount() {
    ServiceRequest request("validatePlayerAccount");
    request.Parameters["playerId"] = CurrentPlayer().PlayerId;
    const ServiceReply reply = co_await request.Run(true, true);

    if (!reply.Succeeded()) {
        Log::Warning("{} Account validation - request failed: {}", LogTag(), reply.Error);
    } else if (reply.Data().is_null()) {
        Log::Warning("{} Account validation - empty data response!", LogTag());
    } else if (const Json* status = FindMember(reply.Data(), "accountStatus")) {
        UpdateLocalAccountStatus(Vantrel::AccountStatus{AsInt(*status)}, true);
    } else {
        Log::Warning("{} Account validation - invalid data response: {}", LogTag(), WriteJson(reply.Data()));
    }
    const bool mayPlay = co_await CheckLocalAccountStatusAndPromptUser();
    // Comes after the prompt, so with an inactive account it is not reached until the popup has
    // been answered.
    ServiceRequest::SetValidateAccountOnResponses(true);
    co_return mayPlay;
}

// An active status is taken over only when the caller allows it: with Suspended stored, Active
// without `allowActivation` leaves Suspended in place. Both callers here allow it, since they hold
// a direct answer about the account.
void PlayerDataManager::UpdateLocalAccountStatus(Vantrel::AccountStatus status, bool allowActivation) {
    // The number comes straight from a server reply and was cast unchecked. The enum runs from -1
    // to 2, so a 3 is dropped here and the old status stays.
    if (status < AccountStatus::Invalid || status > AccountStatus::Deleted) {
        Log::Warning("{} Ignoring the unknown account status {}", LogTag(), static_cast<int>(status));
        return;
    }
    if (status == AccountStatus::Active && !allowActivation) return;
    Log::Info("{} Detected account status {}, updating locally", LogTag(), status);
    accountStatus = status;
    // What follows is for accounts that may not play: the legacy login is signed out and tracking
    // is stopped.
    if (status == AccountStatus::Active) return;

    LegacyLoginManager& legacyLogin = LegacyLoginManager::Instance();
    if (!IsBlank(legacyLogin.PlayerPlatformId)) legacyLogin.SignOut();
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    // Opting out needs a loaded player who has not already done so and a provider that has
    // finished initializing.
    if (player && !player->HasOptedOutTracking && analytics.CurrentState() == ManagerStates::Initialized) {
        analytics.CorvexAnalyticProvider().OptOut();
    }
}

// Without a player there is nobody to block, so the answer is an immediate true. Otherwise the
// task stays open until the user chooses a new game, which finishes it with false.
Task<bool> PlayerDataManager::CheckLocalAccountStatusAndPromptUser() {
    if (!player || accountStatus == AccountStatus::Active) return Finished(true);

    // Several replies may be waiting, but the popup keeps the parameters of its first opening.
    if (!newGameChosen || newGameChosen->IsDone()) newGameChosen.emplace();
    InvalidAccountPopupParameters parameters;
    // The popup holds its own copy of the task source, and this must complete the task the callers
    // wait on. A second call while the popup is open finds the source unfinished and returns that
    // same task; a fresh source is made only after an answer.
    parameters.OnNewGame = [chosen = *newGameChosen] {
        AccountManager::Instance().LogoutAccountAndRestartGame(false);
        UI().DeactivateGUI("InvalidAccountPopup");
        chosen.SetResult(false);
    };
    // Only a suspended account gets its own reason and the contact button's handler; other
    // statuses keep the popup's defaults.
    if (accountStatus == AccountStatus::Suspended) {
        parameters.InvalidReason = InvalidReason::Suspended;
        parameters.OnContactUs = WhileAlive([this] { ContactCustomerSupport(Support().SuspendedSubject); });
    }
    UI().ActivateGUI("InvalidAccountPopup", std::move(parameters));
    return newGameChosen->GetTask();
}

Task<> PlayerDataManager::DeleteAccountOnServer(JsonObject parameters) {
    ServiceRequest request("accountDeletion");
    request.Parameters["playerId"] = CurrentPlayer().PlayerId;
    request.Parameters["playerData"] = CurrentPlayer().GetSaveJSON();
    // Copied in last, so an entry called "playerId" or "playerData" replaces the value set above.
    for (const auto& [name, value] : parameters) request.Parameters[name] = value;
    const ServiceReply reply = co_await request.Run(true, true);

    if (!reply.Data().is_null()) {
        UpdateLocalAccountStatus(Vantrel::AccountStatus{AsInt(Member(reply.Data(), "accountStatus"))}, true);
    }
    co_await CheckLocalAccountStatusAndPromptUser();
}

// A missing or empty subject or message falls back to the general support text.
void PlayerDataManager::ContactCustomerSupport(const std::optional<std::string>& subject,
                                               const std::optional<std::string>& message) {
    // Without a loaded player the mail names the last id this device remembers, which is "-" when
    // there is none.
    const std::string playerId = player ? std::to_string(player->PlayerId) : GetLastLoadedPlayerID();
    const std::string body = fmt::format("Version: {} {}\nPlayerID: {}\n\n{}", Device().PlatformName(),
                                         BuildSpec::Version(), playerId, OrDefault(message, Support().GenericBody));
    // Escaping turns the "@" into "%40" as well; it is put back so that the address part of the
    // link stays readable to mail programs.
    const std::string address = ReplaceAll(UrlEscape(Support().Email), "%40", "@");
    OpenUrlOrTell(fmt::format("mailto:{}?subject={}&body={}", address,
                              UrlEscape(OrDefault(subject, Support().GenericSubject)), UrlEscape(body)),
                  Localized("UI_ContactUs_MailNotOpened", {{"address", Support().Email}}),
                  Localized("UI_OptionsPopup_ContactUs"));
}

// Answers none without a player or with an id of 0 or less, because the server could not assign
// the profile to anyone.
std::optional<ServiceRequest> PlayerDataManager::GetSavePVPStatsRequest() {
    if (!player || player->PlayerId <= 0) {
        Log::Error("GetSavePVPStatsRequest called with invalid PlayerId[{}].", player ? player->PlayerId : 0);
        return std::nullopt;
    }
    ServiceRequest request("savePlayerStats");
    JsonObject& profile = request.Parameters;
    profile["playerId"] = player->PlayerId;
    profile["playerGUID"] = ToJson(player->PlayerGUID);
    profile["playerLevel"] = player->Level;
    profile["thaumerType"] = static_cast<int>(player->ThaumerType);
    profile["playerName"] = player->PlayerName;
    profile["playerPortrait"] = Constants::Instance().PortraitNumberLookup.ValueOr(player->SelectedPortrait);
    profile["comboStr"] = ToJson(player->ConvertCombosToServerStr());
    profile["healthBonus"] = player->MaxHealthIncrease;
    // Has to run before the defense deck is converted below, so that the text sent reflects the
    // validated decks.
    player->ValidateSavedDecks();
    profile["deckStr"] = ToJson(player->ConvertDefenseDeckToServerStr());
    const int* powerLevel = player->AlchemyPowerLevels.Find(player->PVPPowerName);
    // No chosen power is sent as an empty string, a chosen one as a number. That number is 0 when
    // the player holds no level for the power.
    if (player->PVPPowerName.empty()) {
        profile["pvpPower"] = "";
    } else {
        profile["pvpPower"] = powerLevel ? Constants::ConvertPVPPowerNameToType(player->PVPPowerName, *powerLevel) : 0;
    }
    return request;
}

void PlayerDataManager::SavePVPStatsToServer() {
    if (const auto request = GetSavePVPStatsRequest()) request->Run(true, false);
}

}  // namespace Halvery::Vantrel
