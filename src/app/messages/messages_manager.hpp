#pragma once

#include "app/messages/server_message_popup_parameters.hpp"
#include "app/net/service_request.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

/// Shows the server's broadcast message and grants what customer support has credited to the player.
class MessagesManager : public Singleton<MessagesManager>, public IManager {
public:
    /// User flags: the keys of the messages shown, and whether granted credits still await their confirmation.
    static constexpr const char* PlayerSeenServerNotifs = "SeenServerNotifs";
    static constexpr const char* PlayerCreditsClaimOwed = "PlayerCreditsClaimOwed";

    struct CreditResult {
        std::string Summary;
        /// For analytics.
        std::string Tracking;
        std::set<std::string> ModifiedCurrencies;
    };

    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn = {}) override { state = ManagerStates::Initialized; }

    /// Needs a loaded player.
    void CheckServerMessages();
    /// Grants the credits without saving. Those that cannot be granted are listed in the summary.
    static CreditResult ProcessPlayerCredit(const JsonArray& creditData);

private:
    void OnServerMessage(const Json& message);
    /// `asked` is the count of credit changes when the credits were asked for.
    void OnCredits(const Json& data, int asked);
    ServiceRequest ClaimRequest();
    Task<> ShowAfter(Task<> earlier, ServerMessagePopupParameters parameters);

    ManagerStates state = ManagerStates::Uninitialized;
    Task<> lastPopup;
    /// Grants and confirmed claims so far: a reply to a request sent before either may speak of credits that are
    /// already granted.
    int creditChanges = 0;
    /// Granted credits whose save has not been written yet: the server must keep them until it is.
    bool isClaimWaitingForSave = false;
};

}  // namespace Halvery::Vantrel
