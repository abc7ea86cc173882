/*
 * Shows a boss reward as a card that is either locked, with its back and stars visible, or turned
 * to its front. SetStars chooses the star group of a tier and has to run before UnlockStar, which
 * takes one star out of that group and flies it to a target. The flight record remembers where the
 * star came from, so it can be returned when the flight ends or the view goes back to its pool.
 * Flip turns the card and reports back through an animation event.
 */
#include "adventure/views/card_boss_reward_view.hpp"

#include "cards/model/alchemy_card.hpp"
#include "engine/scene/binder.hpp"
#include "framework/assets/asset_utility.hpp"

namespace Halvery::Zelvora::Views {

namespace {

constexpr std::string_view CARD_BACK_PATH = "Card/BossRewardBack/";
constexpr std::string_view CARD_BACK_PREFIX = "CardBack";

// Currency is tested first and uses its own image. Otherwise the rarity builds the name: "Rare"
// gives "RareUpgradeBoostIcon" for an upgrade and "CardBackgroundRare" for a normal card.
std::string FrontSpriteOf(const AlchemyCard& card) {
    if (card.IsCurrency()) return "Card/Backgrounds/" + card.CardImage;
    if (card.IsUpgrade()) return "Card/Backgrounds/" + card.CardRarity + "UpgradeBoostIcon";
    return "Card/Backgrounds/CardBackground" + card.CardRarity;
}

}  // namespace

REGISTER_COMPONENT(CardBossRewardView);

std::vector<Vec3> PelkBossRewardStarsCurveData::PathBetween(Vec3 start, Vec3 end) const {
    const Vec3 middle = (start + end) / 2.0f;
    // The turn lies at least MaxXOffset to the right of the end in either direction. With
    // Waypoint0Offset 0.2 and MaxXOffset 0.5, a flight from x 0 to 10 turns at 11, the larger of
    // 11 and 10.5; one from 10 to 0 turns at 0.5, the larger of -1 and 0.5.
    const float turnX = std::max(middle.x + (end.x - middle.x) * (1 + Waypoint0Offset), end.x + MaxXOffset);
    const float riseY = middle.y + (end.y - middle.y) * OffsetC;
    return {{start.x + (middle.x - start.x) * (1 + OffsetA), start.y, start.z},
            {turnX, middle.y - (middle.y - start.y) * OffsetB, middle.z},
            {turnX, middle.y, middle.z},
            {turnX, riseY, middle.z},
            {end.x - OffsetDx * (end.x - turnX), end.y - OffsetDy * (end.y - riseY), end.z},
            end};
}

void CardBossRewardView::Bind(Binder& bind) {
    BaseCardView::Bind(bind);
    bind.Self(animator);
    bind("front", frontImage);
    bind("art", artImage);
    bind("cardBack", backImage);
    bind("stars", starsContainer);
    bind.All("tier", starsTierObjects);
    bind("decorations", decorations);
    bind("quantity", quantityText);
    bind.Method("AnimationEvent_FlipEnded", &CardBossRewardView::OnFlipEnded);
}

void CardBossRewardView::OnEnable() {
    BaseCardView::OnEnable();
    OnSetSide(currentSide);
}

void CardBossRewardView::OnReturn(Ostrell::Tamber::PooledObject& pooled) {
    BaseCardView::OnReturn(pooled);
    // A pooled view is used again, so the old callback must not fire for its next user. The motion
    // is stopped before the star is put back, or it would go on moving it.
    flipEnded = {};
    flight.Motion.Kill();
    PutStarBack();
}

void CardBossRewardView::OnPopulate(const CardPtr& card, int) {
    flipEnded = {};
    const bool hasArt = !card->IsCurrency() && !card->IsUpgrade();
    SetActive(artImage, hasArt);
    if (hasArt) artImage->SetSprite(AssetUtility::LoadCardArtSprite(card->CardImage));
    SetActive(quantityText, card->IsCurrency());
    // Quantity is read here and Tier below, so both must be set before the card is populated.
    SetText(quantityText, fmt::format("x{}", Quantity));
    frontImage->SetSprite(FrontSpriteOf(*card));
    backImage->SetSprite(fmt::format("{}{}{}", CARD_BACK_PATH, CARD_BACK_PREFIX, Tier));
}

void CardBossRewardView::OnSetSide(Side side) {
    animator->Play(side == Side::Back ? "CardBack" : "CardFront");
}

void CardBossRewardView::SetStars(int count, MasteryTier tier) {
    currentStars = starsTierObjects.at(static_cast<std::size_t>(tier));
    for (const Ref<Node>& group : starsTierObjects) group->SetActive(group == currentStars);
    decorations->SetActive(tier == MasteryTier::Prestige && count > 0);
    const int stars = currentStars->ChildCount();
    // Lights the last children of the group: with five stars and a count of 2, indices 3 and 4 are
    // shown. A count of 0 hides them all, and a count above the number of children shows them all.
    for (int star = 0; star < stars; ++star) currentStars->Child(star).SetActive(star >= stars - count);
}

void CardBossRewardView::SetLocked(bool value) {
    starsContainer->SetActive(value);
    SetSide(value ? Side::Back : Side::Front);
}

void CardBossRewardView::Flip(Action callback) {
    starsContainer->SetActive(false);
    // Set directly so that the flip animation plays instead of the plain front, while OnEnable
    // still restores the front if the view is disabled midway.
    currentSide = Side::Front;
    flipEnded = std::move(callback);
    animator->Play("CardFlip");
}

void CardBossRewardView::OnFlipEnded() {
    // The callback is emptied before it is called, so it can start another flip without losing the
    // new callback, and a repeated event does not call it twice.
    if (flipEnded) std::exchange(flipEnded, {})();
}

void CardBossRewardView::UnlockStar(int lockCount, Node& endPoint, Action starAnimationEnded) {
    SetLocked(true);
    // Picks the star just before the last lockCount ones: with five stars and a lockCount of 2,
    // that is index 2. When lockCount reaches the number of stars, the first star is used.
    const int starIndex = std::max(currentStars->ChildCount() - 1 - lockCount, 0);
    Node& star = currentStars->Child(starIndex);
    // Parent, index and placement are recorded before the star moves to another parent, as they
    // could not be read back afterwards.
    flight = {&star, currentStars, starIndex, star.GetPlacement()};

    star.SetActive(true);
    star.SetParent(&endPoint, Keep::World);
    const SimpleTweenConfig& config = CurveData.StarsTweenConfig;
    flight.Motion =
        Tweens::FollowPath(star, CurveData.PathBetween(star.WorldPosition(), endPoint.WorldPosition()), config.Time)
            .SetEase(config.Easing)
            .OnComplete(WhileAlive([this, ended = std::move(starAnimationEnded)] {
                // The star is home and hidden before the caller is told, so the caller can start
                // the next unlock from there.
                PutStarBack();
                if (ended) ended();
            }));
}

void CardBossRewardView::PutStarBack() {
    // Emptying the record first makes a second call harmless, as it finds no star and returns. The
    // sibling index matters because SetStars and UnlockStar pick stars by position, and the
    // placement goes last because it was taken under the original parent.
    const Flight flown = std::exchange(flight, Flight());
    if (!flown.Star) return;
    flown.Star->SetActive(false);
    flown.Star->SetParent(flown.Group.Get());
    flown.Star->SetSiblingIndex(flown.SiblingIndex);
    flown.Star->SetPlacement(flown.Home);
}

}  // namespace Halvery::Zelvora::Views
