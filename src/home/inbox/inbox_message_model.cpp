/*
 * Turns a service message into rewards and carries out its deletion, which is also how rewards are
 * claimed. Delete records the claim, asks the service, and grants the rewards once the message is
 * gone; the manager listens to events raised here and updates its list, flags and save. After a
 * lost answer the manager may finish the claim itself through GrantClaimedRewards.
 */
#include "home/inbox/inbox_message_model.hpp"

#include <algorithm>
#include <array>

#include "cards/model/card_info.hpp"
#include "engine/core/text.hpp"
#include "home/inbox/inbox_message_manager.hpp"
#include "home/inbox/player_service_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Zelvora {
namespace {

constexpr const char* GameFeature = "inbox";
constexpr int LocalDeletionFrames = 15;

bool IsInboxCurrency(RewardTypes type) {
    constexpr std::array Currencies{RewardTypes::Gems,      RewardTypes::Dust, RewardTypes::Coins,
                                    RewardTypes::PortalKey, RewardTypes::Orbs, RewardTypes::Skulls};
    return std::ranges::count(Currencies, type) > 0;
}

void Grant(const InboxMessageRewardPayload& reward) {
    if (IsInboxCurrency(reward.Type)) {
        CurrenciesManager::Instance().EarnedCurrency(reward.Type, reward.Amount, GameFeature, "free");
    } else if (reward.Type != RewardTypes::Card) {
        Log::Error("Reward type '{}' not implemented for Inbox Messages", ToString(reward.Type));
    } else if (!reward.IsGrantable()) {
        Log::Error("Inbox Error. Unknown reward card '{}'", reward.CardName);
    } else {
        for (int copy = 0; copy < reward.Amount; ++copy) {
            const CardPtr card = MakeCard(reward.CardName);
            if (reward.CardLevel > 1) card->IncreaseCardToLevel(reward.CardLevel);
            CurrentPlayer().AddCardToLibrary(card, GameFeature);
        }
    }
}

// A blank payload or a JSON null means no rewards and is no error. Anything else that is not a
// readable list is logged and gives none, even if a part of it was read.
std::vector<InboxMessageRewardPayload> ReadRewards(const PlayerServiceMessage& message) {
    if (IsBlank(message.Payload)) return {};
    std::string error = "Not a list of rewards";
    const auto json = ParseJson(message.Payload, &error);
    if (std::vector<InboxMessageRewardPayload> rewards; json && (json->is_null() || ReadInto(*json, rewards))) {
        return rewards;
    }
    Log::Error("Inbox Error. Message ID {}, bad message payload. Error: {}", message.MessageID, error);
    return {};
}

}  // namespace

bool InboxMessageRewardPayload::IsGrantable() const {
    return Type == RewardTypes::Card ? FindCardInfo(CardName) != nullptr : IsInboxCurrency(Type);
}

// 50 and 20 coins can merge into 70, but a card of level 2 and the same card of level 3 stay
// apart.
bool InboxMessageRewardPayload::CanAccumulate(const InboxMessageRewardPayload& other) const {
    return Type == other.Type && CardName == other.CardName && CardLevel == other.CardLevel;
}

void InboxMessageRewardPayload::Accumulate(const InboxMessageRewardPayload& other) {
    if (CanAccumulate(other)) {
        Amount += other.Amount;
        return;
    }
    Log::Error("Can't accumulate rewards of different types or cards! {} - {}; {} - {}; {} - {}", ToString(Type),
               ToString(other.Type), CardName, other.CardName, CardLevel, other.CardLevel);
}

// The payload is read from the member, as the parameter has been moved from; message therefore has
// to be declared before rewards.
InboxMessageModel::InboxMessageModel(PlayerServiceMessage serviceMessage)
    : message(std::move(serviceMessage)), rewards(ReadRewards(message)) {}

std::string InboxMessageModel::TimeCreated() const {
    return message.TimeCreated.Format("d MMM yyyy, HH:mm");
}

bool InboxMessageModel::IsRead() const {
    return InboxMessageManager::Instance().PlayerServiceMessageHasFlag(MessageId(), InboxMessageFlags::Read);
}

bool InboxMessageModel::IsSystemMessage() const {
    return IsBlank(message.PlayerID) || message.PlayerID == SYSTEM_MESSAGE_ID ||
           message.PlayerID == BAD_SYSTEM_MESSAGE_ID;
}

void InboxMessageModel::Select() {
    OnMessageSelected.Raise(Shared(this));
}

Task<> InboxMessageModel::Delete() {
    // The mark stays set after a success; FailDeletion clears it, which allows another try.
    if (std::exchange(isBeingDeleted, true)) co_return;
    OnMessageDeleteRequested.Raise(Shared(this));
    bool wasGrantedEarlier = false;
    if (message.PlayerID == BAD_SYSTEM_MESSAGE_ID) {
        co_await DelayFrames(LocalDeletionFrames);
    } else {
        // Has to be read before RecordClaim, which replaces the earlier run with this one.
        const bool wasAnswerLost = HasRewards() && InboxMessageManager::IsClaimAnswerLost(MessageId());
        // Without the claim on the device, a game that died after the service let the message go would lose it.
        if (HasRewards() && !InboxMessageManager::RecordClaim(MessageId(), message.Payload)) co_return FailDeletion();
        const DeletionAnswer answer = co_await PlayerServiceManager::Instance().DeleteMessage(MessageId());
        // The player may be gone after the wait; a recorded claim is then left for a later run to
        // settle.
        if (!PlayerDataManager::Instance().Player()) co_return;
        if (answer != DeletionAnswer::Deleted) {
            // Suppose a first try went unanswered and a second is refused: the first may have
            // removed the message, so the claim is kept for the next fetch. A refusal without such
            // a past settles the matter, and the claim goes.
            const bool mayBeLetGo = answer == DeletionAnswer::Unanswered || wasAnswerLost;
            if (HasRewards() && mayBeLetGo) InboxMessageManager::ForgetClaimAnswer(MessageId());
            if (HasRewards() && !mayBeLetGo) {
                InboxMessageManager::DropClaim(MessageId());
                // A claim still in the save would be settled as let go at the next start, were the game killed now.
                PlayerDataManager::Instance().SaveGame();
            }
            co_return FailDeletion();
        }
        wasGrantedEarlier = HasRewards() && !InboxMessageManager::TakeClaim(MessageId());
    }
    // Rewards come before the event, because the manager's handler writes the save and that has to
    // contain them.
    if (!wasGrantedEarlier) DeliverMessageRewardsIfPresent();
    OnMessageDeleteSucceeded.Raise(Shared(this));
}

void InboxMessageModel::FailDeletion() {
    // Cleared first, so that a listener can start a new deletion from the event.
    isBeingDeleted = false;
    OnMessageDeleteFailed.Raise(Shared(this));
}

void InboxMessageModel::ClaimRewards() {
    if (HasRewards()) {
        // Not awaited: the outcome is told by the events.
        Delete();
    } else {
        Log::Error("Trying to claim message '{}' with no rewards!", MessageId());
    }
}

void InboxMessageModel::GrantClaimedRewards() {
    // Keeps a later Delete from asking the service for a message whose rewards are granted here.
    isBeingDeleted = true;
    DeliverMessageRewardsIfPresent();
    OnMessageDeleteSucceeded.Raise(Shared(this));
}

void InboxMessageModel::DeliverMessageRewardsIfPresent() {
    for (const InboxMessageRewardPayload& reward : rewards) {
        Grant(reward);
        OnMessageRewardsClaimed.Raise(Shared(this));
    }
}

}  // namespace Halvery::Zelvora
