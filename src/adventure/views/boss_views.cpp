/*
 * Shows a boss's portrait with its mastery star, and the player's portrait, type and energy beside
 * the boss selection. The portrait view passes its opponent on to the star, which remembers the
 * mastery and can later animate the step up to it. Populate has to come before an animation, since
 * the star animates towards the value stored there.
 */
#include "adventure/views/boss_views.hpp"

#include "adventure/data/adventure_opponent.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "app/asset_utility.hpp"
#include "app/audio/sound_id.hpp"
#include "engine/scene/binder.hpp"
#include "home/profile/thaumer_type_icon.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "player/views/energy_counter_view.hpp"

namespace Halvery::Zelvora::Views {

REGISTER_COMPONENT(PelkBossMasteryStar);
REGISTER_COMPONENT(PelkAdventureOpponentPortraitView);
REGISTER_COMPONENT(PlayerStatsView);

void PelkBossMasteryStar::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("star", starImage);
    bind("wins", progressText);
    bind.Attribute("starsImages", starsImages);
    bind.Attribute("startingScale", startingScale);
    bind.Attribute("scaleDown", scaleDown);
    bind.Attribute("scaleUp", scaleUp);
    bind.Attribute("scaleDownTween", starScaleDownTweenConfig);
    bind.Attribute("scaleUpTween", starScaleUpTweenConfig);
    bind.Attribute("scaleToOneTween", starScaleToOneTweenConfig);
}

void PelkBossMasteryStar::Populate(const AdventureOpponent& opponent, bool mustPlayUnlockAnimation) {
    mastery = opponent.Mastery();
    // The stored mastery is already the new one; only the display is held back. With a mastery of
    // 5 and an animation to follow, the text starts at 4 and PlayProgressAnimation brings it to 5.
    RefreshProgress(mustPlayUnlockAnimation ? mastery - 1 : mastery);
}

void PelkBossMasteryStar::RefreshProgress(int shownMastery) {
    const auto tier = static_cast<std::size_t>(PelkAdventureManager::GetMasteryTier(shownMastery));
    // A tier beyond the last sprite uses the last one: with four sprites, tier 5 shows index 3.
    starImage->SetSprite(starsImages.at(std::min(tier, starsImages.size() - 1)));
    SetText(progressText, fmt::format("{}/{}", shownMastery, PelkAdventureManager::MaxMasteryIndex));
}

// The new count and sprite appear at once, and the scaling only draws attention to them. With the
// default values the star jumps to 1.3, shrinks to 0.7, grows to 1.3 and settles at 1, so it ends
// at its normal size whatever the settings are. The callback runs after the last step.
void PelkBossMasteryStar::PlayProgressAnimation(Action callback) {
    RefreshProgress(mastery);
    Node& star = starImage->GetNode();
    star.SetLocalScale(startingScale);
    const auto scaleTo = [&](float scale, const SimpleTweenConfig& config) {
        return Tweens::Scale(star, scale, config.Time).SetEase(config.Easing);
    };
    Sequence(*this)
        .Append(scaleTo(scaleDown, starScaleDownTweenConfig))
        .Append(scaleTo(scaleUp, starScaleUpTweenConfig))
        .Append(scaleTo(1, starScaleToOneTweenConfig))
        .OnComplete(std::move(callback));
}

void PelkAdventureOpponentPortraitView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind("portrait", portrait);
    bind("starFlyEnd", starFlyEnd);
    bind("mastery", masteryStar);
    bind.OnClick("select", [this] {
        if (clicked) clicked();
    });
}

void PelkAdventureOpponentPortraitView::Populate(const AdventureOpponent& opponent, Action onButtonClicked) {
    // Replaces the action of the previous opponent, so a view that is populated again does not
    // select the old one. An empty action makes the button do nothing.
    clicked = std::move(onButtonClicked);
    AssetUtility::SetPortraitImage(portrait, opponent, true);
    // The portrait shows the full mastery straight away. A caller that wants the win animated
    // populates the star itself through BossMasteryProgress.
    masteryStar->Populate(opponent, false);
}

Task<> PelkAdventureOpponentPortraitView::AnimateLock(Action callback) {
    PlaySound(SoundId::Discovery);
    SetLocked(false);
    animator->SetBool("JustUnlocked", true);
    // The callback depends on the animator entering this state; until then the coroutine waits and
    // JustUnlocked stays set. The flag is cleared afterwards so that it does not trigger the
    // unlock look again.
    co_await WaitUntil([this] { return animator->IsInState("OpponentButton_Selected"); });
    animator->SetBool("JustUnlocked", false);
    callback();
}

void PlayerStatsView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("playerPortrait", portrait);
    bind("playerType", typeIcon);
    bind("energy", energyCounter);
}

void PlayerStatsView::Populate(const std::string& buyEnergyContext) {
    const Player& player = CurrentPlayer();
    AssetUtility::SetPortraitImage(portrait, player);
    typeIcon->SetAlchemyType(player);
    energyCounter->Initialize(buyEnergyContext);
}

void PlayerStatsView::PlayEnergyRechargeAnimation() {
    energyCounter->PlayRechargeAnimation();
}

}  // namespace Halvery::Zelvora::Views
