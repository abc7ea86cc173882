/*
 * Sets up a battle's two sides, starts it and carries out its hand, damage and class power rules.
 * The constructor does the setup, asking the mode for what differs between game modes; `StartGame`
 * then deals the first hand. The manager and its mode work on the same two `Combatant` objects, so
 * a card moved by one is at once seen by the other. Each new manager also registers itself as the
 * current battle, and the status effects of both sides are mirrored into the crash reports.
 */
#include "battle/rules/battle_manager.hpp"

#include <algorithm>
#include <cmath>

#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "battle/rules/battle_config_schedule.hpp"
#include "battle/rules/effects/battleground_effects.hpp"
#include "battle/rules/pvp_power.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/crash_reports.hpp"
#include "engine/render/sprite.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

struct LatestBattle {
    Ref<BattleManager> Manager;
};

/// What a crash report says of the battle's status effects.
struct StatusEffectsCravelContext {
    std::string PlayerEffects;
    std::string OpponentEffects;

    void Fields(auto& field) {
        field("PlayerEffects", PlayerEffects);
        field("OpponentEffects", OpponentEffects);
    }
};

// Gives one "name: turns" text per effect, such as "Burn: 2, Shield: 1", and an empty text for a
// side without effects.
std::string DescribeEffects(const Combatant& side) {
    std::vector<std::string> texts;
    for (const StatusEffectPtr& effect : side.StatusEffects) {
        texts.push_back(fmt::format("{}: {}", effect->PowerEffectName(), effect->TurnsRemaining()));
    }
    return Join(texts, ", ");
}

// Both sides must have a `Card` by now, as it is read unchecked. An attack of 7 against a defense
// of 4 passes 3 to `TakeDamage`, and 3 against 5 passes 0 rather than a negative number that could
// heal. What is stored and returned is the answer of `TakeDamage`, not the raw difference.
int Clash(std::string_view attackerLabel, const Combatant& attacker, Combatant& defender) {
    const int attack = attacker.Card->AttackPower;
    const int defense = defender.Card->DefensePower;
    defender.ConflictDamageTaken = defender.TakeDamage(std::max(attack - defense, 0));
    Log::Info("{} dealt {} => ({} ATK vs {} DEF)", attackerLabel, defender.ConflictDamageTaken, attack, defense);
    return defender.ConflictDamageTaken;
}

// The limit moves by the same delta as the health change, so a boost is not cut off at the old
// limit. A negative delta lowers both.
void ChangeHealthAndItsLimit(Combatant& side, int delta) {
    side.IncrementHealthUnmitigated(delta);
    side.MaxHealth += delta;
}

}  // namespace

BattleManager::BattleManager(std::shared_ptr<Battle::BattleMode> mode, PelkAdventureProgressIdentifier progressId,
                             PlayerPtr playerData)
    : ProgressId(std::move(progressId)),
      battleMode(std::move(mode)),
      player(playerData ? std::move(playerData) : PlayerPtr(PlayerDataManager::Instance().Player())) {
    // This has to come before `Initialize`, which already reads the player's name for its log
    // line.
    if (!player) throw std::logic_error("A battle needs a player");
    Initialize();
}

BattleManager::BattleManager(std::shared_ptr<Battle::BattleMode> mode, PlayerPtr playerData)
    : BattleManager(std::move(mode), PelkAdventureProgressIdentifier{}, std::move(playerData)) {}

Ref<BattleManager> BattleManager::Instance() {
    return Global<LatestBattle>().Manager;
}

// The order matters. The mode must know its manager before `GetAttackDeck`, which reads the player
// through it. Both sides need their `Data` before the loop takes the limits from it, and
// `OnBattleSetup` comes after that because it draws the opponent's first hand.
void BattleManager::Initialize() {
    Global<LatestBattle>().Manager = this;
    Log::Info("{} Initialize with mode {}, player {} vs opponent {}", LogTag, BattleModeName(), player->PlayerName,
              Opponent().Name);
    battleMode->Initialize(*this);
    CardList attackDeck = battleMode->GetAttackDeck();
    SetUpOpponent();
    SetUpPlayer(std::move(attackDeck));
    for (Combatant* side : {&CombatPlayer, &CombatOpponent}) {
        side->ComboBonus = -1;
        side->MaxComboMeter = side->Data.MaxComboMeter;
        side->MaxHealth = side->Data.GetStartingHealth();
        side->OnStatusEffectAppended = WhileAlive([this] { UpdateCravelContextStatusEffects(); });
    }
    battleMode->OnBattleSetup();

    // Null is a normal result and means a battle without a battleground; readers of this field
    // check for it.
    BattleEffectConfig = BattleConfigSchedule::GetActiveBattleConfigForMode(*battleMode);
    Log::Info("{} - Starting battle with config: {}", LogTag,
              BattleEffectConfig ? BattleEffectConfig->DisplayName : "None");
    // Published once here as well, so that a crash report describes this battle even before an
    // effect is appended.
    UpdateCravelContextStatusEffects();
}

// The opponent starts each battle at its full starting health. Its deck and hand are not filled
// here but later, by the mode's `OnBattleSetup`.
void BattleManager::SetUpOpponent() {
    CombatOpponent.Data = CombatantData(battleMode->Opponent);
    CombatOpponent.AbilityAnimation = OpponentThaumerAbilityAnimation;
    CombatOpponent.CanLobotomize = [] { return true; };
    CombatOpponent.SetHealth(CombatOpponent.Data.GetStartingHealth());
}

// The player's health is left to the mode, which may carry it over from an earlier battle.
void BattleManager::SetUpPlayer(CardList attackDeck) {
    CombatPlayer.Data = CombatantData(player);
    CombatPlayer.AbilityAnimation = PlayerThaumerAbilityAnimation;
    // The mode is asked when the power is used, not now. A side with an infinite deck cannot have
    // cards removed from it for good.
    CombatPlayer.CanLobotomize = [mode = Ref<Battle::BattleMode>(battleMode)] { return !mode->IsInfiniteDeck(); };
    // The copy must be made first, since the next line moves `attackDeck` away.
    CombatPlayer.OriginalDeck = Combatant::CloneDeckCardsAndShuffle(attackDeck, false);
    CombatPlayer.ShuffledDeck = std::move(attackDeck);
}

bool BattleManager::IsTutorialBattle() const {
    return !IsTestBattle() && !TutorialManager::Instance().MainTutorialCompleted();
}

// The battle id must exist before the hand is dealt, because a dead hand reports it as its play
// id. `MulliganShown` is cleared before `CheckNewUserFlow`, which sets it again in a tutorial
// battle; the other way round the tutorial would lose the flag.
void BattleManager::StartGame() {
    battleMode->OnGameStart();
    BattleStartTime = TimeManager::Instance().GetCurrentTimeTotalSeconds();
    BattleGUID = PlayerDataManager::GetOrSetUUID();
    MulliganShown = false;
    CheckNewUserFlow();
    battleMode->RefillHand(Battle::BattleMode::MaxHandSize, DrawStep::FirstHand);
    SendBattleEvent(BattlePhase::BATTLE_START);
    // Checked after the start event, so a battle that ends right here has still reported its
    // start.
    if (CombatPlayer.Hand.empty() || CombatOpponent.Hand.empty()) ConcludeBattleChecks(true);
}

// An entry for All passes the test twice and creates two separate effects, so the turns left on
// one side do not touch the other. An entry whose effect cannot be created is skipped and the rest
// still apply.
void BattleManager::ApplyBattlegroundEffects() {
    if (!BattleEffectConfig) return;
    for (const BattlegroundEffectEntry& entry : BattleEffectConfig->BattlegroundEffects) {
        for (const auto side : {BattlegroundTarget::Player, BattlegroundTarget::Opponent}) {
            if (entry.Target != side && entry.Target != BattlegroundTarget::All) continue;
            if (auto effect = BattlegroundEffectUtils::CreateBattlegroundEffect(entry)) {
                Side(side == BattlegroundTarget::Player).AddOrOverwriteStatusEffect(std::move(effect));
            }
        }
    }
}

// Marking the mulligan as shown keeps it from being offered in the tutorial. The flags are only
// ever raised here, never cleared.
void BattleManager::CheckNewUserFlow() {
    if (IsTutorialBattle()) TutorialMode = MulliganShown = true;
}

// The exchange leaves the hand truly empty, where moving from the cards alone would leave null
// pointers in it. The cards join the end of the pile in hand order, unshuffled.
void BattleManager::EmptyPlayerHand() {
    std::ranges::move(std::exchange(CombatPlayer.Hand, {}), std::back_inserter(CombatPlayer.ShuffledDeck));
}

void BattleManager::RedrawCardsOnStart() {
    EmptyPlayerHand();
    // Without this shuffle the returned cards would stay together at the end of the pile.
    RulesRandom().Shuffle(CombatPlayer.ShuffledDeck);
    battleMode->RefillHand(Battle::BattleMode::MaxHandSize, DrawStep::Mulligan);
    didRedraw = true;
}

void BattleManager::RedrawCardsOnDeadHand() {
    EmptyPlayerHand();
    battleMode->RefillHand(Battle::BattleMode::MaxHandSize, DrawStep::DeadHand);
}

int BattleManager::ApplyPlayerDamageToOpponent() {
    return Clash("Player", CombatPlayer, CombatOpponent);
}

int BattleManager::ApplyOpponentDamageToPlayer() {
    return Clash("Opponent", CombatOpponent, CombatPlayer);
}

// The value is cut to a whole number first, so 2.9 counts as 2. A name that matches no branch
// changes nothing, and so does a lobotomy that the performer may not do; the name is returned in
// both cases, so it is no proof that something happened.
std::string BattleManager::PerformPVPPower(Combatant& performer, Combatant& receiver) {
    const std::string& name = performer.Data.PVPPower;
    const int value = static_cast<int>(performer.Data.GetCurrentPVPPowerValue());
    if (name == PVPPower::MasterHealerPower) {
        ChangeHealthAndItsLimit(performer, value);
    } else if (name == PVPPower::ComboMasterPower) {
        performer.SetComboCount(performer.ComboCount() + value);
        // Caps the sum at the meter: with a meter of 5, a count of 3 and a value of 4 end at 5.
        performer.SetComboCount(std::min(performer.ComboCount(), performer.MaxComboMeter));
    } else if (name == PVPPower::MasterEnchanterPower) {
        ++performer.MaxComboMeter;
    } else if (name == PVPPower::MasterElementalistPower) {
        ChangeHealthAndItsLimit(receiver, -value);
    } else if (name == PVPPower::LobotomizerPower && performer.CanLobotomize()) {
        // Replaces the earlier list rather than adding to it.
        LobotomizedCards = receiver.TakeFromDeck(value);
    }
    return name;
}

// Halves round to the even neighbour in the default rounding mode. With a factor of 1.5, a base of
// 5 gives 7.5, so 8 in total and a bonus of 3; a base of 3 gives 4.5, so 4 in total and a bonus of
// 1. Without the quick learner power the factor is 1 and the bonus 0.
BattleExperience BattleManager::GetBattleExperience() const {
    const int base = Opponent().GetExpReward();
    const float factor = player->PVPPowerName == PVPPower::QuickLearnerPower ? player->GetCurrentPVPPowerValue() : 1;
    const int total = static_cast<int>(std::nearbyint(factor * static_cast<float>(base)));
    return {base, total, total - base};
}

// Sprites are looked up in the art library, never on disk, so no name from the game data can leave the assets.
Sprite BattleManager::GetBackgroundForBattle() const {
    // A blank background in the config counts as none, so the mode's own key is used.
    const bool isConfigured = BattleEffectConfig && !IsBlank(BattleEffectConfig->BattleBackground);
    const std::string key = isConfigured ? BattleEffectConfig->BattleBackground : battleMode->GetBackgroundKey();
    if (const std::string* name = GameDataManager::Instance().BattleBackgrounds().Find(key)) {
        return Sprite::Load("Sprites/BattleBackgrounds/" + *name);
    }
    // Only a configured name may also be a sprite's own name, for which a ".png" ending is
    // dropped: "Cave.png" is looked up as "Cave". A mode's key that is not in the table ends in
    // the warning.
    const Sprite own =
        isConfigured ? Sprite::Find(key.ends_with(".png") ? key.substr(0, key.rfind('.')) : key) : nullptr;
    if (!own) Log::Warning("BattleManager - Could not find background for battle: {}", key);
    return own;
}

void BattleManager::UpdateCravelContextStatusEffects() const {
    const StatusEffectsCravelContext context{DescribeEffects(CombatPlayer), DescribeEffects(CombatOpponent)};
    CrashReports().SetContext("battleStatusEffects", ToJson(context));
}

}  // namespace Halvery::Vantrel
