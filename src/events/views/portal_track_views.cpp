/*
 * Draws the event track: a tier view picks its small or large layout, fills it, and hands the free
 * and the paid reward element to a slot each. A slot derives its lock, claim marks and picture
 * from that element. A tap on it either claims, which changes the shared element and has
 * PortalManager grant the rewards, or opens a preview popup. Slots look up the event through
 * PortalManager's SelectedPortal, while the tier view uses the event in its parameters, so a
 * selection must be in place before the track is filled.
 */
#include "events/views/portal_track_views.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "battle/rules/battle_effect_config.hpp"
#include "battle/rules/effects/battleground_effects.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/views/card_view.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/portal_parameters.hpp"
#include "events/views/reward_items.hpp"
#include "framework/assets/asset_utility.hpp"

namespace Halvery::Vantrel::Views {

REGISTER_COMPONENT(PortalEventRewardSlotView);

void PortalEventRewardSlotView::Bind(Binder& bind) {
    bind("rewardText", rewardText);
    bind("cardRewardText", cardRewardText);
    bind("lock", lockContainer);
    bind("claimable", claimableContainer);
    bind("claimed", claimedContainer);
    bind("claimAnimation", claimAnimation);
    bind("lastTier", lastTierEffect);
    bind("icon", icon);
    bind("card", cardView);
    bind.Attribute("isSpotlight", isSpotlight);
    bind.OnClick("tap", &PortalEventRewardSlotView::OnTapped);
}

// The element is stored first because the helpers below read it, and it must not be null. The
// claim animation is switched off since a reused slot may still have it on from an earlier claim.
void PortalEventRewardSlotView::Populate(std::shared_ptr<PortalRewardElement> model) {
    element = std::move(model);
    lockContainer->SetActive(!element->HasPass);
    lastTierEffect->SetActive(element->IsLastTier);
    claimAnimation->SetActive(false);
    ShowClaimState();
    ShowRewards();
}

void PortalEventRewardSlotView::ShowClaimState() {
    claimableContainer->SetActive(element->Unlockable && !element->Unlocked);
    claimedContainer->SetActive(element->Unlocked);
}

void PortalEventRewardSlotView::ShowRewards() {
    const std::vector<PortalRewardData>& rewards = element->Rewards;
    const PortalEventPtr& event = PortalManager::Instance().SelectedPortal;
    // Without rewards or a selected event the empty sprite hides the icon, and both texts are
    // cleared, so nothing from an earlier element stays visible.
    if (rewards.empty() || !event) return ShowIcon({});

    // A copy, because the reward type may be rewritten below and the element is shared with other
    // views.
    PortalRewardData first = rewards.front();
    // Several rewards are drawn as one card if they all name the same card: three equal entries
    // become that card with "x3". Any other mix of two or more becomes a chest. A single reward
    // goes past the chest whatever its type.
    const bool areAllOneCard = std::ranges::all_of(rewards, [&](const PortalRewardData& reward) {
        return reward.RewardType == Constants::RewardCard && reward.RewardValue == first.RewardValue;
    });
    if (rewards.size() > 1 && !areAllOneCard) return ShowIcon(Sprite::Load("Events/ChestClosed"));

    if (first.RewardType == Constants::RewardUpgrade) return ShowIcon(Sprite::Load("Events/UpgradeCard"));
    // A combo card is looked up like a plain card. This comes after the chest check, so two combo
    // cards still show as a chest.
    if (first.RewardType == Constants::ComboCardReward) first.RewardType = Constants::RewardCard;
    const CardList cards = event->CardsOf(first);
    // Anything else shows its value: portal keys only their number.
    if (cards.empty()) return ShowIcon(CurrencyIconOf(first.RewardType), first.RewardValue);
    PopulateWithCard(cards.front(), rewards.size());
}

// Undoes what PopulateWithCard shows, as that method does the reverse; a reused slot may come from
// either state. A sprite that converts to false hides the icon and leaves just the text.
void PortalEventRewardSlotView::ShowIcon(const Sprite& sprite, std::string text) {
    SetActive(cardView, false);
    SetActive(icon, static_cast<bool>(sprite));
    SetSprite(icon, sprite);
    SetText(rewardText, std::move(text));
    SetText(cardRewardText, "");
}

void PortalEventRewardSlotView::PopulateWithCard(const CardPtr& card, std::size_t quantity) {
    SetActive(icon, false);
    SetActive(cardView, true);
    cardView->Populate(card, BattlePlayType::None);
    SetText(rewardText, "");
    SetText(cardRewardText, quantity > 1 ? fmt::format("x{}", quantity) : "");
    claimedContainer->SetActive(false);
}

// The element is null until Populate has run, so that test must come before the reads that follow
// it. A claimed slot ignores further taps.
void PortalEventRewardSlotView::OnTapped() {
    if (isSpotlight || !element || element->Rewards.empty() || element->Unlocked) return;
    element->Unlockable ? Claim() : Preview();
}

// The selection is checked before anything changes, so a claim without an event leaves the element
// untouched. Unlocked is set ahead of the callback and the grant, so both run with the tier
// already marked and another tap is turned away in OnTapped.
void PortalEventRewardSlotView::Claim() {
    PortalManager& portals = PortalManager::Instance();
    if (!portals.SelectedPortal) return;
    element->Unlocked = true;
    if (element->ClaimTierAction) element->ClaimTierAction();
    ShowClaimState();
    claimAnimation->SetActive(true);
    portals.GrantTierRewards(element->Tier, element->EventpassRewardType, *portals.SelectedPortal);
}

void PortalEventRewardSlotView::Preview() const {
    PortalPreviewTierRewardPopupParameters parameters;
    parameters.ShowGetPassButton = !element->HasPass;
    parameters.Rewards = element->Rewards;
    parameters.Tier = element->Tier;
    parameters.SaveName = element->SaveName;
    parameters.Rewardtype = element->EventpassRewardType;
    UI().ActivateGUI("PortalPreviewTierRewardPopup", parameters);
}

REGISTER_COMPONENT(PortalEventTrackSlotView);
REGISTER_COMPONENT(PortalEventTrackItemList);

// The id is the prefix of the whole layout: "small" binds "small/free", "small/paid" and so on,
// which lets one method serve both layouts.
void PortalEventTrackSlotView::Layout::Bind(Binder& bind, const std::string& id) {
    bind(id, Container);
    bind(id + "/free", FreeSlot);
    bind(id + "/paid", PaidSlot);
    bind(id + "/boss", Boss);
    bind(id + "/tier", TierNumber);
    bind(id + "/wins", Progress);
}

void PortalEventTrackSlotView::Bind(Binder& bind) {
    inactive.Bind(bind, "small");
    active.Bind(bind, "large");
    bind("tierBackground", tierBackground);
    bind("bossBackground", bossBackground);
    bind("progress/fill", progressFill);
    bind("effect", effectContainer);
    bind("effectIcon", effectIcon);
    bind("effectText", effectText);
    bind("getPass", getPassContainer);
    bind("passBought", passBoughtContainer);
    bind("bossCard", bossCard);
    bind.Attribute("upcomingColor", upcomingColor);
    bind.Attribute("wonColor", wonColor);
    bind.Attribute("upcomingTextColor", upcomingTextColor);
    bind.Attribute("wonTextColor", wonTextColor);
    bind.Attribute("isSpotlight", isSpotlight);
    bind.Attribute("cardLevelForActiveSlot", cardLevelForActiveSlot);
    bind.OnClick("getPass", &PortalEventTrackSlotView::OnGetPassClicked);
}

// The event and both reward elements are dereferenced unchecked, so the caller must set them. A
// spotlight view stays small even for the current tier.
void PortalEventTrackSlotView::Populate(const Parameters& parameters) {
    saveName = parameters.PortalEvent->SaveName;
    const bool isLarge = parameters.IsCurrentTier && !isSpotlight;
    inactive.Container->SetActive(!isLarge);
    active.Container->SetActive(isLarge);

    const Layout& layout = isLarge ? active : inactive;
    // The node takes the size of the chosen layout, since the two containers can differ in size
    // and the view may switch between them on reuse.
    GetNode().SetSize(layout.Container->Size());
    layout.FreeSlot->Populate(parameters.FreePortalRewardElement);
    layout.PaidSlot->Populate(parameters.PaidPortalRewardElement);
    SetSprite(layout.Boss,
              AssetUtility::LoadCardArtSprite(parameters.PortalEvent->BossAt(parameters.PortalTierData).Portrait));
    // Pads on the left to two characters: "7" becomes "07" and "12" stays.
    SetText(layout.TierNumber, fmt::format("{:0>2}", parameters.TierNumber));
    isLarge ? ShowActive(parameters) : ShowInactive(parameters);
}

// The free element's Unlockable decides whether the tier counts as won, for the colours as well as
// for hiding the win requirement.
void PortalEventTrackSlotView::ShowInactive(const Parameters& parameters) {
    const bool isWon = parameters.FreePortalRewardElement->Unlockable;
    SetColor(inactive.TierNumber, isWon ? wonTextColor : upcomingTextColor);
    SetColor(tierBackground, isWon ? wonColor : upcomingColor);
    SetColor(bossBackground, isWon ? wonColor : upcomingColor);
    SetText(inactive.Progress, parameters.PortalTierData.WinRequirement);
    SetActive(inactive.Progress, !isWon);
}

void PortalEventTrackSlotView::ShowActive(const Parameters& parameters) {
    const PortalEvent& event = *parameters.PortalEvent;
    // Progress counts from the previous tier's requirement, not from zero. With 4 wins, 3 needed
    // before and 5 needed now, the text is "1 / 2" and the bar is half full. The max keeps the
    // division valid when two tiers have the same requirement.
    const int done = parameters.CurrentWins - parameters.PreviousTierWinRequired;
    const int needed = parameters.PortalTierData.WinRequirement - parameters.PreviousTierWinRequired;
    SetText(active.Progress, fmt::format("{} / {}", done, needed));
    progressFill->SetFillAmount(static_cast<float>(done) / static_cast<float>(std::max(needed, 1)));

    const bool hasPass = parameters.PaidPortalRewardElement->HasPass;
    passBoughtContainer->SetActive(hasPass);
    getPassContainer->SetActive(!hasPass);

    // A null config means the event has no battle effect, and the whole container is hidden.
    const BattleEffectConfig* effects = event.GetBattleEffectConfig();
    effectContainer->SetActive(effects != nullptr);
    if (effects) {
        SetText(effectText, BattlegroundEffectUtils::GetBattlegroundEffectTooltip(effects->BattlegroundEffects));
        SetSprite(effectIcon, AssetUtility::LoadSpriteFromBattlegroundEffectsIcons(event.BattlegroundEffectsIcon));
    }

    const CardPtr card = MakeCard(event.BossAt(parameters.PortalTierData).Name);
    card->SetCardLevel(cardLevelForActiveSlot);
    bossCard->Populate(card, BattlePlayType::None);
}

void PortalEventTrackSlotView::OnGetPassClicked() const {
    UI().ActivateGUI("PortalEventpassPopup");
    Analytics().SendClickEventsPassEvent(AnalyticsVocabulary::ClickEventsPassParameterValue_EventsScreen, saveName);
}

}  // namespace Halvery::Vantrel::Views
