/*
 * Lists what an event offers on two tabs: the rewards of the free track by tier, and the cards in
 * its chests with how many were won. PortalRewardListPopup takes the event from its parameters,
 * reads wins and card counts from PortalManager, and fills both lists before it selects the
 * requested tab. The rows come from pools and share a base that shows progress, a card and a
 * message on tap. Because a row can return with old content, Populate has to set or clear
 * everything it shows.
 */
#include "app/audio/sound_id.hpp"
#include "app/data/constants.hpp"
#include "cards/views/card_view.hpp"
#include "engine/core/text.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/portal_parameters.hpp"
#include "events/views/reward_items.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/widgets/tab.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

// The plural starts at two, so 0 and 1 keep the bare word: "1 Win", but "3 Wins".
std::string Counted(int count, std::string_view wordId) {
    return fmt::format("{} {}{}", count, Localized(wordId), count > 1 ? "s" : "");
}

// Says what still has to be done for a tier, or nothing once it is reached, and an empty message
// makes the tap do nothing. For a tier that needs 10 wins and follows one that needs 5, 3 wins ask
// for the previous tiers first, 7 wins give "3 more times" and 9 wins "1 more time".
std::string TierMessage(const PortalEvent& event, int tier, int wins) {
    const int missing = event.GetTier(tier).WinRequirement - wins;
    if (missing <= 0) return {};
    if (wins < event.WinsBeforeTier(tier)) return "Complete previous tiers to earn this reward!";
    return fmt::format("Beat the {} {} more time{} to win this reward!", event.BossAt(event.GetTier(tier)).Nickname,
                       missing, missing == 1 ? "" : "s");
}

// A lower rank comes earlier: diamond cards 0, other cards 1, then upgrades with rare 2, uncommon
// 3 and the rest 4.
int TreasureRank(const CardPtr& card) {
    if (card->IsUpgrade()) return card->IsRarityRare() ? 2 : card->IsRarityUncommon() ? 3 : 4;
    return card->IsRarityDiamond() ? 0 : 1;
}

/// The last named card of the prize pool is the featured one, and leads.
CardList TreasuresInOrder(const PortalEvent& event) {
    // The prize pool is expected to end with this many upgrades, which is how the last named card
    // is found. A pool of 8 puts the featured card at index 5; a pool of 2 or fewer gives a
    // negative index and no featured card.
    constexpr int UpgradeCards = 2;
    CardList cards = event.AllPrizes();
    const int featured = static_cast<int>(event.PrizePool.size()) - UpgradeCards - 1;
    const CardPtr first = featured >= 0 ? cards[featured] : nullptr;
    // The featured card gets -1 and so goes ahead of rank 0. It is compared by pointer, which
    // leaves another copy of the same card at its normal rank. The stable sort keeps cards of
    // equal rank in the order of the prizes.
    std::ranges::stable_sort(cards, {}, [&](const CardPtr& card) { return card == first ? -1 : TreasureRank(card); });
    return cards;
}

}  // namespace

/// A reward with the progress towards it, which explains itself when tapped.
class EventRewardElement : public BaseComponent {
protected:
    void Bind(Binder& bind) override {
        bind("progress/fill", progressBar);
        bind("progress/label", progressText);
        bind("card", cardView);
        bind("completed", completedMarker);
        bind.OnClick("tap", &EventRewardElement::ShowMessage);
    }

    // Takes progress within the reward's own span. 2 of 5 fills the bar to 0.4; a negative count
    // is clamped to an empty bar and a surplus to a full one. A span of 0 is divided as 1, and
    // counts as completed from the start.
    void ShowProgress(int done, int needed, std::string text) {
        progressBar->SetFillAmount(std::clamp(static_cast<float>(done) / std::max(needed, 1), 0.0f, 1.0f));
        SetText(progressText, std::move(text));
        completedMarker->SetActive(done >= needed);
    }

    // Null hides the card, which a reused row needs when its new reward is a currency.
    void ShowCard(const CardPtr& card) {
        SetActive(cardView, card != nullptr);
        if (card) cardView->Populate(card, CurrentPlayer(), BattlePlayType::None);
    }

    // Set by the derived classes in Populate. While it is empty, a tap shows nothing.
    std::string message;

private:
    void ShowMessage() const {
        if (!message.empty()) ShowSmallPopup(message);
    }

    Ref<Image> progressBar;
    Ref<Label> progressText;
    Ref<CardView> cardView;
    Ref<Node> completedMarker;
};

class EventTierRewardElement : public EventRewardElement {
public:
    void Populate(int tierNumber, int winsRequired, const PortalRewardData& prize, int currentWins, int lastWinsNeeded,
                  const CardPtr& comboCard, std::string clickMessage) {
        // The lower bound belongs to the tier and the upper one to the next, so exactly one of two
        // neighbouring tiers is framed. For a tier from 5 to 10 wins, 5 to 9 are in progress and
        // 10 is not.
        const bool isInProgress = lastWinsNeeded <= currentWins && currentWins < winsRequired;
        selectedFrame->SetActive(isInProgress);
        SetText(tierNumberText, tierNumber);
        SetColor(tierNumberText, isInProgress ? Color{1, 0.92156863f, 0.015686275f, 1} : Color{1, 1, 1, 1});
        // The bar counts from the end of the previous tier while the label names the total. With 7
        // wins in a tier from 5 to 10 the bar shows 2 of 5, and the label speaks of 10 wins.
        ShowProgress(currentWins - lastWinsNeeded, winsRequired - lastWinsNeeded,
                     Counted(winsRequired, "UICommon_Win"));
        ShowPrize(prize, comboCard);
        message = std::move(clickMessage);
    }

private:
    void Bind(Binder& bind) override {
        EventRewardElement::Bind(bind);
        bind("selected", selectedFrame);
        bind("tier", tierNumberText);
        bind("icon", icon);
        bind("detail", detailText);
        bind("combos", combos);
        bind("comboCount", comboCountText);
    }

    // Needs a combo card even for a currency reward, as its name is used to resolve the cards. A
    // reward that stands for the combo card is recognised by its value, and only if it yielded a
    // card.
    void ShowPrize(const PortalRewardData& prize, const CardPtr& comboCard) {
        const CardList cards = PortalEvent::CardsOf(prize, comboCard->CardName());
        const bool isComboCard = !cards.empty() && prize.RewardValue == Constants::ComboCardReward;
        const bool isCurrency = prize.RewardType == Constants::RewardCoins || prize.RewardType == Constants::RewardGems;
        SetActive(icon, isCurrency);
        if (isCurrency) SetSprite(icon, CurrencyIconOf(prize.RewardType));
        // A reward can hold several cards, but the first one stands for them; for upgrades the
        // detail text gives the number.
        ShowCard(cards.empty() ? nullptr : cards.front());
        combos->SetActive(isComboCard);
        if (isComboCard) {
            SetText(comboCountText,
                    fmt::format("{} Discoverable", comboCard->GetComboCount(AlchemyCard::CardRarityDiamond)));
        }
        // Every type writes the detail, if only to clear it: a row from the pool still holds its last tier's.
        SetText(detailText, isComboCard ? comboCard->DisplayName + " Card" : Describe(prize, cards));
    }

    // Cards are judged by the first one: upgrades are counted, any other card is named by its
    // rarity. A currency whose value is not a number counts as 0, and a type other than coins or
    // gems gives an empty text.
    static std::string Describe(const PortalRewardData& prize, const CardList& cards) {
        if (!cards.empty()) {
            return cards.front()->IsUpgrade() ? Counted(static_cast<int>(cards.size()), "UICommon_Boost")
                                              : cards.front()->CardRarity + " Card";
        }
        const int amount = ParseInt(prize.RewardValue).value_or(0);
        if (prize.RewardType == Constants::RewardCoins) return Counted(amount, "UICommon_Coin");
        if (prize.RewardType == Constants::RewardGems) return Counted(amount, "UICommon_Gem");
        return {};
    }

    Ref<Node> selectedFrame, combos;
    Ref<Label> tierNumberText, detailText, comboCountText;
    Ref<Image> icon;
};

REGISTER_COMPONENT(EventTierRewardElement);

// One card from the chests. Here the bar and the label use the same numbers, such as "1/3",
// because there is no earlier tier to subtract.
class EventTreasureRewardElement : public EventRewardElement {
public:
    void Populate(const CardPtr& card, int wonNum, int limit, std::string clickMessage) {
        ShowCard(card);
        ShowProgress(wonNum, limit, fmt::format("{}/{}", wonNum, limit));
        message = std::move(clickMessage);
    }
};

REGISTER_COMPONENT(EventTreasureRewardElement);

/// All that an event offers: the free track tier by tier, and the cards in its chests.
class PortalRewardListPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("tierTab", tierTab);
        bind("treasureTab", treasureTab);
        bind("tierPage/content", tierContent);
        bind("treasurePage/content", treasureContent);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        const auto parameters = GetParameters<PortalRewardListParameters>();
        if (!parameters || !parameters->CurrentEvent) return Deactivate();
        // Set before the tab is selected below, so that the first selection already finds the
        // callback.
        for (const Ref<Tab>& tab : {tierTab, treasureTab}) {
            tab->OnShowCallback = [](Tab&) { PlaySound(SoundId::ButtonClick); };
        }
        ListTiers(*parameters->CurrentEvent);
        ListTreasures(*parameters->CurrentEvent);
        SwitchTab(parameters->Tab);
    }

    void OnUIDestroy() override {
        BasePopup::OnUIDestroy();
        ReturnToPool(elements);
    }

    void SwitchTab(PortalRewardsTabTypes tab) {
        (tab == PortalRewardsTabTypes::Tier ? tierTab : treasureTab)->SelectTab();
        PlaySound(SoundId::ButtonClick);
    }

    // Borrows a row and notes it in elements. Both kinds of rows end up in that one list through
    // their base, so OnUIDestroy can return them together; a row taken in another way would not go
    // back.
    template <class Element>
    Element& Take(PoolType type, Node& content) {
        const Ref<Element> element = TakeFromPool<Element>(type, &content);
        elements.emplace_back(element);
        return *element;
    }

    // Makes one row for each free reward, so a tier with two rewards fills two rows that share the
    // number, the progress and the message. Tiers are counted from 1, and the paid track is not
    // listed.
    void ListTiers(const PortalEvent& event) {
        const int wins = PortalManager::Instance().GetPortalProgressInfo(event.SaveName).PortalBattleWins;
        for (int tier = 1; tier <= event.TierCount(); ++tier) {
            const PortalTierData& data = event.GetTier(tier);
            for (const PortalRewardData& reward : data.FreeRewards) {
                Take<EventTierRewardElement>(PoolType::EventTierRewardElement, *tierContent)
                    .Populate(tier, data.WinRequirement, reward, wins, event.WinsBeforeTier(tier), event.ComboCard,
                              TierMessage(event, tier, wins));
            }
        }
    }

    // Won counts are looked up by card name under the event's save name. At the limit the message
    // changes: with a limit of 3, two wins still point to the key, and three say that the other
    // cards have to be collected first.
    void ListTreasures(const PortalEvent& event) {
        const PortalManager::PrizeCounts counts = PortalManager::Instance().PortalCardLimits().ValueOr(event.SaveName);
        for (const CardPtr& card : TreasuresInOrder(event)) {
            const int won = counts.ValueOr(card->CardName());
            const int limit = PortalEvent::GetLimitsForCardType(*card);
            Take<EventTreasureRewardElement>(PoolType::EventTreasureRewardElement, *treasureContent)
                .Populate(card, won, limit,
                          won < limit ? "Earn or buy Portal Key for a chance to win this card!"
                                      : "Collect all Portal Spin cards for another chance to win this card!");
        }
    }

    Ref<Tab> tierTab, treasureTab;
    Ref<Node> tierContent, treasureContent;
    std::vector<Ref<EventRewardElement>> elements;
};

REGISTER_COMPONENT(PortalRewardListPopup);

}  // namespace Halvery::Vantrel::Screens
