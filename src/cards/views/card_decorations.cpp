/*
 * Fills in the small parts that decorate a card: the banner, the lock and fusion texts, the
 * fragment bar and the fragment reward. Bind attaches the child labels and images, and Populate or
 * SetLevelText then writes into them, so a component must be bound first. The banner picks its
 * look from the styles parsed out of its template. The fragment bar reads the current player and
 * the game settings at the time of the call, so it has to be populated again when either changes.
 */
#include "cards/views/card_decorations.hpp"

#include "app/data/game_data_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "framework/assets/asset_utility.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::Views {

REGISTER_COMPONENT(CardBanner);
REGISTER_COMPONENT(CardLevelLockView);
REGISTER_COMPONENT(CardFusionDecoration);
REGISTER_COMPONENT(CardFragmentBarView);
REGISTER_COMPONENT(CardFragmentsView);

bool ParseAttribute(std::string_view text, CardBanner::BannerTypeInfo& value) {
    using Engine::ParseAttribute;
    std::vector<std::string> words;
    if (!ParseAttribute(text, words) || words.size() != 4) return false;
    // A false result can leave value partly filled, because this flag and the earlier words are
    // stored before a later word fails.
    value.UseTextV2 = words[3] != "-";
    return ParseAttribute(words[0], value.BannerType) && ParseAttribute(words[1], value.TintColor) &&
           (words[2] == "-" || ParseAttribute(words[2], value.IconSprite)) &&
           (!value.UseTextV2 || ParseAttribute(words[3], value.TextV2Color));
}

std::string CardBanner::BannerTypeInfo::BannerText() const {
    return Localized(fmt::format("CardBanner_{}", BannerType));
}

void CardBanner::Bind(Binder& bind) {
    bind.Self(bannerImage);
    bind("bannerIcon", bannerIcon);
    bind("bannerText", bannerText);
    bind("bannerTextV2", bannerTextV2);
    bind.Attribute("banners", bannerTypeInfos);
}

void CardBanner::Populate(CardBannerType bannerType) {
    const auto info = std::ranges::find(bannerTypeInfos, bannerType, &BannerTypeInfo::BannerType);
    if (info == bannerTypeInfos.end()) {
        // A type without a style leaves the banner showing whatever an earlier call put there.
        Log::Error("The card template has no banner for {}", bannerType);
        return;
    }
    bannerImage->SetColor(info->TintColor);
    bannerIcon->SetSprite(info->IconSprite);
    SetActive(bannerIcon, static_cast<bool>(info->IconSprite));
    // Both labels are switched together, so a banner that changes style does not keep the text of
    // the old one.
    SetActive(bannerText, !info->UseTextV2);
    SetActive(bannerTextV2, info->UseTextV2);
    (info->UseTextV2 ? bannerTextV2 : bannerText)->SetText(info->BannerText());
    bannerTextV2->SetColor(info->TextV2Color);
}

void CardLevelLockView::Populate(int levelReq) {
    SetTextForID(text, "CardBanner_Locked", {{"level", std::to_string(levelReq)}});
}

void CardFusionDecoration::SetLevelText(int level) {
    SetTextForID(text, "CardDecoration_FusionAvailable", {{"level", std::to_string(level)}});
}

void CardFragmentBarView::Bind(Binder& bind) {
    bind("fill", fillImage);
    bind("label", text);
}

void CardFragmentBarView::Populate(const CardPtr& model, int targetLevel, bool showAllFragments) {
    const Player& player = CurrentPlayer();
    const int maxLevel = GameSettings().CardLevelSettings.MaxActionCardUpgradeLevel;
    const auto isSameCard = [&](const CardPtr& owned) {
        return owned->DisplayName == model->DisplayName && owned->CardLevel == model->CardLevel;
    };
    // MAX needs a copy of the same name and level in the player's library; a maximum-level model
    // without one falls through to the count.
    if (model->CardLevel == maxLevel && std::ranges::any_of(player.Library, isSameCard)) {
        text->SetText("MAX");
        fillImage->SetFillAmount(1);
        return;
    }

    const int level = std::min(targetLevel == 0 ? model->CardLevel : targetLevel, maxLevel);
    int spent = 0;
    // The player's fragments are treated as a running total, so the cost of the earlier levels
    // comes off first. If levels 1 and 2 cost 10 and 20, a total of 35 shows as 20/20 at level 2
    // (25 left, capped), or as 25/20 with showAllFragments.
    for (int earlier = 1; earlier < level; ++earlier) spent += AlchemyCard::GetFragmentsNeededForLevel(earlier);
    const int needed = AlchemyCard::GetFragmentsNeededForLevel(level);
    int count = std::max(player.GetFragmentsForCard(model->CardName()) - spent, 0);
    if (!showAllFragments) count = std::min(count, needed);
    text->SetText(fmt::format("{}/{}", count, needed));
    // A level that needs no fragments shows a full bar, which also avoids a division by zero.
    fillImage->SetFillAmount(needed > 0 ? static_cast<float>(count) / static_cast<float>(needed) : 1);
}

void CardFragmentsView::Bind(Binder& bind) {
    bind("cardImage", cardImage);
    bind.Optional("amount", amountText);
}

void CardFragmentsView::Populate(const CardPtr& cardModel, const std::string& amount) {
    cardImage->SetSprite(AssetUtility::LoadCardArtSprite(cardModel->CardImage));
    SetText(amountText, amount);
    SetActive(amountText, !amount.empty());
}

}  // namespace Halvery::Vantrel::Views
