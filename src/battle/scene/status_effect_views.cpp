/*
 * Shows a combatant's status effects as pooled icons and plays animator clips on them. The grid
 * gives each effect an icon, keeps one empty icon at the end and finds icons by effect name. To
 * play a clip, an icon first stores the views it may touch. The clip's events then call handlers
 * bound here, which read those views and add the animations they start to a shared list. The play
 * call waits for the clip and afterwards for that list, so both must be set up before the clip
 * starts.
 */
#include "battle/scene/status_effect_views.hpp"

#include "app/asset_utility.hpp"
#include "app/audio/sound_id.hpp"
#include "battle/rules/effects/status_effects.hpp"
#include "battle/scene/animation_skipper.hpp"
#include "battle/scene/battle_combatant_hud.hpp"
#include "battle/scene/battle_hand_view.hpp"
#include "battle/scene/battle_screen.hpp"
#include "battle/scene/card_battle_view.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/animation/animator.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/utility/utility.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

constexpr Vec2 EffectToolTipSize{400, 240};
constexpr float EffectToolTipOffset = 40;

}  // namespace

REGISTER_COMPONENT(BattleStatusEffectIcon);
REGISTER_COMPONENT(BattleStatusEffectsDisplayGrid);
REGISTER_COMPONENT(StatusEffectDoober);

void BattleStatusEffectIcon::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("effectImage", statusEffectImageIcon);
    bind("turnsRemaining", turnsRemainingText);
    bind("buffGlow", buffVFXContainer);
    bind("debuffGlow", debuffVFXContainer);
    bind.Self(animator);
    bind.Attribute("showTurnsRemaining", showTurnsRemaining);
    bind.OnClick("effectImage", &BattleStatusEffectIcon::ShowToolTip);
    BindAwaitedEvents(bind);
    BindRefreshEvents(bind);
}

// The handlers bound here add tasks to additionalAwaitedAnimations and so prolong the running
// clip's wait, unlike those in BindRefreshEvents.
void BattleStatusEffectIcon::BindAwaitedEvents(Binder& bind) {
    // The skip test runs when the event fires, not when it is bound. The inner handler owns its
    // callback and captures nothing by reference, since it outlives this call.
    const auto unlessSkipped = [&](std::string_view event, std::function<void(const std::string&)> play) {
        bind.Method(event, [this, play = std::move(play)](const Message& message) {
            if (!context.BattleAnimationSkipper->ShouldSkipAnimationEvents()) play(message.Text);
        });
    };
    const auto playOnHUD = [this](const Ref<BattleCombatantHUD>& hud, const std::string& name) {
        additionalAwaitedAnimations.push_back(hud->PlayPowerEffectAnimationAsync(name));
    };
    const auto playOnCard = [this](const Ref<CardBattleView>& card, const std::string& name) {
        additionalAwaitedAnimations.push_back(
            card->PlayPowerEffectAnimationAsync(name, context.BattleAnimationSkipper));
    };
    // The helper is copied into the handler because the local one is gone by the time the event
    // fires. The context is read through this at that moment, so the views are those of the clip
    // now playing.
    unlessSkipped("AnimationEventTriggerOwnHUDPowerEffect",
                  [=, this](const std::string& name) { playOnHUD(context.OwnerHUD, name); });
    unlessSkipped("AnimationEventTriggerRivalHUDPowerEffect",
                  [=, this](const std::string& name) { playOnHUD(context.RivalHUD, name); });
    unlessSkipped("AnimationEventTriggerOwnCardPowerEffect",
                  [=, this](const std::string& name) { playOnCard(context.OwnerVsCardView, name); });
    unlessSkipped("AnimationEventTriggerRivalCardPowerEffect",
                  [=, this](const std::string& name) { playOnCard(context.RivalVsCardView, name); });
    unlessSkipped("AnimationEventTriggerHandCardsPowerEffect",
                  [this](const std::string& name) { TriggerHandCardsPowerEffect(name); });
    unlessSkipped("AnimationEventSmartTriggerHandCardsArrowEffect", [this](const std::string&) {
        // A debuff plays "CardPowerEffectArrowsDownHandView", any other effect the "Up" one.
        TriggerHandCardsPowerEffect(
            fmt::format("CardPowerEffectArrows{}HandView", statusEffect->IsDebuff() ? "Down" : "Up"));
    });
    unlessSkipped("AnimationEventSmartTriggerHandCardsStatEffect",
                  [this](const std::string&) { TriggerHandCardsPowerEffect("CardStatDualPulseIncreaseHandView"); });
    // Bound without the skip test, because this event moves cards into the hand and is more than a
    // visual effect.
    bind.Method("AnimationEventDrawExtraCards", &BattleStatusEffectIcon::DrawExtraCards);
}

// These handlers run even while animation events are being skipped, so the views still catch up
// with the state of the battle. The clip does not wait for them.
void BattleStatusEffectIcon::BindRefreshEvents(Binder& bind) {
    bind.Method("AnimationEventUpdateHandCardsStats",
                [this](const Message&) { context.BattleHandView->UpdateCardStats(); });
    bind.Method("AnimationEventRefreshOwnHUD", [this](const Message&) { context.OwnerHUD->Refresh(); });
    bind.Method("AnimationEventRefreshRivalHUD", [this](const Message&) { context.RivalHUD->Refresh(); });
    bind.Method("AnimationEventUpdateCardStats", [this](const Message&) {
        context.OwnerVsCardView->UpdateStats(context.OwnerCombatant->Card);
        context.RivalVsCardView->UpdateStats(context.RivalCombatant->Card);
    });
    bind.Method("AnimationEventTriggerStatusEffectActivatedSound",
                [this](const Message&) { PlaySound(statusEffect->GetStatusEffectActivatedSoundId()); });
    bind.Method("AnimationEventTriggerStatusEffectTweenToRivalHUD", [this](const Message& event) {
        context.RivalHUD->AnimateStatusEffectToStatusEffectDoober(event.Text, GetNode());
    });
}

void BattleStatusEffectIcon::OnDisable() {
    // The field is not cleared here: that is left to the OnClosed handler from ShowToolTip.
    if (toolTip) toolTip->Release();
}

void BattleStatusEffectIcon::SetStatusEffect(StatusEffectPtr effect) {
    statusEffect = std::move(effect);
    RefreshIcon();
}

void BattleStatusEffectIcon::RefreshIcon() {
    const IBattleStatusEffect* effect = statusEffect.get();
    // The number appears only for a finite effect with turns left. The null test comes first, as
    // an empty slot has no effect to ask.
    const bool showsTurns = effect && showTurnsRemaining && effect->TurnsRemaining() > 0 && !effect->IsInfiniteTurns();
    SetActive(statusEffectImageIcon, effect != nullptr);
    statusEffectImageIcon->SetSprite(effect ? effect->GetIcon() : Sprite());
    SetText(turnsRemainingText, showsTurns ? std::to_string(effect->TurnsRemaining()) : std::string());
    buffVFXContainer->SetActive(effect && !effect->IsDebuff());
    debuffVFXContainer->SetActive(effect && effect->IsDebuff());
    // Takes the animator out of whatever clip it played last, such as "Expired", before the icon
    // shows its new content.
    animator->Play("Idle");
}

Image& BattleStatusEffectIcon::ImageIcon() const {
    return *statusEffectImageIcon;
}

void BattleStatusEffectIcon::SetSpeed(float speed) {
    animator->SetSpeed(speed);
}

// Without a name an effect must be set, since the state's name then comes from it. An icon plays
// one clip at a time, because a second call would replace the context and the list that the first
// one uses.
Task<> BattleStatusEffectIcon::PlayEffectAnimationAsync(AnimationContext animationContext,
                                                        std::string effectAnimationName) {
    // Both members must be ready before Play, as the clip's events read the one and fill the
    // other.
    context = std::move(animationContext);
    additionalAwaitedAnimations.clear();
    std::string state = effectAnimationName.empty() ? statusEffect->TriggerEffectName() : effectAnimationName;
    if (!animator->HasState(state)) {
        Log::Warning(
            "EFFECT animation not found/configured for {}, using fallback EFFECT animation TriggerEffectDefault",
            state);
        state = "TriggerEffectDefault";
    }
    // Lives until the coroutine ends, so the section covers the clip and also the animations that
    // its events have added.
    const SkippableSection section(
        context.BattleAnimationSkipper, {state, this},
        {.Category = SkippableAnimationCategory::StatusEffectTrigger, .ActiveAnimator = animator});
    animator->Play(state);
    // The icon outlives the battle in its pool, so this wait must not count on the scene's unloading to end it.
    co_await animator->WaitUntilStateFinishes(state, CancellationToken::OnDestroy(*context.BattleScreen));
    // Taken only now, when the clip has finished and its events have had their chance to add
    // tasks. The exchange leaves the member empty for the next clip.
    co_await WhenAll(std::exchange(additionalAwaitedAnimations, {}));
}

void BattleStatusEffectIcon::TriggerHandCardsPowerEffect(const std::string& name) {
    // An effect that does not act on cards, or no effect at all, gives null here and the event
    // does nothing.
    const auto* cardEffect = dynamic_cast<const IBattleCardStatusEffect*>(statusEffect.get());
    if (!cardEffect) return;
    const CardList affected =
        cardEffect->DetermineHandCardsAffectedByPowerEffect(*context.OwnerCombatant, *context.RivalCombatant);
    for (int index = 0; index < context.BattleHandView->CardViewCount(); ++index) {
        const Ref<CardBattleView> view = context.BattleHandView->GetCardView(index);
        // Views are matched by the card they show and not by index, so the affected list may have
        // any order.
        if (!HoldsCard(affected, view->CurrentModel())) continue;
        additionalAwaitedAnimations.push_back(
            view->PlayPowerEffectAnimationAsync(name, context.BattleAnimationSkipper));
    }
}

void BattleStatusEffectIcon::DrawExtraCards() {
    // The rival's cards move in the model alone. For the player the screen also animates the move,
    // and the clip's wait includes it.
    if (!context.IsPlayer) return context.OwnerCombatant->MoveAdditionalCardsIntoHand();
    additionalAwaitedAnimations.push_back(
        context.BattleScreen->MoveAdditionalCardsToHandFromPowers(context.OwnerCombatant));
}

void BattleStatusEffectIcon::ShowToolTip() {
    // An empty slot has nothing to explain, and an open tooltip blocks a second one until its
    // OnClosed handler has emptied the field.
    if (!statusEffect || !ToolTipContainer || toolTip) return;
    const std::string name = statusEffect->ParentDisplayName();
    const std::string description = statusEffect->GetTooltipDescription();
    if (description.empty()) return Log::Error("{} status effect is missing tooltip description", name);
    toolTip = TakeFromPool<ToolTipView>(PoolType::ToolTipView, ToolTipContainer.Get());
    // Emptying the field lets the next click open a tooltip again. Unsubscribing matters because
    // the view comes from a pool: its next user's closing must not call this icon.
    toolTip->OnClosed.Subscribe(this, [this] { std::exchange(toolTip, {})->OnClosed.Unsubscribe(this); });
    toolTip->Initialize(statusEffectImageIcon->GetNode(),
                        fmt::format("{} {}", Utility::GetStringInColor(name + ":", "FFF200"), description),
                        ToolTipView::Pointing::Up, EffectToolTipSize, EffectToolTipOffset, -1, ToolTipContainer.Get());
}

void BattleStatusEffectsDisplayGrid::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("toolTipContainer", toolTipContainer);
}

void BattleStatusEffectsDisplayGrid::OnDestroy() {
    // An idle icon must not keep a finished battle's effect, and through it its cards.
    for (const auto& icon : icons) {
        if (icon) icon->SetStatusEffect(nullptr);
    }
    ReturnToPool(icons);
}

void BattleStatusEffectsDisplayGrid::SetStatusEffects(std::vector<StatusEffectPtr> effects) {
    statusEffects = std::move(effects);
    RefreshGridLayout();
}

// Brings the number of icons to one more than the effects, so three effects need four icons, then
// assigns every slot anew.
void BattleStatusEffectsDisplayGrid::RefreshGridLayout() {
    const std::size_t slots = statusEffects.size() + 1;
    // Surplus icons leave from the front. When A, B, C shrinks to B, C, the icon of A goes and the
    // others keep their effects; after any other removal the loop below reassigns them.
    while (icons.size() > slots) {
        icons.front()->SetStatusEffect(nullptr);
        ReturnToPool(icons.front());
        icons.erase(icons.begin());
    }
    while (icons.size() < slots) {
        icons.push_back(TakeFromPool<BattleStatusEffectIcon>(PoolType::BattleStatusEffectIcon, &GetNode()));
        // A pooled icon may still carry the container and speed of an earlier grid, so both are
        // set each time one is taken.
        icons.back()->ToolTipContainer = toolTipContainer;
        icons.back()->SetSpeed(speed);
    }

    effectNameToStatusEffect.clear();
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const StatusEffectPtr effect = slot < statusEffects.size() ? statusEffects[slot] : nullptr;
        icons[slot]->SetStatusEffect(effect);
        // If two effects share a name, the later icon is the one that can be found.
        if (effect) effectNameToStatusEffect[effect->PowerEffectName()] = icons[slot];
    }
}

void BattleStatusEffectsDisplayGrid::SetSpeed(float value) {
    // Kept as well as passed on, so that icons taken from the pool later get the same speed.
    speed = value;
    for (const auto& icon : icons) icon->SetSpeed(speed);
}

Ref<BattleStatusEffectIcon> BattleStatusEffectsDisplayGrid::GetStatusEffectIcon(const std::string& effectName) const {
    // After a layout the last icon is the empty slot. Before the first layout there is none, and
    // the result is null.
    if (effectName == NextKey) return icons.empty() ? nullptr : icons.back();
    const auto found = effectNameToStatusEffect.find(effectName);
    return found == effectNameToStatusEffect.end() ? nullptr : found->second;
}

// Needs a layout to have run: an unknown name falls back to the empty slot, which must exist by
// then.
Node& BattleStatusEffectsDisplayGrid::GetNextOpenStatusEffectIconSlot(const std::string& effectName) const {
    const auto icon = GetStatusEffectIcon(effectName);
    return (icon ? icon : GetStatusEffectIcon(NextKey))->GetNode();
}

Task<> BattleStatusEffectsDisplayGrid::AnimateRemovedStatusEffects(
    const std::vector<StatusEffectPtr>& updatedEffects, const StatusEffectAnimationContext& animationContext) {
    std::vector<Task<>> expiries;
    for (const auto& [name, icon] : effectNameToStatusEffect) {
        // Effects are compared by name, so one that was replaced by another object of the same
        // name does not expire.
        if (icon && std::ranges::count(updatedEffects, name, &IBattleStatusEffect::PowerEffectName) == 0)
            expiries.push_back(icon->PlayEffectAnimationAsync(animationContext, "Expired"));
    }
    return WhenAll(std::move(expiries));
}

void StatusEffectDoober::Bind(Binder& bind) {
    AnimatorDoober::Bind(bind);
    bind("effectImage", statusEffectImage);
}

void StatusEffectDoober::Initialize(const std::string& statusEffectName, const Node& startReference,
                                    const BattleStatusEffectIcon& endStatusEffectIcon, float speed) {
    AnimatorDoober::Initialize(startReference, endStatusEffectIcon.GetNode(), speed);
    // Takes the size of the icon it flies to, so that the copy matches it on arrival.
    statusEffectImage->GetNode().SetSize(endStatusEffectIcon.ImageIcon().GetNode().Size());
    // The asset name is in lower case: an effect named "Haste" loads "fusion_haste".
    statusEffectImage->SetSprite(AssetUtility::LoadFusionIconSpriteByFusionName("fusion_" + ToLower(statusEffectName)));
}

}  // namespace Halvery::ThaumerCore::Battle
