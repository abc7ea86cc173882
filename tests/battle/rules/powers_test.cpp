/*
 * Runs card powers and battleground effects through the battle rules and compares the resulting
 * figures with worked ones. Deal sets up a battle with fixed hands and piles, Configure overwrites
 * a power's numbers in the game data, and PlayCombos plays one turn and returns both sides as
 * text. The two big tables compare that snapshot with a turn without powers, or follow one of its
 * values over four turns. Own and Rival mean performer and receiver, so the same expectations
 * serve whether the player or the opponent performs. A battleground has to be set before Deal,
 * which hands its address to the battle.
 */
#include <gmock/gmock.h>

#include "app/audio/sound_id.hpp"
#include "battle/rules/battle_config_schedule.hpp"
#include "battle/rules/battle_fixture.hpp"
#include "battle/rules/battle_powers_handler.hpp"
#include "battle/rules/effects/battleground_effects.hpp"
#include "engine/render/sprite.hpp"

namespace Halvery::Vantrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

struct Number {
    Number(double value = 0, bool isPercent = false) : Value(static_cast<float>(value)), IsPercent(isPercent) {}

    float Value;
    bool IsPercent;
};

Number Percent(int percent) {
    return {percent / 100.0, true};
}

/// The performer plays the Raider (10/6) with the power against the Oracle (8/4). Both start at 20 of 40 health with 2
/// orbs, so without a power they end at 18 and 14, with 3 orbs each.
class PowersTest : public BattleFixture {
protected:
    using State = OrderedMap<std::string, std::string>;

    PowersTest() { UsePlainRules(); }

    // Gives each number a list with a single rank. A rank past the end of the list reads its last
    // entry, so the number holds whatever rank the fusion has. The change stays in the game data
    // for later battles of the same test.
    void Configure(const std::string& power, Number x, Number y = {}) {
        PowerInfo& info = GameData().FusionData().at(power);
        info.XRanks = {x.Value};
        info.XIsPercent = x.IsPercent;
        info.YRanks = {y.Value};
        info.YIsPercent = y.IsPercent;
    }

    // Sets isPlayer first, because Own and Rival choose their side by it. With 5 cards in hand and
    // 8 in the pile, a combo uses two and the refill draws two, which leaves 5 and 6 as the plain
    // counts.
    void Deal(bool performerIsPlayer) {
        isPlayer = performerIsPlayer;
        NewBattle([&](SparringMode& sparring) { sparring.OwnConfig = battleground ? &*battleground : nullptr; });
        Own().Hand = Cards({"Knight", "Axe", "Knight", "Axe", "Bow"});
        Own().ShuffledDeck = Cards({"Knight", "Axe", "Knight", "Axe", "Knight", "Axe", "Bow", "Bow"});
        Rival().Hand = Cards({"Witch", "Magic", "Witch", "Magic", "Bow"});
        Rival().ShuffledDeck = Cards({"Witch", "Magic", "Witch", "Magic", "Witch", "Magic", "Bow", "Bow"});
    }

    // Health and orbs are reset before the turn, so a snapshot shows what that turn did and not a
    // running total. Called without a name, it also clears the ability an earlier call left on the
    // Raider; what such a turn shows beyond the plain figures comes from effects that still run.
    State PlayCombos(const std::string& power = {}) {
        for (Combatant* side : {&Own(), &Rival()}) {
            side->SetHealth(20);
            side->SetComboCount(2);
        }
        Definition("Raider").FusionAbility = power;
        PlayTurn(isPlayer, Pick(isPlayer, "Knight", "Axe"), Pick(!isPlayer, "Witch", "Magic"));
        State state;
        Describe(state, "", Own());
        Describe(state, "rival.", Rival());
        state["shown"] = std::to_string(driver->Requests.size());
        return state;
    }

    // The prefix keeps the two sides apart in one map. The map keeps insertion order, so the order
    // of the calls here is the order in which expected strings must list their entries, as in
    // "health=20 armor=3 turns=1".
    static void Describe(State& state, const std::string& prefix, const Combatant& side) {
        const auto put = [&](const char* key, const auto& value) { state[prefix + key] = fmt::format("{}", value); };
        put("attack", side.Card->AttackPower);
        put("defense", side.Card->DefensePower);
        put("health", side.Health());
        put("armor", side.Armor());
        put("orbs", side.ComboCount());
        put("hand", side.Hand.size());
        put("pile", side.ShuffledDeck.size());
        put("banned", side.Hand.size() - side.GetPlayableHand().size());
        put("hidden", side.HasTrait(TraitsConstants::HidesComboPointsTrait));
        // Searching from the back reports the last hero in the hand. A hand without a hero writes
        // no entry, and Changes then has nothing to list for it.
        const auto hero = std::ranges::find_if(side.Hand.rbegin(), side.Hand.rend(), &AlchemyCard::IsChampionCard);
        if (hero != side.Hand.rend()) {
            put("hero", fmt::format("{}/{}", (*hero)->GetAttackModifiedByStatusEffects(),
                                    (*hero)->GetDefenseModifiedByStatusEffects()));
        }
        Names turns;
        for (const auto& effect : side.StatusEffects) turns.push_back(std::to_string(effect->TurnsRemaining()));
        put("turns", Join(turns, ","));
    }

    // Walks the later state alone, so an entry that has disappeared is not listed. Equal states
    // give an empty string, which is how a table row says that the power must not act.
    static std::string Changes(const State& before, const State& after) {
        Names changes;
        for (const auto& [key, value] : after) {
            if (before.ValueOr(key) != value) changes.push_back(key + "=" + value);
        }
        return Join(changes, " ");
    }

    // Takes hold at the next Deal. The parse result is dereferenced at once, so the parameters
    // must be valid JSON; null is valid and gives an effect without parameters.
    void EnterBattleground(const std::string& kind, const char* parameters) {
        battleground = {.BattlegroundEffects = {{kind, "", BattlegroundTarget::All, *ParseJson(parameters)}}};
    }

    void StartOnBattleground(bool performerIsPlayer) {
        Deal(performerIsPlayer);
        battle->ApplyBattlegroundEffects();
        driver->RunStartOfTurnEffects(false);
    }

    Combatant& Own() { return Side(isPlayer); }
    Combatant& Rival() { return Side(!isPlayer); }

    bool isPlayer = true;
    std::optional<BattleEffectConfig> battleground;
};

TEST_F(PowersTest, EveryPowerChangesTheBattleForEitherSide) {
    struct Case {
        std::string Power;
        Number X, Y;
        std::string Changes;
        /// Where the two sides' refills make them differ.
        std::optional<std::string> ChangesForOpponent = {};
    };
    // In the plain turn 10 against 4 costs the rival 6, and 8 against 6 costs the performer 2.
    // AllInAttack with 3 and 2 makes the Raider 13/4, so the rival ends at 20 - 9 = 11 and the
    // performer at 20 - 4 = 16. Large numbers test limits: Leech heals no more than the 6 dealt,
    // Reflect returns no more than the 2 taken, and Healer stops at 40. An empty string means a
    // missed condition: BackFoot acts at 20 of 40 health with a limit of 50%, but not with a limit
    // of 19.
    const Case cases[] = {
        {"AllInAttack", 3, 2, "attack=13 defense=4 health=16 rival.health=11"},
        {"AllInDefense", Percent(50), 99, "attack=0 defense=9 health=20 rival.health=20"},
        {"BackFoot", 1, Percent(50), "defense=7 health=19"},
        {"BackFoot", 1, 19, ""},
        {"CriticalHit", Percent(50), 20, "attack=15 rival.health=9"},
        {"WildSwing", 2, 20, "attack=12 rival.health=12"},
        {"PowerfulStrike", Percent(10), 0, "attack=11 rival.health=13"},
        {"Shell", Percent(25), 0, "defense=8 health=20"},
        {"Corrode", 9, 0, "rival.defense=0 rival.health=10"},
        {"Weaken", Percent(10), 0, "health=19 rival.attack=7"},
        {"Growth", 0, 0, "attack=6 defense=10 health=20 rival.health=18"},
        {"Shrink", 0.5, 0, "attack=9 defense=9 health=20 rival.health=15"},
        {"Panic", 2, 2, "attack=12 defense=8 health=20 rival.health=12"},
        {"SacrificialArmor", 1, 2, "defense=7 health=19 orbs=1"},
        {"SacrificialStrength", 4, 3, "attack=14 orbs=0 rival.health=10"},
        {"SacrificialStrength", 4, 4, ""},
        {"Absorb", 3, 0, "health=21 rival.health=11"},
        {"Healer", 99, 0, "health=40"},
        {"Leech", 9, 0, "health=24"},
        {"Momentum", Percent(50), 0, "health=21"},
        {"Pierce", Percent(25), 0, "rival.health=11"},
        {"Reinforce", 5, 2, "health=20 armor=3 turns=1"},
        {"Reflect", 9, 0, "rival.health=12"},
        {"Dodge", Percent(50), 0, "health=19"},
        {"Avoidance", 1, Percent(100), "health=20"},
        {"Avoidance", 0, Percent(100), ""},
        {"Poison", 3, 2, "rival.health=11 rival.turns=1"},
        {"Poison", 3, 0, ""},
        {"Echo", Percent(20), 0, "rival.health=12"},
        {"Atrophy", 2, 2, "rival.turns=2"},
        {"Wither", 2, 3, "rival.turns=3"},
        {"Inspire", 2, 2, "turns=2"},
        {"Leadership", 2, 2, "hero=7/7 turns=1"},
        {"Mockery", 5, 0, "rival.hero=-2/3"},
        {"Threaten", 1, 2, "rival.hero=3/2 rival.turns=1"},
        {"WarmedUp", 2, 2, "hero=7/7 turns=1"},
        {"OrbGain", 0.5, 0, "orbs=4 shown=1"},
        {"Snack", 9, 0, "orbs=5 shown=1"},
        {"Snack", 0.5, 0, "shown=1"},
        {"CyberSecurity", 2, 2, "turns=1"},
        {"Sabotage", 2, 1, "rival.orbs=1 rival.turns=1"},
        {"Disorient", 0, 0, "rival.hidden=true rival.turns=1"},
        {"ANumbersGame", 2, 0, "rival.hand=3 rival.pile=8"},
        {"DigDeep", 1, 4, "hand=6 pile=4"},
        {"DigDeep", 2, 1, ""},
        {"Extra", 2, 0, "hand=7 pile=4"},
        {"Recruit", 1, 0, "hand=6 pile=5"},
        {"Referral", 9, 0, "hand=7 pile=4"},
        {"BustingIn", 1, 0, "hand=6 pile=5"},
        {"Repeater", 0, 0, "pile=7", "hand=6"},
        {"Boomerang", 1, 0, "pile=7"},
        {"Swiper", 1, 2, "pile=8 rival.pile=4", "hand=7 rival.pile=4"},
        {"Swiper", 0, 2, ""},
        {"Investigation", 1, 0, "shown=2"},
        {"Capture", 2, 0, "rival.banned=2 rival.turns=2"},
        {"Balm", 1, 0, "turns=9"},
        {"Yoink", 0, 0, "rival.health=10"},
    };
    // Starts with every power in the game data and loses those that have a row, so a power added
    // to the data without one makes the test fail at its end.
    std::set<std::string> untested;
    for (const auto& [name, info] : GameData().FusionData()) untested.insert(name);

    for (const bool performerIsPlayer : {true, false}) {
        Definition("Oracle").FusionAbility.clear();
        Deal(performerIsPlayer);
        const State plain = PlayCombos();
        ASSERT_EQ(plain.at("health") + " " + plain.at("rival.health") + " " + plain.at("orbs"), "18 14 3");

        for (const Case& test : cases) {
            Deal(performerIsPlayer);
            // Serves the Yoink row, where the Oracle carries Pierce and the performer takes it
            // over: 14 - 4 = 10. It has to come before the row's own numbers are written, or the
            // row for Pierce would lose its 25%.
            Configure("Pierce", 4);
            Definition("Oracle").FusionAbility = test.Power == "Yoink" ? "Pierce" : "";
            // Balm needs something to remove. The receiver puts Poison and a Wither of 0 on the
            // performer, and a Balm of 1 takes the Poison away: health stays at the plain 18, and
            // the Wither has 10 - 1 = 9 turns left.
            if (test.Power == "Balm") {
                Configure("Poison", 3, 5);
                Configure("Wither", 0, 10);
                Fire("Poison", !isPlayer);
                Fire("Wither", !isPlayer);
            }
            Configure(test.Power, test.X, test.Y);
            EXPECT_EQ(Changes(plain, PlayCombos(test.Power)),
                      isPlayer ? test.Changes : test.ChangesForOpponent.value_or(test.Changes))
                << test.Power << (isPlayer ? " of the player" : " of the opponent");
            untested.erase(test.Power);
        }
    }
    EXPECT_THAT(untested, ElementsAre("Orb"));
}

TEST_F(PowersTest, LastingEffectsActAndExpireOnTheRightTurns) {
    struct Case {
        std::string Power;
        Number X, Y;
        std::string Watched;
        /// After the turn in which it is played, and after each of the next three.
        std::string Course;
    };
    // Poison of 3 for 2 turns gives 20 - 6 - 3 = 11 twice and then the plain 14. Reinforce soaks
    // up the 2 damage in both of its turns. Leadership helps heroes still in the hand, so the
    // attack is 10 in the casting turn, then 12 twice, then 10 again; WarmedUp grows from 12 to 14
    // instead. Wither of 9 against a defense of 4 stops at 0.
    const Case cases[] = {
        {"Poison", 3, 2, "rival.health", "11 11 14 14"},
        {"Echo", Percent(20), 2, "rival.health", "12 12 14 14"},
        {"Atrophy", Percent(30), 2, "rival.attack", "8 5 5 8"},
        {"Wither", 9, 1, "rival.defense", "4 0 4 4"},
        {"Inspire", 1.5, 2, "attack", "10 12 12 10"},
        {"Reinforce", 9, 2, "health", "20 20 18 18"},
        {"Dodge", Percent(100), 0, "health", "20 18 18 18"},
        {"Leadership", 2, 2, "attack", "10 12 12 10"},
        {"Mockery", 5, 0, "rival.attack", "8 3 8 8"},
        {"Threaten", 1, 2, "rival.defense", "4 3 3 4"},
        {"WarmedUp", 2, 2, "attack", "10 12 14 10"},
        {"Sabotage", 2, 1, "rival.orbs", "1 1 3 3"},
        {"Disorient", 0, 0, "rival.hidden", "true false false false"},
    };
    for (const bool performerIsPlayer : {true, false}) {
        for (const Case& test : cases) {
            Deal(performerIsPlayer);
            Configure(test.Power, test.X, test.Y);
            Names course{PlayCombos(test.Power).at(test.Watched)};
            while (course.size() < 4) course.push_back(PlayCombos().at(test.Watched));
            EXPECT_EQ(Join(course, " "), test.Course) << test.Power << ", player " << isPlayer;
            EXPECT_TRUE(Own().StatusEffects.empty() && Rival().StatusEffects.empty()) << test.Power;
        }
    }
}

TEST_F(PowersTest, ExtraCardBuffsAddUpWithinTheHandLimit) {
    Deal(true);
    Configure("Extra", 3);
    Fire("Extra", true);
    Fire("Extra", true);
    // The second buff does not replace the first. Together they ask for 6 cards, but the hand
    // stops at 10, so 5 are drawn and the pile goes from 8 to 3. The buffs are used up although
    // one card was never drawn.
    ASSERT_EQ(Own().StatusEffects.size(), 2u);
    driver->RunStartOfTurnEffects(false);
    EXPECT_EQ(Own().Hand.size(), 10u);
    EXPECT_EQ(Own().ShuffledDeck.size(), 3u);
    EXPECT_TRUE(Own().StatusEffects.empty());

    Deal(true);
    Own().ShuffledDeck = Cards({"Axe", "Bow"});
    Configure("Recruit", 2);
    Fire("Recruit", true);
    driver->RunStartOfTurnEffects(false);
    EXPECT_EQ(Own().Hand.size(), 5u);
    EXPECT_EQ(Own().ShuffledDeck.size(), 2u);
    EXPECT_TRUE(Own().StatusEffects.empty());
}

TEST_F(PowersTest, ACapturedHeroIsBannedForItsTurnsAndTheHintStepsAroundIt) {
    Deal(false);
    Configure("Capture", 2);
    PlayCombos("Capture");
    Definition("Raider").FusionAbility.clear();
    for (int turn = 0; turn < 2; ++turn) {
        // The opponent performs in this battle, so Rival is the player, who gets the hint. With
        // the Witches at 0 and 1 banned, the hint has to pair the Knight at 2 with the Axe at 4.
        Rival().Hand = Cards({"Witch", "Witch", "Knight", "Magic", "Axe"});
        const CardPlay hint = mode->GetPlayerBestCardPlayFromHand();
        EXPECT_EQ(hint, (CardPlay{2, 4}));
        EXPECT_EQ(Rival().GetCardBanEffects().at(0)->GetCardBannedBannerString(), "Captured");
        driver->PlayTurn(hint);
    }
    EXPECT_TRUE(Rival().GetCardBanEffects().empty());

    Rival().Card = Card("Axe");
    Fire("Capture", false);
    EXPECT_EQ(Own().FailedToTriggerPower, BattlePowersHandler::GetPower("Capture"));
}

TEST_F(PowersTest, AYoinkedPowerStaysAndAnUnpaidYoinkStillCancels) {
    Deal(true);
    Configure("Pierce", 4);
    Definition("Oracle").FusionAbility = "Pierce";
    PlayCombos("Yoink");
    // Neither card names a power in the second turn, yet the rival again ends at 14 - 4 = 10,
    // because the stolen Pierce stays with the side that took it.
    Definition("Oracle").FusionAbility.clear();
    EXPECT_EQ(PlayCombos().at("rival.health"), "10");

    Deal(true);
    Rival().Card = Card("Oracle");
    Rival().Card->FusionAbility = "Yoink";
    Own().Card = Card("Raider");
    EXPECT_EQ(Fire("Pierce", true), ActivatedPower::None);
}

TEST_F(PowersTest, OnlyThePlayersCardBoomerangsASecondTime) {
    Configure("Boomerang", 1);
    for (const bool performerIsPlayer : {true, false}) {
        Deal(performerIsPlayer);
        PlayCombos("Boomerang");
        // The Raider is back in the hand after the first turn and is now played from there without
        // a partner. The count tells whether it returns once more.
        PlayTurn(isPlayer, Pick(isPlayer, "Raider"), Pick(!isPlayer, "Bow"));
        EXPECT_EQ(std::ranges::count(NamesOf(Own().Hand), "Raider"), isPlayer ? 1 : 0);
    }
}

TEST_F(PowersTest, ArmorIsUsedOldestFirstAndEffectsReplaceTheirLike) {
    Deal(true);
    const int first = 0;
    const int second = 0;
    Own().AddArmor(3, &first);
    Own().AddArmor(5, &second);
    // The hit of 7 uses up the older 3 and then 4 of the 5, so nothing gets through and 1 is left.
    // The hit of 3 meets that 1 and returns the 2 that pass it.
    EXPECT_EQ(Own().TakeDamage(7), 0);
    EXPECT_EQ(Own().ArmorLost, 7);
    EXPECT_EQ(Own().GetArmorFromSource(&second), 1);
    EXPECT_EQ(Own().TakeDamage(3), 2);

    Own().Card = Card("Raider");
    Configure("Reinforce", 4, 2);
    Fire("Reinforce", true);
    Fire("Reinforce", true);
    EXPECT_EQ(Own().Armor(), 4);

    Own().SetComboCount(4);
    Configure("Sabotage", 3, 2);
    // Effects change the count when it is read, not the stored orbs. Sabotage makes 4 read as 1,
    // CyberSecurity brings the 4 back, and a modifier pushed straight into the list lowers the
    // reading to 2.
    Fire("Sabotage", false);
    EXPECT_EQ(Own().ComboCount(), 1);
    Fire("CyberSecurity", true);
    EXPECT_EQ(Own().ComboCount(), 4);
    Own().StatusEffects.push_back(std::make_shared<ComboPointUsageModifier>(nullptr, 1, 1, 0, 3));
    EXPECT_EQ(Own().ComboCount(), 2);
}

TEST_F(PowersTest, ARedrawSpreadsThePlayersAurasWithoutSpendingTurns) {
    Deal(true);
    Configure("Leadership", 2, 3);
    Configure("Poison", 3, 3);
    Fire("Leadership", true);
    Fire("Poison", false);
    Fire("Leadership", false);
    // The argument true marks a redraw. The player's Knight still gets Leadership and goes from 5
    // to 7, while the Axe stays at 2 and the opponent's Witch at 3. The Poison must not act, so
    // health stays at 40.
    driver->RunStartOfTurnEffects(true);
    EXPECT_EQ(Own().Hand[0]->GetAttackModifiedByStatusEffects(), 7);
    EXPECT_EQ(Own().Hand[1]->GetAttackModifiedByStatusEffects(), 2);
    EXPECT_EQ(Rival().Hand[0]->GetAttackModifiedByStatusEffects(), 3);
    EXPECT_EQ(Own().Health(), 40);

    const auto ordered = Own().GetTriggerOrderedStatusEffects();
    EXPECT_EQ(ordered.back()->PowerEffectName(), "LeadershipEffect");
    EXPECT_EQ(ordered.back()->TurnsRemaining(), 3);

    const auto aura = Own().EffectsOf<IBattleCardStatusEffect>().at(0);
    EXPECT_EQ(aura->DetermineHandCardsAffectedByPowerEffect(Own(), Rival()).size(), 2u);
    aura->MarkAffectedCardsAnimated(Own(), Rival());
    EXPECT_TRUE(aura->DetermineHandCardsAffectedByPowerEffect(Own(), Rival()).empty());
}

TEST_F(PowersTest, PowersAskTheViewsOfTheRightSide) {
    Deal(true);
    Rival().Hand = Cards({"Bow"});
    Own().Hand = Cards({"Axe"});
    Configure("Investigation", 1);
    Fire("Investigation", true);
    Fire("Investigation", false);
    Own().SetComboCount(Own().MaxComboMeter);
    Fire("OrbGain", true);
    Fire("Snack", true);
    EXPECT_THAT(driver->Requests, ElementsAre("show Bow", "reveal opponent", "show Axe", "reveal player", "orbs +0"));
}

TEST_F(PowersTest, TheRegistryAnswersForMissingPowersAndShortData) {
    for (const char* name : {"", "orb", "ORB"}) EXPECT_EQ(BattlePowersHandler::GetPower(name), nullptr);
    EXPECT_EQ(BattlePowersHandler::GetPowerIcon(""), "Orb");
    EXPECT_EQ(BattlePowersHandler::GetPowerType("Nothing"), "Unknown Type");
    EXPECT_TRUE(log.TakeError("implementation for [Halvery.ThaumerCore.Battle.Powers.NothingPower]"));

    PowerInfo& info = GameData().FusionData().at("Pierce");
    info.XRanks = {0.1f, 0.3f};
    info.XIsPercent = true;
    info.YRanks.clear();
    // Ranks outside the list are pulled to its ends: -1 reads 10% and 7 reads 30%. An empty list
    // gives 0.
    EXPECT_EQ(info.GetXDescription(-1) + info.GetXDescription(7) + info.GetYDescription(2), "10%30%0");

    Definition("Raider").FusionAbility = "Pierce";
    EXPECT_THAT(BattlePowersHandler::GetLocalizedPowerDescriptionWithCardStats(*Card("Raider")), HasSubstr(" 30% "));
    // With this switch on, the text gives the amount instead of the percentage: 30% of the
    // Raider's attack of 10 is 3.
    Rules().ShowPowersTooltipWithPercentages = true;
    EXPECT_THAT(BattlePowersHandler::GetLocalizedPowerDescriptionWithCardStats(*Card("Raider")), HasSubstr(" 3 "));

    GameData().FusionData().erase("Pierce");
    EXPECT_EQ(BattlePowersHandler::GetLocalizedPowerDescription("Pierce", 1), "Missing Pierce description.");
    EXPECT_TRUE(log.TakeError("Missing power data for: [Pierce]"));
}

TEST_F(PowersTest, EveryShippedPowerAndBattlegroundHasItsTextsIconsAndSounds) {
    log.CountAsError("No SoundId matching");
    const auto expectText = [](const std::string& text) {
        EXPECT_FALSE(text.empty());
        for (const char* leftover : {"{", "Missing", "_"}) EXPECT_THAT(text, Not(HasSubstr(leftover)));
    };
    const auto expectShown = [&](const IBattleStatusEffect& effect) {
        expectText(effect.GetTooltipDescription());
        expectText(effect.ParentDisplayName());
        EXPECT_TRUE(effect.GetIcon());
        EXPECT_NE(effect.GetStatusEffectActivatedSoundId(), SoundId::None);
    };
    for (const auto& [name, info] : GameData().FusionData()) {
        const BattlePower* power = BattlePowersHandler::GetPower(name);
        if (!power) continue;
        SCOPED_TRACE(name);
        expectText(BattlePowersHandler::GetLocalizedPowerDescription(name, 1));
        expectText(BattlePowersHandler::GetLocalizedGlossaryPowerDescription(name));
        EXPECT_NE(power->GetImpactSoundId(), SoundId::None);
        EXPECT_NE(power->GetStatusEffectAppliedSoundId(), SoundId::None);

        Deal(true);
        Own().Card = Card("Knight");
        Rival().Card = Card("Witch");
        Fire(name, true);
        // The game data and the rules must agree on who holds the effect, and a power counts as a
        // debuff exactly when it leaves an effect on the rival.
        EXPECT_EQ(info.StatusEffectTarget == "PerformerHUD", !Own().StatusEffects.empty());
        EXPECT_EQ(info.StatusEffectTarget == "ReceiverHUD", !Rival().StatusEffects.empty());
        EXPECT_EQ(info.IsDebuff, !Rival().StatusEffects.empty());
        for (const auto& effect : Own().StatusEffects) expectShown(*effect);
        for (const auto& effect : Rival().StatusEffects) expectShown(*effect);
    }
    for (const auto& [id, config] : GameData().BattleEffectConfigData()) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(config.IsConfigValid());
        battleground = config;
        StartOnBattleground(true);
        expectShown(*Own().StatusEffects.at(0));
        EXPECT_TRUE(battle->GetBackgroundForBattle());
    }
}

TEST_F(PowersTest, AStatBonusChangesTheMatchingCardsOfBothSides) {
    // A match needs everything in AllTraits and at least one of AnyTrait. Knight and Witch
    // qualify; the Axe has neither c nor d, and Magic lacks a.
    Definition("Knight").Traits = Definition("Witch").Traits = {"a", "c"};
    Definition("Axe").Traits = {"a"};
    Definition("Magic").Traits = {"c"};
    EnterBattleground("BattlegroundStatBonus", R"({"AllTraits": ["a"], "AnyTrait": ["c", "d"], "IsPercent": true,
                                                   "AttackDelta": 1.5, "DefenseDelta": 0.5})");
    StartOnBattleground(true);
    EXPECT_NE(Own().StatusEffects.at(0), Rival().StatusEffects.at(0));
    EXPECT_TRUE(Own().Hand[1]->StatusEffects.empty() && Rival().Hand[1]->StatusEffects.empty());
    // The percent deltas act as factors: the Knight's 5/5 becomes 7.5 and 2.5, rounded to 8/3, and
    // the Raider's 10/6 becomes 15/3. Repeating the turn shows that the factors apply to the base
    // values and do not compound.
    for (int turn = 0; turn < 3; ++turn) {
        const State state = PlayCombos();
        EXPECT_EQ(state.at("hero") + " " + state.at("rival.hero"), "8/3 5/2");
        EXPECT_EQ(state.at("attack") + " " + state.at("defense") + " " + state.at("rival.attack"), "15 3 12");
    }
    EXPECT_EQ(BattlegroundEffectUtils::GetBattlegroundEffectTooltip(battleground->BattlegroundEffects),
              "Favored cards gain 150% attack and 50% defense. ");
}

TEST_F(PowersTest, RaisedCardsFallBackOnlyForThePlayer) {
    EnterBattleground("BattlegroundModifyCards", R"({"LevelDelta": 2, "OrbCostDelta": -2})");
    Definition("Raider").FusionAbility = Definition("Oracle").FusionAbility = "Shell";
    for (const bool performerIsPlayer : {true, false}) {
        StartOnBattleground(performerIsPlayer);
        // A second turn start must not raise the cards again: the Knight goes from level 1 to 3,
        // not to 5.
        driver->RunStartOfTurnEffects(false);
        EXPECT_EQ(Own().GetOrbCostOfPlay(Card("Raider")), 0);
        EXPECT_EQ(Own().GetOrbCostOfPlay(Card("Oracle")), 3);

        // Keeps the object from the hand. The player's side plays a different, raised object with
        // attack 7 while this one falls back to 5; on the opponent's side this one stays raised.
        const CardPtr knight = Own().Hand[0];
        PlayTurn(isPlayer, {0}, {0});
        EXPECT_EQ(Own().Card->AttackPower, 7);
        EXPECT_EQ(knight->AttackPower, isPlayer ? 5 : 7);
        EXPECT_EQ(knight->CardLevel, isPlayer ? 1 : 3);
    }
}

TEST_F(PowersTest, ResonanceHurtsTheRivalOfAMatchingCardOrHero) {
    Definition("Knight").Traits = {"Fire"};
    // A quarter of the Raider's 10 is 2.5, rounded to 3, so the rival ends at 14 - 3 = 11; a flat
    // 5 gives 9. Without a trait condition both cards match, and each side loses the 2 of the
    // second rank.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"AnyTrait": ["Fire"], "IsPercent": true, "PercentDamage": 0.25, "EffectDuration": 1})", "18 11"},
        {R"({"AnyTrait": ["Fire"], "DamagePerRank": [5], "EffectDuration": 1})", "18 9"},
        {R"({"DamagePerRank": [9, 2], "EffectDuration": 1})", "16 12"},
        {"null", "18 14"},
    };
    for (const auto& [parameters, health] : cases) {
        EnterBattleground("BattlegroundResonance", parameters);
        for (const bool performerIsPlayer : {true, false}) {
            StartOnBattleground(performerIsPlayer);
            const State state = PlayCombos();
            EXPECT_EQ(state.at("health") + " " + state.at("rival.health"), health) << parameters;
            EXPECT_EQ(Rival().StatusEffects.size(), 1u);
        }
    }
}

TEST_F(PowersTest, NamesFromTheGameDataCannotLeaveTheAssets) {
    EnterBattleground("BattlegroundStatBonus", R"({"IconSpriteName": "../../UI/Panel"})");
    battleground->BattleBackground = "../../../etc/passwd";
    StartOnBattleground(true);
    EXPECT_FALSE(battle->GetBackgroundForBattle());
    EXPECT_EQ(Own().StatusEffects.at(0)->GetIcon().ShortName(), "fusion_swiper");

    // The battle reads the config through its pointer, so these changes count without a new Deal.
    // A blank name gives the default Arena.
    battleground->BattleBackground = "Sprites/BattleBackgrounds/Goblin.png";
    EXPECT_EQ(battle->GetBackgroundForBattle().ShortName(), "Goblin");
    battleground->BattleBackground = " ";
    EXPECT_EQ(battle->GetBackgroundForBattle().ShortName(), "Arena");
}

}  // namespace
}  // namespace Halvery::Vantrel
