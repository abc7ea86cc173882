/*
 * Fills reward cells with either a card or a currency icon and amount, and lays a whole heroic
 * prize out over a row of cells. The base class switches between its two halves, the image
 * container and the card view, while the derived cells call it first and then adjust what only
 * they own. PopulateWithPrizeCode goes through the virtual PopulateWithCard, so a derived cell's
 * extra behaviour applies there too.
 */
#include "events/views/reward_items.hpp"

#include "app/audio/sound_id.hpp"
#include "app/data/constants.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/screens/card_info_popup_parameters.hpp"
#include "cards/views/card_view.hpp"
#include "events/heroic_events_manager.hpp"
#include "framework/assets/asset_utility.hpp"

namespace Halvery::Vantrel::Views {
namespace {

Sprite IconOf(RewardTypes currency) {
    // The images of these two are not named after their enum values, so they are picked by hand; a
    // type added later falls to the last line and needs an image under its formatted name.
    if (currency == RewardTypes::PortalKey) return Sprite::Load("Currency/Keys");
    if (currency == RewardTypes::HeroicCurrency) return Sprite::Load("Currency/Skulls");
    return Sprite::Load(fmt::format("Currency/{}", currency));
}

}  // namespace

Sprite CurrencyIconOf(const std::string& portalRewardType) {
    for (const char* currency : {Constants::RewardCoins, Constants::RewardGems, Constants::RewardDust}) {
        if (portalRewardType == currency) return Sprite::Load("Currency/" + portalRewardType);
    }
    return {};
}

void RewardItem::Bind(Binder& bind) {
    bind("imageContainer", imageContainer);
    bind("icon", icon);
    bind("amount", amountText);
    bind("card", cardView);
}

void RewardItem::Populate(RewardTypes rewardType, int amount) {
    SetActive(imageContainer, true);
    SetActive(cardView, false);
    SetSprite(icon, IconOf(rewardType));
    SetText(amountText, fmt::format("x{}", amount));
}

void RewardItem::PopulateWithCard(const CardPtr& card) {
    SetActive(imageContainer, false);
    // A null card hides both halves, which leaves the cell blank instead of showing what it held
    // before.
    SetActive(cardView, card != nullptr);
    if (card) cardView->Populate(card, BattlePlayType::None);
}

void RewardItem::PopulateWithPrizeCode(const std::string& code) {
    PopulateWithCard(HeroicEventsManager::Instance().GetHeroicPrizeCard(code));
}

REGISTER_COMPONENT(HeroicRewardItem);

void HeroicRewardItem::Bind(Binder& bind) {
    RewardItem::Bind(bind);
    bind("fragmentCard", fragmentCardImage);
}

void HeroicRewardItem::ShowPrize(const std::vector<Ref<HeroicRewardItem>>& cells, const HeroicPrize& prize) {
    for (const auto& cell : cells) cell->SetActive(false);
    auto next = cells.begin();
    // Fills the next free cell and moves on; an absent part takes no cell, and parts that come
    // after the last cell are dropped. With three cells and a prize of two cards, 50 gems, 10
    // coins and 5 fragments, the cells show card, card and gems: the coins are skipped because
    // there are gems, and the fragments find no cell.
    const auto show = [&](bool isPart, auto fill) {
        if (!isPart || next == cells.end()) return;
        (*next)->SetActive(true);
        fill(**next++);
    };
    for (const CardPtr& card : prize.Cards) show(card != nullptr, [&](auto& cell) { cell.PopulateWithCard(card); });
    show(prize.Gems > 0, [&](auto& cell) { cell.Populate(RewardTypes::Gems, prize.Gems); });
    show(prize.Gems <= 0 && prize.Coins > 0, [&](auto& cell) { cell.Populate(RewardTypes::Coins, prize.Coins); });
    show(prize.FragmentsAmount > 0,
         [&](auto& cell) { cell.PouplateWithFragmentCard(prize.FragmentName, prize.FragmentsAmount); });
    show(prize.HeroicCurrency > 0,
         [&](auto& cell) { cell.Populate(RewardTypes::HeroicCurrency, prize.HeroicCurrency); });
}

void HeroicRewardItem::Populate(RewardTypes rewardType, int amount) {
    RewardItem::Populate(rewardType, amount);
    SetActive(fragmentCardImage, false);
}

void HeroicRewardItem::PouplateWithFragmentCard(const std::string& cardName, int amount) {
    // Populate hides the fragment picture, so it has to run before the picture is shown below.
    Populate(RewardTypes::Fragments, amount);
    if (cardName.empty()) return;
    SetActive(fragmentCardImage, true);
    SetSprite(fragmentCardImage, AssetUtility::LoadCardArtSprite(MakeCard(cardName)->CardImage));
}

REGISTER_COMPONENT(PortalRewardItem);

void PortalRewardItem::Bind(Binder& bind) {
    RewardItem::Bind(bind);
    bind("caption", captionText);
}

void PortalRewardItem::Populate(RewardTypes rewardType, int amount) {
    RewardItem::Populate(rewardType, amount);
    SetTextForID(captionText, fmt::format("UI_Currency_{}_Plural", rewardType));
}

void PortalRewardItem::PopulateWithCard(const CardPtr& card) {
    RewardItem::PopulateWithCard(card);
    // Clears the handler that an earlier card may have left on a reused cell; upgrades do not open
    // details.
    if (!card || card->IsUpgrade()) return cardView->SetOnClick({});
    cardView->SetOnClick([](const CardPtr& tapped) {
        ShowCardInfo(tapped);
        PlaySound(SoundId::ButtonClick);
    });
}

}  // namespace Halvery::Vantrel::Views
