/*
 * Declares the track's views and the data they are filled from. The list makes a tier view per
 * parameter set, and the tier view passes the two shared reward elements on to its slots.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "events/portal_event.hpp"
#include "framework/base_component.hpp"
#include "framework/lists/data_list.hpp"

namespace Halvery::Vantrel::Views {

class CardView;

/// The rewards of one tier on one track. The views that show it share it, so a claim outlasts their reuse.
struct PortalRewardElement {
    // One entry, or several of the same card, is drawn as itself; a mix is drawn as a chest. An
    // empty list makes the slot ignore taps.
    std::vector<PortalRewardData> Rewards;
    /// Claimed.
    bool Unlocked = false;
    /// Reached.
    bool Unlockable = false;
    // Controls the slot's lock and the preview's get-pass button. On the paid element it also
    // switches the large layout between its two pass containers.
    bool HasPass = false;
    bool IsLastTier = false;
    std::string Tier;
    std::string SaveName;
    EventpassType EventpassRewardType = EventpassType::FreePass;
    // Optional. Runs during a claim, after Unlocked is set and before the rewards are granted.
    Action ClaimTierAction;
};

// Both elements and the event must be set before the view is populated.
struct PortalEventTrackSlotViewParameters {
    std::shared_ptr<PortalRewardElement> FreePortalRewardElement;
    std::shared_ptr<PortalRewardElement> PaidPortalRewardElement;
    // The type is qualified because the member has the same name, which would otherwise change its
    // meaning inside the struct.
    Vantrel::PortalTierData PortalTierData;
    PortalEventPtr PortalEvent;
    bool IsCurrentTier = false;
    std::string TierNumber;
    // Wins are totals over the track, so this is subtracted from both CurrentWins and the tier's
    // requirement. Zero suits the first tier.
    int PreviousTierWinRequired = 0;
    int CurrentWins = 0;
};

/// A tap claims a reached tier and previews one that is still ahead.
class PortalEventRewardSlotView : public BaseComponent {
public:
    void Populate(std::shared_ptr<PortalRewardElement> model);
    // Draws a card without touching the element, so a slot that was never given one does not react
    // to taps.
    void PopulateWithCard(const CardPtr& card, std::size_t quantity = 1);

private:
    void Bind(Binder& bind) override;
    void ShowRewards();
    void ShowIcon(const Sprite& sprite, std::string text = {});
    void ShowClaimState();
    void OnTapped();
    void Claim();
    void Preview() const;

    Ref<Label> rewardText, cardRewardText;
    Ref<Node> lockContainer, claimableContainer, claimedContainer, claimAnimation, lastTierEffect;
    Ref<Image> icon;
    Ref<CardView> cardView;
    bool isSpotlight = false;
    std::shared_ptr<PortalRewardElement> element;
};

/// One tier of the track: large while it is being played, else small.
class PortalEventTrackSlotView : public BaseComponent {
public:
    using Parameters = PortalEventTrackSlotViewParameters;

    void Populate(const Parameters& parameters);

private:
    // The parts that the small and the large form have in common; what belongs to one form alone
    // is bound in the view itself.
    struct Layout {
        Ref<Node> Container;
        Ref<PortalEventRewardSlotView> FreeSlot, PaidSlot;
        Ref<Image> Boss;
        Ref<Label> TierNumber, Progress;

        void Bind(Binder& bind, const std::string& id);
    };

    void Bind(Binder& bind) override;
    void ShowInactive(const Parameters& parameters);
    void ShowActive(const Parameters& parameters);
    void OnGetPassClicked() const;

    Layout inactive, active;
    Ref<Image> tierBackground, bossBackground, progressFill, effectIcon;
    Ref<Label> effectText;
    Ref<Node> effectContainer, getPassContainer, passBoughtContainer;
    Ref<CardView> bossCard;
    Color upcomingColor, wonColor, upcomingTextColor, wonTextColor;
    bool isSpotlight = false;
    int cardLevelForActiveSlot = 5;
    // Kept from the last Populate for the analytics event sent when the pass button is clicked.
    std::string saveName;
};

class PortalEventTrackItemList : public DataList<PortalEventTrackSlotView, PortalEventTrackSlotViewParameters> {};

}  // namespace Halvery::Vantrel::Views
