/*
 * Draws a card as a small icon with a front and a back, and adds locks and a flip animation on
 * top. The plain icon changes sides by swapping sprites, whereas CardIconLocksView overrides
 * OnSetSide and leaves the change to its animator. Flip and OpenLock start animations and report
 * through stored callbacks. Those callbacks are dropped when the icon is populated or returned to
 * its pool, so they must be set after populating.
 */
#include "cards/views/card_icon_view.hpp"

#include "app/audio/sound_id.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/animation/tween.hpp"
#include "framework/assets/asset_utility.hpp"

namespace Halvery::Vantrel::Views {
namespace {

constexpr Seconds LockSlideTime{0.5};

}  // namespace

REGISTER_COMPONENT(CardIconView);
REGISTER_COMPONENT(CardIconSimpleLockView);
REGISTER_COMPONENT(CardIconLocksView);

void CardIconView::Bind(Binder& bind) {
    BaseCardView::Bind(bind);
    bind("iconBackground", backgroundImage);
    bind("art", cardArtImage);
    backSprite = AssetUtility::LoadSpriteFromResources(CardBackSpriteName);
}

void CardIconView::OnPopulate(const CardPtr& card, int) {
    if (card->IsUpgrade()) {
        // An upgrade has its whole picture in the background sprite, so the art image is emptied
        // and hidden. The front sprite is kept because OnSetSide needs it to turn the card back.
        frontSprite =
            AssetUtility::LoadSpriteFromResources("Card/Backgrounds/" + card->CardRarity + "UpgradeBoostIcon");
        cardArtImage->SetSprite(nullptr);
    } else {
        frontSprite = AssetUtility::LoadCardBackgroundByRaritySprite(card->CardRarity);
        cardArtImage->SetSprite(AssetUtility::LoadCardArtSprite(card->CardImage));
    }
    SetActive(cardArtImage, !card->IsUpgrade());
    backgroundImage->SetSprite(frontSprite);
}

void CardIconView::OnSetSide(Side side) {
    SetActive(cardArtImage, side == Side::Front);
    backgroundImage->SetSprite(side == Side::Front ? frontSprite : backSprite);
}

void CardIconSimpleLockView::Bind(Binder& bind) {
    CardIconView::Bind(bind);
    bind("lockContainer", lockContainer);
}

void CardIconSimpleLockView::SetLocked(bool locked) {
    lockContainer->SetActive(locked);
    SetSide(locked ? Side::Back : Side::Front);
}

void CardIconLocksView::Bind(Binder& bind) {
    CardIconSimpleLockView::Bind(bind);
    bind.Self(animator);
    bind.All("lock", locks);
    bind.All("lockBase", lockBases);
    bind.All("lockHook", lockHooks);
    bind.Attribute("baseSprites", baseSprites);
    bind.Attribute("hookSprites", hookSprites);
    bind.Attribute("locksOffset", locksOffset);
    // Flip does not call this handler itself; it is reached through the name registered here.
    bind.Method("OnFlipAnimationEnded", &CardIconLocksView::OnFlipAnimationEnded);
}

void CardIconLocksView::OnEnable() {
    CardIconSimpleLockView::OnEnable();
    // A flip that was asked for while hidden still has to report its end.
    if (!animator->IsInState("CardFlip")) OnSetSide(currentSide);
}

void CardIconLocksView::OnPopulate(const CardPtr& card, int listIndex) {
    // A reused icon must not report to whoever was waiting on its previous card.
    onFlipEnded = onLockEnded = nullptr;
    CardIconSimpleLockView::OnPopulate(card, listIndex);
}

void CardIconLocksView::OnReturn(Ostrell::Tamber::PooledObject& returned) {
    onFlipEnded = onLockEnded = nullptr;
    CardIconSimpleLockView::OnReturn(returned);
}

void CardIconLocksView::OnSetSide(Side side) {
    animator->Play(side == Side::Back ? "CardBack" : "CardFront");
}

void CardIconLocksView::Flip(Action callback) {
    onFlipEnded = std::move(callback);
    lockContainer->SetActive(false);
    animator->Play("CardFlip");
    // Assigned directly because OnSetSide would play CardFront over the flip that has just
    // started. OnEnable later restores the side from this value.
    currentSide = Side::Front;
}

void CardIconLocksView::OnFlipAnimationEnded() {
    // Calls a copy, so the callback may itself flip or populate this icon and replace onFlipEnded
    // while it runs.
    if (const Action action = onFlipEnded) action();
}

Vec2 CardIconLocksView::LockPosition(int slot, int lockCount) const {
    // With an offset of 30, two locks sit at x -15 and 15; three form a triangle with slot 0 at
    // (0, 15) and slots 1 and 2 at (-15, -15) and (15, -15).
    const int half = locksOffset / 2;
    if (lockCount == 1) return {0, 0};
    if (lockCount == 2) return {slot * locksOffset - half, 0};
    return slot == 0 ? Vec2(0, half) : Vec2(locksOffset * (slot - 1) - half, -half);
}

void CardIconLocksView::SetLocks(int lockCount, int tier) {
    for (int slot = 0; slot < std::ssize(locks); ++slot) {
        Node& lock = locks[slot]->GetNode();
        lock.SetActive(slot < lockCount);
        if (slot >= lockCount) continue;
        // A tier outside the sprite lists throws from at(), but only if at least one lock is
        // shown.
        lockBases[slot]->SetSprite(baseSprites.at(tier));
        lockHooks[slot]->SetSprite(hookSprites.at(tier));
        if (lockContainer->ActiveInHierarchy()) locks[slot]->Play("Idle");
        // Also undoes the slides that AnimateOpenLock may have left behind.
        lock.SetLocalPosition(Vec3(LockPosition(slot, lockCount), 0));
    }
}

void CardIconLocksView::OpenLock(int lockIndex, int currentLockCount) {
    SetSide(Side::Back);
    lockContainer->SetActive(true);
    // Index 2 opens slot 0, the top of the triangle, so that the bottom pair remains.
    AnimateOpenLock(lockIndex == 2 ? 0 : lockIndex, currentLockCount);
    PlaySound(SoundId::ButtonClick);
}

Task<> CardIconLocksView::AnimateOpenLock(int lockIndex, int currentLockCount) {
    const Ref<Animator> lock = locks.at(lockIndex);
    lock->Play("Open");
    co_await Delay(Seconds(lock->CurrentState().Length() / 2));

    PlaySound(SoundId::Discovery);
    // Here currentLockCount is the number of locks left. One left slides from x -15 to the centre;
    // two left rise from y -15 to 0, which is the two-lock layout of LockPosition.
    if (currentLockCount == 1) Tweens::LocalMove(locks[0]->GetNode(), Tweens::Axis::X, 0, LockSlideTime);
    if (currentLockCount == 2) {
        for (const int slot : {1, 2}) Tweens::LocalMove(locks.at(slot)->GetNode(), Tweens::Axis::Y, 0, LockSlideTime);
    }
    // Runs as the slides start, not when they end. If the icon was repopulated or returned during
    // the delay, the callback is empty and nothing is called.
    if (const Action action = onLockEnded) action();
}

}  // namespace Halvery::Vantrel::Views
