#pragma once

#include <optional>
#include <set>
#include <vector>

#include "framework/singleton.hpp"
#include "home/inbox/inbox_message_model.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Zelvora {

/// A claim whose deletion the service was asked for, as the save keeps it until the answer is granted.
struct InboxClaimInFlight {
    std::string Payload;
    /// The run of the game that waits for the answer; empty once none does.
    std::string Run;

    void Fields(auto& field) {
        field("payload", Payload);
        field("run", Run);
    }
};

/// The inbox: fetches its messages in the background and on demand, and keeps their flags in the player's save.
class InboxMessageManager : public Singleton<InboxMessageManager>, public IManager {
public:
    static constexpr int MIN_REQUEST_COOLDOWN_SECONDS = 10;

    /// After a fetch, a reading or a deletion.
    Event<> OnMessagesUpdated;

    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;
    bool IsEnabled() const;

    /// In order of first appearance. Copy the list before deleting from it.
    const std::vector<InboxMessagePtr>& Messages() const { return messages; }
    int UnreadMessagesCount() const;
    /// Finishes at once while the direct cooldown runs.
    Task<> RetrieveAndUpdateMessages();
    void ToggleBackgroundChecks(bool enable);
    /// In seconds; 0 or less once it has passed.
    int GetRemainingCooldownTime(int totalCooldownTime) const;

    bool PlayerServiceMessageHasFlag(int messageId, InboxMessageFlags flag) const;
    void PlayerServiceMessageSetFlag(int messageId, InboxMessageFlags newFlag);
    void SaveMessagesFlags() const;

    /// The user flag of the claims sent and not yet granted, by message id. The service lets a message go before its
    /// answer arrives: a game that dies in between grants the rewards at its next start, if the message is gone.
    static constexpr const char* InboxClaimsInFlightFlag = "InboxClaimsInFlight";
    /// Saves the claim before its deletion is sent. False, and no claim, when the save could not be written: the
    /// deletion must not be sent then.
    static bool RecordClaim(int messageId, const std::string& payload);
    /// Once the answer is lost or a failure of the service: whether it let the message go is learnt at the next fetch.
    static void ForgetClaimAnswer(int messageId);
    /// Once the service refused: it kept the message, or it was no longer this player's to claim.
    static void DropClaim(int messageId);
    /// An earlier claim of the message was sent and its answer lost: a refusal now may only mean that the service
    /// let the message go then.
    static bool IsClaimAnswerLost(int messageId);
    /// Once the service let the message go: false when this run has granted its rewards already.
    static bool TakeClaim(int messageId);

private:
    void OnRelease() override { ToggleBackgroundChecks(false); }
    Task<> RunBackgroundChecks(CancellationToken cancellation);
    Task<> Fetch(CancellationToken cancellation);
    void ProcessMessages(const std::vector<PlayerServiceMessage>& reply);
    void OnMessageSelected(const InboxMessagePtr& message);
    void OnMessageDeleted(const InboxMessagePtr& message);
    /// Settles the claims whose answers no running deletion waits for.
    void SettleEarlierClaims(const std::set<int>& received);

    ManagerStates state = ManagerStates::Uninitialized;
    std::vector<InboxMessagePtr> messages;
    /// A reply that was already on its way may still list these.
    std::set<int> deletedIds;
    std::optional<DateTime> lastFetchTime;
    std::optional<CancellationSource> backgroundChecks;
};

}  // namespace Halvery::Zelvora
