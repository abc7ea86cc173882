#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "home/inbox/player_service.hpp"
#include "player/currencies/reward_types.hpp"

namespace Halvery::Zelvora {

struct InboxMessageRewardPayload {
    RewardTypes Type = RewardTypes::Gems;
    int Amount = 0;
    std::string CardName;
    int CardLevel = 0;

    /// Whether a claim gives it: a currency that the inbox knows, or a card of the game data.
    bool IsGrantable() const;
    bool CanAccumulate(const InboxMessageRewardPayload& other) const;
    void Accumulate(const InboxMessageRewardPayload& other);

    void Fields(auto& field) {
        field("type", Type);
        field("amount", Amount);
        field("cardName", CardName);
        field("cardLevel", CardLevel);
    }
};

class InboxMessageModel;
using InboxMessagePtr = std::shared_ptr<InboxMessageModel>;

/// One message as the screens see it. Claiming is deleting: rewards are granted once the service has let it go.
class InboxMessageModel : public Object {
public:
    static constexpr const char* SYSTEM_MESSAGE_ID = "System";
    /// A message with this addressee is deleted on the device alone.
    static constexpr const char* BAD_SYSTEM_MESSAGE_ID = "0";

    using InboxMessageCallback = Event<InboxMessagePtr>;

    InboxMessageCallback OnMessageSelected;
    InboxMessageCallback OnMessageDeleteRequested;
    InboxMessageCallback OnMessageDeleteSucceeded;
    InboxMessageCallback OnMessageDeleteFailed;
    /// Once for each reward entry.
    InboxMessageCallback OnMessageRewardsClaimed;

    explicit InboxMessageModel(PlayerServiceMessage serviceMessage);

    int MessageId() const { return message.MessageID; }
    const std::string& Title() const { return message.Title; }
    const std::string& Sender() const { return message.Sender; }
    const std::string& Message() const { return message.Message; }
    std::string TimeCreated() const;
    const std::vector<InboxMessageRewardPayload>& Rewards() const { return rewards; }
    bool HasRewards() const { return !rewards.empty(); }
    bool IsRead() const;
    bool IsSystemMessage() const;

    void Select();
    /// Does nothing while an earlier deletion runs, or after one has succeeded.
    Task<> Delete();
    void ClaimRewards();
    /// For a claim whose answer was lost, though the service let the message go: it ends as a deletion that
    /// succeeded.
    void GrantClaimedRewards();

private:
    void DeliverMessageRewardsIfPresent();
    /// The message stays, and can be deleted again.
    void FailDeletion();

    PlayerServiceMessage message;
    std::vector<InboxMessageRewardPayload> rewards;
    bool isBeingDeleted = false;
};

}  // namespace Halvery::Zelvora
