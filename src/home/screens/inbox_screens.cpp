/*
 * Lists the inbox messages, shows the selected one and claims or deletes them one by one or
 * together. InboxPopup subscribes to the events of each listed message, so a click in a row or in
 * the reader goes to the message, and the popup reacts to what the message reports. Deletions are
 * counted while they run; when the count returns to 0, the list is rebuilt and the rewards
 * gathered on the way are shown in one popup. Reward items come from a pool and must be cleared
 * before their screen goes.
 */
#include <algorithm>

#include "cards/model/alchemy_card.hpp"
#include "cards/views/base_card_view.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_view.hpp"
#include "framework/lists/data_list.hpp"
#include "framework/pools/pool.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/popups/processing_popup.hpp"
#include "framework/screens/screen.hpp"
#include "home/inbox/inbox_message_manager.hpp"
#include "shop/views/carousel_item_views.hpp"

namespace Halvery::Zelvora {
namespace {

using RewardList = std::vector<InboxMessageRewardPayload>;

struct InboxClaimedRewardsPopupParameters : ScreenParameters {
    RewardList Rewards;
};

/// A copy, since deleting changes the manager's list.
std::vector<InboxMessagePtr> Messages() {
    return InboxMessageManager::Instance().Messages();
}

// A message with unclaimed rewards is kept even when read, so clearing cannot throw a gift away.
bool CanBeCleared(const InboxMessagePtr& message) {
    return message->IsRead() && !message->HasRewards();
}

}  // namespace

class InboxRewardItemView : public BaseComponent {
public:
    void Populate(const InboxMessageRewardPayload& entry) {
        const bool isCard = entry.Type == RewardTypes::Card;
        SetActive(cardView, isCard);
        SetActive(currencyView, !isCard);
        // A card's count stands in its corner, clear of its level disc and power.
        SetText(isCard ? cardAmountText : amountText, fmt::format("x{}", entry.Amount));
        // Items come from a pool, so the label not in use is emptied of the text it may hold from
        // an earlier reward.
        SetText(isCard ? amountText : cardAmountText, "");
        if (isCard) {
            const CardPtr card = MakeCard(entry.CardName);
            // MakeCard gets only a name, so the level has to be set before the view reads the
            // card.
            card->SetCardLevel(entry.CardLevel);
            cardView->Populate(card);
        } else {
            const std::string currency = entry.Type == RewardTypes::PortalKey ? "Keys" : fmt::format("{}", entry.Type);
            currencyView->Populate(currency, entry.Amount, CarouselDetailType::None);
        }
    }

private:
    void Bind(Binder& bind) override {
        bind("card", cardView);
        bind("currency", currencyView);
        bind("amount", amountText);
        bind("cardAmount", cardAmountText);
    }

    Ref<BaseCardView> cardView;
    Ref<CurrencyCardCarouselItemView> currencyView;
    Ref<Label> amountText, cardAmountText;
};

/// Lists only what a claim really gives. Its screen clears it before it goes.
class InboxMessageRewardsContainer : public BaseComponent {
public:
    void Populate(const RewardList& rewards) {
        Clear();
        for (const auto& entry : rewards) {
            // Skipped entries take no pooled item, so a list without a grantable entry leaves the
            // container empty.
            if (!entry.IsGrantable()) continue;
            items.push_back(TakeFromPool<InboxRewardItemView>(PoolType::InboxMessageRewardItemView, &GetNode()));
            items.back()->Populate(entry);
        }
    }

    void Clear() { ReturnToPool(items); }

private:
    std::vector<Ref<InboxRewardItemView>> items;
};

class InboxMessageView : public BaseComponent, public IDataUIElement<InboxMessagePtr> {
public:
    // Sets no colours and leaves the unread marker alone: UpdateSelected does both, so a selection
    // has to follow before the row looks right.
    void Populate(const InboxMessagePtr& data) override {
        model = data;
        GetNode().SetName("letter");
        titleText->SetPlainText(model->Title());
        descriptionText->SetPlainText(model->Sender());
        SetActive(giftMarker, model->HasRewards());
    }

    // Each row compares its own message with the selected one and takes one of three looks. The
    // selected row counts as read here even if its message is not marked yet, so it does not show
    // the unread marker.
    void UpdateSelected(const InboxMessagePtr& selected) {
        const bool isSelected = model == selected;
        const bool unread = !isSelected && !model->IsRead();
        const Look& look = isSelected ? selectedLook : unread ? unreadLook : readLook;
        SetColor(backgroundImage, look.Background);
        SetColor(iconBackgroundImage, look.IconBackground);
        SetColor(borderImage, look.Border);
        SetActive(unreadMarker, unread);
    }

private:
    struct Look {
        Color Background, IconBackground, Border;
    };

    // Builds the attribute names from the state: Unread gives backgroundUnreadColor,
    // iconBackgroundUnreadColor and borderUnreadColor.
    static void BindLook(Binder& bind, const std::string& state, Look& look) {
        bind.Attribute("background" + state + "Color", look.Background);
        bind.Attribute("iconBackground" + state + "Color", look.IconBackground);
        bind.Attribute("border" + state + "Color", look.Border);
    }

    void Bind(Binder& bind) override {
        bind("subject", titleText);
        bind("from", descriptionText);
        bind("plate", backgroundImage);
        bind("iconPlate", iconBackgroundImage);
        bind("border", borderImage);
        bind("unread", unreadMarker);
        bind("gift", giftMarker);
        BindLook(bind, "Selected", selectedLook);
        BindLook(bind, "Unread", unreadLook);
        BindLook(bind, "Read", readLook);
        bind.OnClick("open", [this] { model->Select(); });
    }

    Ref<Label> titleText, descriptionText;
    Ref<Image> backgroundImage, iconBackgroundImage, borderImage;
    Ref<Node> unreadMarker, giftMarker;
    Look selectedLook, unreadLook, readLook;
    InboxMessagePtr model;
};

// Gives the list a plain name to register: the comma between the template arguments would split
// them into two arguments of the REGISTER_COMPONENT macro.
class InboxMessageList : public DataList<InboxMessageView, InboxMessagePtr> {};

class InboxMessageContentView : public BaseComponent {
public:
    void Populate(InboxMessagePtr message) {
        model = std::move(message);
        SetActive(true);
        senderText->SetPlainText(Localized("UI_Inbox_Sender", {{"name", model->Sender()}}));
        SetText(dateText, model->TimeCreated());
        SetText(messageText, model->Message());
        SetActive(claimRewardsButton, model->HasRewards());
        SetActive(rewardsSection, model->HasRewards());
        // Claim and delete exclude each other, so a message with rewards cannot be deleted from
        // here before they are claimed.
        SetActive(deleteMessageButton, !model->HasRewards());
        SetActive(acceptRequestButton, false);
        SetActive(rejectRequestButton, false);
        rewardsContainer->Populate(model->Rewards());
        // The scroll position is relative to the page height, so the layout has to take in the new
        // text and rewards before it is set.
        Layout::Flush();
        contentScroll->SetVerticalNormalizedPosition(1);
    }

    // Also hides the view, because its delete and claim buttons use the message without a check
    // and must not be pressed after the reset.
    void Clear() {
        model.reset();
        rewardsContainer->Clear();
        SetActive(false);
    }

private:
    void Bind(Binder& bind) override {
        bind("sender", senderText);
        bind("date", dateText);
        bind("text", messageText);
        bind("page", contentScroll);
        bind("gifts", rewardsSection);
        bind("rewards", rewardsContainer);
        bind("delete", deleteMessageButton);
        bind("claim", claimRewardsButton);
        bind("accept", acceptRequestButton);
        bind("reject", rejectRequestButton);
        bind.OnClick("accept", [] { Log::Info("Accept Not Implemented"); });
        bind.OnClick("reject", [] { Log::Info("Reject Not Implemented"); });
        // Each may clear this view before it returns.
        bind.OnClick("delete", [this] { InboxMessagePtr(model)->Delete(); });
        bind.OnClick("claim", [this] { InboxMessagePtr(model)->ClaimRewards(); });
    }

    Ref<Label> senderText, dateText, messageText;
    Ref<ScrollView> contentScroll;
    Ref<Node> rewardsSection, deleteMessageButton, claimRewardsButton, acceptRequestButton, rejectRequestButton;
    Ref<InboxMessageRewardsContainer> rewardsContainer;
    InboxMessagePtr model;
};

class InboxClaimedRewardsPopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("rewards", rewardsContainer);
        bind.OnClick("ok", &InboxClaimedRewardsPopup::OnBackButtonPressed);
    }

    void OnTamberUIInit() override {
        if (const auto parameters = GetParameters<InboxClaimedRewardsPopupParameters>())
            rewardsContainer->Populate(parameters->Rewards);
    }

    void OnUIDestroy() override { rewardsContainer->Clear(); }

    Ref<InboxMessageRewardsContainer> rewardsContainer;
};

class InboxPopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("clearRead", clearReadButton);
        bind("claimAll", claimAllButton);
        bind("empty", emptyInboxMessage);
        bind("messages", messageList);
        bind("reader", messageContent);
        bind("refresh", refreshButton);
        bind.OnClick("refresh", &InboxPopup::RequestMessagesAndUpdateList);
        bind.OnClick("background", &InboxPopup::OnBackButtonPressed);
        bind.OnClick("close", &InboxPopup::OnBackButtonPressed);
        bind.OnClick("clearRead", &InboxPopup::AskToClearRead);
        bind.OnClick("claimAll", &InboxPopup::ClaimAll);
    }

    bool SendPopupEvents() const override { return true; }

    void OnTamberUIInit() override {
        RequestMessagesAndUpdateList();
        SetActive(refreshButton, false);
    }

    // A deletion still under way will not reach EndRequest once the events are dropped, so its
    // processing popup is hidden here. The messages can outlive this popup, which is why the
    // subscriptions must go.
    void OnAboutToBeClosed() override {
        if (pendingDeletions > 0) ProcessingPopup::Hide();
        StopListening();
        InboxMessageManager::Instance().SaveMessagesFlags();
    }

    void OnUIDestroy() override { messageContent->Clear(); }

    // The old list is cleared before the request, as its messages may be replaced by the answer.
    // After the wait the processing popup is hidden in any case, but the list is filled only if
    // this popup is not closing.
    Task<> RequestMessagesAndUpdateList() {
        ShowEmptyInbox(true);
        ProcessingPopup::Show("UI_Inbox_LoadingMessages");
        co_await InboxMessageManager::Instance().RetrieveAndUpdateMessages();
        ProcessingPopup::Hide();
        if (!Root().IsClosing()) UpdateMessageList();
    }

    void UpdateMessageList() {
        // Ends the old subscriptions before listed is replaced; otherwise messages no longer in
        // the list would keep theirs.
        ShowEmptyInbox(true);
        listed = Messages();
        if (listed.empty()) return;

        ShowEmptyInbox(false);
        messageList->Populate(listed);
        for (const auto& message : listed) {
            message->OnMessageSelected.Subscribe(this, &InboxPopup::OnMessageSelected);
            message->OnMessageDeleteRequested.Subscribe(this, &InboxPopup::OnMessageDeleteRequested);
            message->OnMessageDeleteSucceeded.Subscribe(this, &InboxPopup::OnMessageDeleteSucceeded);
            message->OnMessageDeleteFailed.Subscribe(this, &InboxPopup::OnMessageDeleteFailed);
            message->OnMessageRewardsClaimed.Subscribe(this, &InboxPopup::UpdateButtons);
        }
        // Comes after the subscriptions, because it is the selected event that fills the reader,
        // colours the rows and sets the buttons.
        listed.front()->Select();
    }

    // Empties listed first, so a second call finds nothing to do. An event subscribed to in
    // UpdateMessageList has to be named here as well.
    void StopListening() {
        for (const auto& message : std::exchange(listed, {})) {
            for (auto* event :
                 {&message->OnMessageSelected, &message->OnMessageDeleteRequested, &message->OnMessageDeleteSucceeded,
                  &message->OnMessageDeleteFailed, &message->OnMessageRewardsClaimed})
                event->Unsubscribe(this);
        }
    }

    void ShowEmptyInbox(bool empty) {
        if (empty) {
            StopListening();
            messageList->Clear();
            messageContent->Clear();
        }
        SetActive(emptyInboxMessage, empty);
        SetActive(clearReadButton, !empty);
        SetActive(claimAllButton, !empty);
    }

    void UpdateButtons() {
        clearReadButton->SetInteractable(std::ranges::any_of(Messages(), CanBeCleared));
        claimAllButton->SetInteractable(std::ranges::any_of(Messages(), &InboxMessageModel::HasRewards));
    }

    void OnMessageSelected(const InboxMessagePtr& message) {
        for (const auto& view : messageList->Elements()) view->UpdateSelected(message);
        messageContent->Populate(message);
        UpdateButtons();
    }

    void OnMessageDeleteRequested() {
        // Only the step from 0 to 1 shows the processing popup, and EndRequest hides it at 0, so
        // requests that overlap share one.
        if (pendingDeletions++ == 0) ProcessingPopup::Show();
    }

    void OnMessageDeleteSucceeded(const InboxMessagePtr& message) {
        // Rewards are added up once the message is deleted, not when the claim is pressed, so a
        // failed deletion adds nothing. Entries that CanAccumulate allows are merged, so matching
        // rewards from two messages become one item in the popup.
        for (const auto& entry : message->Rewards()) {
            if (!entry.IsGrantable()) continue;
            const auto sum =
                std::ranges::find_if(accumulatedRewards, [&](const auto& other) { return other.CanAccumulate(entry); });
            if (sum == accumulatedRewards.end()) {
                accumulatedRewards.push_back(entry);
            } else {
                sum->Accumulate(entry);
            }
        }
        EndRequest();
    }

    void OnMessageDeleteFailed() {
        ++deletionErrors;
        EndRequest();
    }

    // Ends one request and acts only on the last one. If one of three fails, the error popup comes
    // first and its closing shows the rewards of the other two. Both tallies are emptied as they
    // are read, so the next batch starts from zero.
    void EndRequest() {
        if (--pendingDeletions > 0) return;
        UpdateMessageList();
        ProcessingPopup::Hide();
        if (std::exchange(deletionErrors, 0) == 0) return ShowClaimedRewards();

        GenericSmallPopupParameters popup;
        popup.Title = Localized("UI_Inbox_DeletionError_Title");
        popup.Message = Localized("UI_Inbox_DeletionError_Message");
        popup.Completed = WhileAlive([this] { ShowClaimedRewards(); });
        UI().ActivateGUI("GenericSmallPopup", popup);
    }

    void ShowClaimedRewards() {
        if (accumulatedRewards.empty()) return;
        InboxClaimedRewardsPopupParameters parameters;
        parameters.Rewards = std::exchange(accumulatedRewards, {});
        UI().ActivateGUI("InboxClaimedRewardsPopup", parameters);
    }

    /// Counts as one more request, so that a deletion that ends at once does not end the batch.
    void DeleteTogether(const std::function<void(const InboxMessagePtr&)>& request) {
        // With two messages the count goes to 1 here, then up to 3, and reaches 0 only when both
        // have ended and EndRequest below has run. If nothing is requested, it falls from 1 to 0
        // and the list is simply rebuilt.
        OnMessageDeleteRequested();
        // The copy keeps the loop valid if a request leads to StopListening, which empties listed.
        std::ranges::for_each(std::vector(listed), request);
        EndRequest();
    }

    void ClaimAll() {
        DeleteTogether([](const InboxMessagePtr& message) {
            if (message->HasRewards()) message->ClaimRewards();
        });
    }

    void AskToClearRead() {
        ConfirmationPopupParameters question;
        question.Title = Localized("UI_Inbox_ClearRead_Title");
        question.Message = Localized("UI_Inbox_ClearRead_Message");
        question.ConfirmButtonText = Localized("UI_Inbox_ClearRead_Confirm");
        question.CancelButtonText = Localized("UI_Inbox_ClearRead_Cancel");
        // The messages are tested when the player confirms, not when the question opens.
        question.OnConfirm = WhileAlive([this] {
            DeleteTogether([](const InboxMessagePtr& message) {
                if (CanBeCleared(message)) message->Delete();
            });
        });
        UI().ActivateGUI("ConfirmationPopup", question);
    }

    Ref<Button> clearReadButton, claimAllButton;
    Ref<Node> emptyInboxMessage, refreshButton;
    Ref<InboxMessageList> messageList;
    Ref<InboxMessageContentView> messageContent;
    std::vector<InboxMessagePtr> listed;
    // Merged rewards of the running batch; ShowClaimedRewards hands them over and leaves the list
    // empty.
    RewardList accumulatedRewards;
    int pendingDeletions = 0;
    int deletionErrors = 0;
};

REGISTER_COMPONENT(InboxRewardItemView);
REGISTER_COMPONENT(InboxMessageRewardsContainer);
REGISTER_COMPONENT(InboxMessageView);
REGISTER_COMPONENT(InboxMessageList);
REGISTER_COMPONENT(InboxMessageContentView);
REGISTER_COMPONENT(InboxClaimedRewardsPopup);
REGISTER_COMPONENT(InboxPopup);

}  // namespace Halvery::Zelvora
