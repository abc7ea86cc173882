#pragma once

#include <vector>

#include "adventure/pelk_adventure_manager.hpp"
#include "cards/views/base_card_view.hpp"
#include "engine/animation/animator.hpp"
#include "framework/animation/tween_utils.hpp"

namespace Halvery::Zelvora::Views {

/// The arc on which a star flies from a prize card to the boss's portrait. The offsets are fractions.
struct PelkBossRewardStarsCurveData {
    SimpleTweenConfig StarsTweenConfig;
    float MaxXOffset = -100;
    float Waypoint0Offset = 1;
    float OffsetA = 0.5f, OffsetB = 0.5f, OffsetC = 0.5f, OffsetDx = 0.5f, OffsetDy = 0.5f;

    /// Two curves, as `Tweens::FollowPath` takes them.
    std::vector<Vec3> PathBetween(Vec3 start, Vec3 end) const;
};

/// A prize of a boss: face down under the stars still to be won, or face up once it can drop.
class CardBossRewardView : public BaseCardView {
public:
    // Set these before populating.
    PelkBossRewardStarsCurveData CurveData;
    MasteryTier Tier = MasteryTier::Bronze;
    int Quantity = 0;

    /// Shows the last `count` stars of the tier's group.
    void SetStars(int count, MasteryTier tier);
    void SetLocked(bool value);
    void Flip(Action callback = {});
    /// Flies the first of the stars on show away; `lockCount` is how many then remain.
    void UnlockStar(int lockCount, Node& endPoint, Action starAnimationEnded);

    void OnReturn(Ostrell::Tamber::PooledObject& pooled) override;

private:
    struct Flight {
        Ref<Node> Star;
        Ref<Node> Group;
        int SiblingIndex = 0;
        Placement Home;
        Tween Motion;
    };

    void Bind(Binder& bind) override;
    void OnEnable() override;
    void OnPopulate(const CardPtr& card, int listIndex) override;
    void OnSetSide(Side side) override;
    void OnFlipEnded();
    void PutStarBack();

    Ref<Image> frontImage, artImage, backImage;
    Ref<Animator> animator;
    Ref<Node> starsContainer;
    std::vector<Ref<Node>> starsTierObjects;
    Ref<Node> decorations;
    Ref<Label> quantityText;
    Ref<Node> currentStars;
    Action flipEnded;
    Flight flight;
};

}  // namespace Halvery::Zelvora::Views
