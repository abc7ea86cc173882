/*
 * Lets any battle code show a shared effect through static functions, which find the handler
 * through a global reference that Awake sets, so none may be called before that. As a kind has a
 * single node, showing it again takes it away from its earlier use. GetEffect may hang the node
 * under another parent, and ResetEffects hides it and brings it home.
 */
#include "battle/scene/battle_effects_handler.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

Ref<BattleEffectsHandler>& CurrentHandler() {
    return Global<Ref<BattleEffectsHandler>>();
}

}  // namespace

REGISTER_COMPONENT(BattleEffectsHandler);

void BattleEffectsHandler::Bind(Binder& bind) {
    // The enum's order is the array's index, so entry 0 binds the child named
    // Particles_FusionPowersDamage.
    for (int kind = 0; Ref<Node> & instance : fxInstances) bind(fmt::format("{}", BattleFX{kind++}), instance);
}

void BattleEffectsHandler::Awake() {
    CurrentHandler() = this;
}

Node& BattleEffectsHandler::GetEffect(BattleFX fxType, Node* newParent) {
    Node& effect = *CurrentHandler()->fxInstances.at(static_cast<std::size_t>(fxType));
    if (newParent) effect.SetParent(newParent, Keep::World);
    effect.SetActive(true);
    return effect;
}

Node& BattleEffectsHandler::ShowAt(BattleFX fxType, Vec3 position) {
    // Hiding first makes the later activation a real change even if the effect is still showing,
    // and takes the node back from a borrowed parent.
    ResetEffects({fxType});
    Node& effect = GetEffect(fxType);
    effect.SetWorldPosition(position);
    return effect;
}

void BattleEffectsHandler::ResetEffects(std::initializer_list<BattleFX> effects) {
    const BattleEffectsHandler& handler = *CurrentHandler();
    for (const BattleFX kind : effects) {
        Node& effect = *handler.fxInstances.at(static_cast<std::size_t>(kind));
        effect.SetActive(false);
        if (effect.Parent() != &handler.GetNode()) effect.SetParent(&handler.GetNode(), Keep::World);
    }
}

}  // namespace Halvery::ThaumerCore::Battle
