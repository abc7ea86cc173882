/*
 * Declares three icon views that build on one another: a two-sided picture, one that a lock
 * container covers, and one with separate animated locks. Each Bind override calls its parent's,
 * so the inherited references are ready before the new ones.
 */
#pragma once

#include <vector>

#include "cards/views/base_card_view.hpp"
#include "engine/animation/animator.hpp"

namespace Halvery::Vantrel::Views {

/// A card's picture on a small tile in its rarity's colour.
class CardIconView : public BaseCardView {
public:
    static constexpr const char* CardBackSpriteName = "Card/IconBack";

    const Ref<Image>& BackgroundImage() const { return backgroundImage; }

protected:
    void Bind(Binder& bind) override;
    void OnPopulate(const CardPtr& card, int listIndex) override;
    void OnSetSide(Side side) override;

private:
    Ref<Image> backgroundImage, cardArtImage;
    // Both sides are kept so that turning the card needs no new load.
    Sprite backSprite, frontSprite;
};

class CardIconSimpleLockView : public CardIconView {
public:
    virtual void SetLocked(bool locked);

protected:
    void Bind(Binder& bind) override;

    Ref<Node> lockContainer;
};

/// An icon that can flip over, behind up to three padlocks.
class CardIconLocksView : public CardIconSimpleLockView {
public:
    void OnReturn(Ostrell::Tamber::PooledObject& returned) override;

    void Flip(Action callback = {});
    // The tier is an index into baseSprites and hookSprites.
    void SetLocks(int lockCount, int tier);
    void OpenLock(int lockIndex, int currentLockCount);
    // Set this after populating, which clears it.
    void SetLockAnimationEndedCallback(Action action) { onLockEnded = std::move(action); }

protected:
    void Bind(Binder& bind) override;
    void OnEnable() override;
    void OnPopulate(const CardPtr& card, int listIndex) override;
    void OnSetSide(Side side) override;

private:
    void OnFlipAnimationEnded();
    Vec2 LockPosition(int slot, int lockCount) const;
    Task<> AnimateOpenLock(int lockIndex, int currentLockCount);

    Ref<Animator> animator;
    std::vector<Ref<Animator>> locks;
    // Parallel to locks: the same slot number picks the animator, base and hook of one lock.
    std::vector<Ref<Image>> lockBases, lockHooks;
    std::vector<Sprite> baseSprites, hookSprites;
    int locksOffset = 30;
    Action onFlipEnded, onLockEnded;
};

}  // namespace Halvery::Vantrel::Views
