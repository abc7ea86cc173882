/*
 * Plays whole battles in the real battle scene by tapping nodes and letting game time pass, and
 * checks that the screen and the rules agree. A test first shapes the decks and the game data,
 * then calls Load or Open, which builds the BattleManager and shows it; the battle pointer is null
 * until then. WaitForChoice is the meeting point between turns, when the hand takes input again.
 * PlayOut records a battle as text, so that runs at different speeds, or with and without
 * skipping, can be compared. The tutorial tests start from a fresh game instead and reach their
 * battle through the guide.
 */
#include "../rules/battle_fixture.hpp"
#include "adventure/battle/adventure_mode.hpp"
#include "adventure/data/adventure_opponent.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "app/audio/audio_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/starter_deck_info.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/scenes/scene_controller.hpp"
#include "battle/rules/battle_effect_config.hpp"
#include "battle/rules/battle_powers_handler.hpp"
#include "battle/scene/battle_combatant_hud.hpp"
#include "battle/scene/battle_entry.hpp"
#include "battle/scene/battle_hand_view.hpp"
#include "battle/scene/battle_screen.hpp"
#include "battle/scene/battle_vs_cards.hpp"
#include "battle/scene/card_battle_view.hpp"
#include "battle/scene/fusion_power_animator_controller.hpp"
#include "driver/battle_pilot.hpp"
#include "engine/core/random.hpp"
#include "engine/ui/image.hpp"
#include "framework/screens/ui_manager.hpp"
#include "home/data/achievement_info.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using Names = std::vector<std::string>;

class BattleSceneTest : public GameTest {
protected:
    explicit BattleSceneTest(DriverOptions options = {}) : GameTest(std::move(options)) {}

    void SetUp() override {
        // These messages report something the scene gets over by itself, so a test would not
        // notice them unless they counted as errors.
        game.Log().CountAsError("using fallback");
        game.Log().CountAsError("Animation waiting terminated");
        game.Log().CountAsError("section was not previously started");
        StartVeteran();
        opponent->Name = "Bridge Troll";
        opponent->Portrait = Data().AchievementData().begin()->second.Image;
        opponent->Profile.ThaumerType = ThaumerType::Healing;
        opponent->CardLevel = {5};
        // The names are copied once, here. A test that later trims the player's deck leaves the
        // opponent's as it is and has to change that one separately.
        for (const CardPtr& card : CurrentPlayer().Deck()) opponent->Deck.push_back(card->CardName());
    }

    static GameDataManager& Data() { return GameDataManager::Instance(); }
    static BattleScreen& Scene() { return *BattleScreen::Current(); }
    Combatant& Own() { return battle->CombatPlayer; }
    Combatant& Rival() { return battle->CombatOpponent; }

    /// Gives both sides a deck of fused final forms with these powers, which cost nothing.
    void UsePowers(const Names& powers, int copies) {
        // Costs are zeroed for every rarity in the game data itself. A test that needs real or
        // other costs has to set them after this call and before it opens the battle.
        for (auto& [rarity, cost] : Data().Settings().FinalFormOrbCosts) cost = 0;
        CurrentPlayer().Deck().clear();
        opponent->Deck.clear();
        auto power = powers.begin();
        for (auto& [name, info] : Data().AlchemyCardData()) {
            if (info.CardType != AlchemyCardType::FinalForm || power == powers.end()) continue;
            // Writes the power into the card's definition before cards are made from it, so both
            // sides' copies carry it. Each power takes the next final form, which gives a deck of
            // powers times copies cards: two powers with 6 copies make 12.
            info.FusionAbility = *power++;
            for (int copy = 0; copy < copies; ++copy) {
                CurrentPlayer().Deck().push_back(MakeCard(name));
                CurrentPlayer().Deck().back()->SetCardLevel(5);
                opponent->Deck.push_back(name);
            }
        }
    }

    void Load() {
        // The fixed seed comes before anything is dealt, so two loads with the same decks deal the
        // same cards. The comparisons of PlayOut depend on it.
        SeedRandom(7);
        auto mode = std::make_shared<SparringMode>(opponent);
        mode->OwnConfig = battleground;
        mode->RuleVariantsManager.SetCurrentPlayedCardRule(PlayedCardRule::MoveAllToDiscard);
        battle = std::make_shared<BattleManager>(mode);
        LoadBattleScene(battle);
    }

    void WaitForChoice() {
        // Current has to be tested first, because there is no screen to ask while the scene is
        // still loading. The extra 0.4 seconds let the cards and popups come to rest before the
        // next tap.
        game.RunUntil("the hand to take input",
                      [] { return BattleScreen::Current() && Scene().Hand().IsTakingInput(); });
        game.Run(Seconds(0.4));
    }

    void Open() {
        Load();
        WaitForChoice();
    }

    // Unloads the scene but keeps the battle pointer, so a test can still read the rules
    // afterwards.
    void Leave() {
        UnloadBattle();
        game.RunUntil("the scene to unload", [] { return !BattleScreen::Current(); });
    }

    // The first tap opens the popup of the card at this place in the hand, and the second plays
    // what the popup offers, which may be a combo with a suggested partner and not the card alone.
    void PlayHandCard(int index) {
        game.Tap(fmt::format("handCard{}", index));
        game.Run(Seconds(0.4));
        game.Tap("play");
    }

    /// Orbs as earlier turns would have left them, on the player's meter as well as in the rules.
    void GiveOrbs(int orbs) {
        Own().SetComboCount(orbs);
        Scene().PlayerCombatantHUD().RefreshOrbs();
    }

    /// Ten cards, the most a hand holds.
    void FillHand() {
        Open();
        // Answers the mulligan, which would otherwise still be open when the extra cards arrive.
        // The hand then grows from 5 to 9, and the second wave of 4 meets the limit of 10.
        game.Tap("keepHand");
        for (int wave = 0; wave < 2; ++wave) {
            Own().NextHandAdditionalCards = Own().TakeFromDeck(4);
            Scene().MoveAdditionalCardsToHandFromPowers(Own());
            game.Run(Seconds(1.5));
            ExpectHandInStep();
        }
        ASSERT_EQ(Own().Hand.size(), 10u);
    }

    void PictureAfter(double seconds, const std::string& name) {
        game.Run(Seconds(seconds));
        game.Picture(name);
    }

    // Compares the card objects and not their names, so two equal cards in swapped places are
    // noticed. A failed ASSERT leaves just this helper; the calling test goes on.
    void ExpectHandInStep() {
        ASSERT_EQ(Scene().Hand().CardViewCount(), std::ssize(Own().Hand));
        for (int index = 0; index < std::ssize(Own().Hand); ++index)
            ASSERT_EQ(Scene().Hand().GetCardView(index)->CurrentModel(), Own().Hand[index]);
    }

    /// Plays to the end, and answers how both sides stood at each of the player's choices.
    Names PlayOut(BattleSpeeds speed, bool skipping) {
        CurrentPlayer().CurrentBattleSpeed = speed;
        Load();
        // The maximum is assigned while the argument is worked out, so it is already 400 when
        // SetHealth runs. The high health makes the battle last long enough for many powers to
        // show up.
        for (const bool isPlayer : {true, false})
            battle->Side(isPlayer).SetHealth(battle->Side(isPlayer).MaxHealth = 400);
        game.WaitUntilClosed("BattleStartPopup");

        Names course;
        BattlePilot pilot(game);
        while (!battle->GameOver) {
            const bool isChoosing = Scene().Hand().IsTakingInput();
            // Takes one entry per turn: the entry is due when the number recorded equals the turn
            // count. A discard also lets the hand take input, but in the middle of a turn, so it
            // is left out.
            if (isChoosing && !game.Find("confirmDiscard") && std::ssize(course) == battle->TurnCount()) {
                ExpectHandInStep();
                course.push_back(Standing());
            }
            if (game.Find("ribbon")) announced.insert(game.Text("abilityText"));
            // While skipping, the taps go to a spot at the left edge for as long as an animation
            // can be skipped. In all other moments the pilot makes the moves, so both kinds of run
            // face the same choices.
            if (skipping && !isChoosing && Scene().Skipper()->IsEnabled()) {
                game.Tap(Vec2(4, 400));
            } else {
                pilot.Act();
            }
        }
        course.push_back(Standing());
        // The result and the next draw decide the rewards.
        course.push_back(fmt::format("{} {}", ToString(battle->Result), RulesRandom().NextBits()));
        Leave();
        return course;
    }

    // Describes both sides in one line, effects and their remaining turns included, so that a
    // plain string comparison finds any difference in these figures.
    std::string Standing() {
        std::string text;
        for (const Combatant* side : {&Own(), &Rival()}) {
            text += fmt::format("health {} orbs {} hand {} pile {}", side->Health(), side->ComboCount(),
                                side->Hand.size(), side->ShuffledDeck.size());
            for (const auto& effect : side->StatusEffects)
                text += fmt::format(" {}:{}", effect->PowerEffectName(), effect->TurnsRemaining());
            text += "; ";
        }
        return text;
    }

    std::shared_ptr<SparringOpponent> opponent = std::make_shared<SparringOpponent>();
    // Points into the game data and owns nothing; null means a battle without a battleground. It
    // has to be set before Load.
    const BattleEffectConfig* battleground = nullptr;
    BattleManagerPtr battle;
    /// The powers that the banner has named.
    std::set<std::string> announced;
};

TEST_F(BattleSceneTest, AComboTurnIsShownFromTheIntroToTheRefill) {
    // Without final forms the suggested card belongs to a combo, so the popup for combos is the
    // one that opens.
    std::erase_if(CurrentPlayer().Deck(), [](const CardPtr& card) { return card->IsFinalFormCard(); });
    Load();
    PictureAfter(1.2, "BattleStartPopup-intro");
    // Back is pressed during the intro. It must not open the battle menu, neither at once nor when
    // the hand is ready.
    game.Back();
    WaitForChoice();
    EXPECT_FALSE(game.IsShown("BattleMenuPopup"));
    game.Picture("BattleScene-Mulligan");

    const CardList dealt = Own().Hand;
    game.Tap("redrawHand");
    EXPECT_FALSE(game.Find("redrawHand"));
    WaitForChoice();
    EXPECT_NE(Own().Hand, dealt);
    EXPECT_FALSE(game.Find("redrawHand"));
    ExpectHandInStep();

    const std::string hinted = fmt::format("handCard{}", Scene().Hand().SuggestedCardIndex());
    game.Tap(hinted);
    game.Wait("BattleComboablePopup");
    game.Run(Seconds(0.4));
    // Closing the popup with Back returns to the hand without playing, so the turn count is still
    // 0 and the same card can be tapped again.
    game.Back();
    WaitForChoice();
    EXPECT_EQ(battle->TurnCount(), 0);

    game.Tap(hinted);
    PictureAfter(0.6, "BattleComboablePopup-combo");
    game.Tap("BattleComboablePopup/play");
    EXPECT_EQ(battle->ComboCount, 1);
    PictureAfter(0.75, "BattleScene-Fusion");
    PictureAfter(0.75, "BattleScene-Versus");
    // Adding both healths makes the wait end at the first blow, whichever side strikes it.
    const int health = Rival().Health() + Own().Health();
    game.RunUntil("a hit", [&] { return Rival().Health() + Own().Health() < health; });
    PictureAfter(0.1, "BattleScene-Hit");
    PictureAfter(0.35, "BattleScene-Damage");

    WaitForChoice();
    game.Run(Seconds(1));
    ExpectHandInStep();
    EXPECT_EQ(game.Text("playerHUD/infoText"), std::to_string(Own().Health()));
    EXPECT_EQ(game.Text("opponentHUD/infoText"), std::to_string(Rival().Health()));
    EXPECT_EQ(game.Text("playerHUD/deckSize"), std::to_string(Own().ShuffledDeck.size()));
    game.Picture("BattleScene");
}

TEST_F(BattleSceneTest, APowerIsAnnouncedAndLeavesAnIconThatExplainsItself) {
    // UsePowers sets the costs to zero, but this test wants to see a price in the popup, so the
    // game's own costs are kept and put back before the battle is built.
    const auto costs = Data().Settings().FinalFormOrbCosts;
    UsePowers({"Poison"}, 12);
    Data().Settings().FinalFormOrbCosts = costs;
    Open();
    GiveOrbs(5);
    game.Tap("handCard0");
    PictureAfter(0.6, "BattleFinalFormPopup-power");
    const int cost = Own().GetOrbCostOfPlay(Own().Hand.at(0));
    ASSERT_GT(cost, 0);
    EXPECT_EQ(game.Text("BattleFinalFormPopup/cost"), fmt::format("-{}", cost));
    game.Tap("play");
    game.RunUntil("the banner", [&] { return game.Find("ribbon") != nullptr; });
    PictureAfter(0.5, "BattleScene-Power");
    EXPECT_EQ(game.Text("abilityText"), "Poison");
    EXPECT_EQ(game.Text("abilityTextShadow"), "Poison");
    EXPECT_TRUE(game.Find("bannerElementalist") && !game.Find("bannerHealer") && !game.Find("bannerEnchanter"));
    WaitForChoice();
    // The banner's flying copy of the icon is gone once it has landed: it would hide the effect's turn count.
    EXPECT_FALSE(game.Find("powerBanner/abilityPicture"));
    game.Tap("opponentHUD/effectImage");
    PictureAfter(0.4, "BattleScene-StatusEffect");
    EXPECT_THAT(game.Text("opponentHUD/description"), testing::StartsWith("Poison: "));
    EXPECT_EQ(game.Find("opponentHUD/ToolTipView")->Size(), Vec2(400, 240));

    // The same tap opens the tooltip and closes it again.
    for (const bool opens : {true, false}) {
        game.Tap("playerHUD/orbMeter");
        EXPECT_EQ(game.Find("playerHUD/description") != nullptr, opens);
    }
    game.Tap("playerHUD/orbMeter");
    PictureAfter(0.4, "BattleScene-OrbTooltip");
    EXPECT_EQ(game.Find("playerHUD/ToolTipView")->Size(), Vec2(400, 240));
}

TEST_F(BattleSceneTest, ABalmCleansThePlayersDebuffOnceItsAnimationHasShownIt) {
    UsePowers({"Balm", "Poison"}, 6);
    // The player is left with nothing but Balm and the opponent with nothing but Poison. The first
    // turn therefore poisons the player, and the second can clean the poison.
    std::erase_if(CurrentPlayer().Deck(), [](const CardPtr& card) { return card->FusionAbility != "Balm"; });
    std::erase_if(opponent->Deck,
                  [](const std::string& name) { return Data().AlchemyCardData().at(name).FusionAbility != "Poison"; });
    const auto isPoisoned = [&] {
        return std::ranges::any_of(Own().StatusEffects, [](const StatusEffectPtr& effect) {
            return effect->PowerEffectName() == "PoisonEffect";
        });
    };
    const auto playTurn = [&] {
        const int turn = battle->TurnCount();
        PlayHandCard(0);
        game.RunUntil("the next turn", [&] { return battle->TurnCount() > turn; });
        WaitForChoice();
    };
    Open();
    playTurn();
    ASSERT_TRUE(isPoisoned()) << Standing();

    // From now on the opponent has no power that could poison the player again.
    for (auto* cards : {&Rival().Hand, &Rival().ShuffledDeck}) {
        for (CardPtr& card : *cards) card = MakeCard("Lion");
    }
    const int turn = battle->TurnCount();
    PlayHandCard(0);
    // The removal has two steps. The effect is first put on the list of those to be removed and
    // still counts as active while its animation runs; by the next choice it is gone from the
    // rules as well.
    game.RunUntil("the cleanse to start", [&] { return !Own().StatusEffectsToBeRemoved.empty(); });
    EXPECT_TRUE(isPoisoned());
    game.RunUntil("the next turn", [&] { return battle->TurnCount() > turn; });
    WaitForChoice();
    EXPECT_FALSE(isPoisoned());
    EXPECT_FALSE(FusionPowerAnimatorController::State().IsAwaitingAdditionalAnimations());
}

// The meter's last slot belongs to a final form: switched off, it shows neither an orb nor its socket, however many
// orbs fill the slots before it.
TEST_F(BattleSceneTest, TheFinalFormSlotOfTheMeterStaysSwitchedOff) {
    Open();
    GiveOrbs(Own().MaxComboMeter);
    game.Run(Seconds(0.5));
    const auto markers = game.FindAll("playerHUD/ComboOrbMarker");
    ASSERT_GE(markers.size(), 2u);
    const auto shows = [](const Ref<Node>& marker, const char* part) {
        const Node* node = marker->FindDescendant(part);
        return node && node->ActiveInHierarchy();
    };
    // The loop leaves out the last marker. Writing slot + 1 < size avoids subtracting from an
    // unsigned size.
    for (std::size_t slot = 0; slot + 1 < markers.size(); ++slot) {
        EXPECT_TRUE(shows(markers[slot], "orbIcon")) << slot;
        EXPECT_TRUE(shows(markers[slot], "socket")) << slot;
    }
    EXPECT_FALSE(shows(markers.back(), "orbIcon"));
    EXPECT_FALSE(shows(markers.back(), "socket"));
}

// A save may give the player a longer meter than the scene has markers for.
TEST_F(BattleSceneTest, AMeterLongerThanItsMarkersShowsEveryOrb) {
    CurrentPlayer().MaxComboMeter = 7;
    Open();
    ASSERT_EQ(Own().MaxComboMeter, 7);
    GiveOrbs(7);
    game.Run(Seconds(0.5));
    const auto markers = game.FindAll("playerHUD/ComboOrbMarker");
    // Seven orb slots and the one for the final form make eight markers.
    ASSERT_EQ(markers.size(), 8u);
    for (std::size_t slot = 0; slot + 1 < markers.size(); ++slot) {
        const Node* orb = markers[slot]->FindDescendant("orbIcon");
        EXPECT_TRUE(orb && orb->ActiveInHierarchy()) << slot;
    }
}

TEST_F(BattleSceneTest, AFinalFormCanBePlayedWithoutItsPower) {
    UsePowers({"Poison"}, 12);
    Open();
    game.Tap("handCard0");
    game.Run(Seconds(0.4));
    // Switches the power off. It costs nothing here, so the missing poison afterwards comes from
    // the switch and not from a lack of orbs.
    game.Tap("usePower");
    EXPECT_EQ(game.Text("BattleFinalFormPopup/cost"), "x0");
    game.Tap("play");
    WaitForChoice();
    EXPECT_THAT(Rival().StatusEffects, testing::IsEmpty());
}

TEST_F(BattleSceneTest, APowerIsOfferedOnlyToAPlayerWhoCanPayItsOrbs) {
    UsePowers({"Poison"}, 12);
    for (auto& [rarity, cost] : Data().Settings().FinalFormOrbCosts) cost = 2;
    Open();
    // The cost is 2, so 1 and 2 orbs are the values on either side of the limit. The counter shows
    // a price of -2 when the power can be paid, and x2 when it cannot.
    for (const int orbs : {1, 2}) {
        GiveOrbs(orbs);
        game.Tap("handCard0");
        game.Run(Seconds(0.4));
        EXPECT_EQ(game.Find("usePower") != nullptr, orbs == 2) << orbs;
        EXPECT_EQ(game.Text("BattleFinalFormPopup/cost"), orbs == 2 ? "-2" : "x2");
        game.Tap("cancel");
        WaitForChoice();
    }
    // The form can still be played with too few orbs, but its power must not act.
    GiveOrbs(1);
    game.Tap("handCard0");
    game.Run(Seconds(0.4));
    game.Tap("play");
    WaitForChoice();
    EXPECT_THAT(Rival().StatusEffects, testing::IsEmpty());
}

// An action played alone spills the orbs; a hero played alone keeps them, and the popup says so before the play.
TEST_F(BattleSceneTest, ACardPlayedAloneShowsTheOrbsItSpills) {
    const auto deck = CurrentPlayer().Deck();
    // Leaves the player a deck of heroes alone or of actions alone, so no combo can be offered and
    // the tapped card goes out by itself. The lambda trims the deck for good, which is why a copy
    // is put back between the two calls.
    const auto expectCounter = [&](bool heroes, const char* counter) {
        std::erase_if(CurrentPlayer().Deck(),
                      [&](const CardPtr& card) { return heroes ? !card->IsChampionCard() : !card->IsActionCard(); });
        Open();
        GiveOrbs(3);
        game.Tap("handCard0");
        game.Wait("BattleComboablePopup");
        EXPECT_EQ(game.Text("BattleComboablePopup/comboCounter"), counter);
        game.Tap("play");
        WaitForChoice();
        EXPECT_EQ(Own().ComboCount(), heroes ? 3 : 0);
        Leave();
    };
    expectCounter(true, "+0");
    CurrentPlayer().Deck() = deck;
    expectCounter(false, "-3");
}

// A final form that pays for its power leaves the meter showing the orbs that are left, once its icon has slid off.
TEST_F(BattleSceneTest, TheMeterLosesTheOrbsAFinalFormPaid) {
    UsePowers({"Poison"}, 12);
    for (auto& [rarity, cost] : Data().Settings().FinalFormOrbCosts) cost = 2;
    Open();
    GiveOrbs(3);
    game.Tap("handCard0");
    game.Run(Seconds(0.4));
    game.Tap("play");
    WaitForChoice();
    const auto markers = game.FindAll("playerHUD/ComboOrbMarker");
    ASSERT_GE(markers.size(), 2u);
    // Counts the lit orbs without the last marker, which belongs to the final form. The second
    // check makes sure that something was paid, since 3 lit orbs would also agree with a count of
    // 3.
    const auto lit = std::ranges::count_if(markers.begin(), markers.end() - 1, [](const Ref<Node>& marker) {
        const Node* orb = marker->FindDescendant("orbIcon");
        return orb && orb->ActiveInHierarchy();
    });
    EXPECT_EQ(lit, Own().ComboCount());
    EXPECT_LT(Own().ComboCount(), 3);
}

TEST_F(BattleSceneTest, ABlockedAttackSaysSoTheRightWayRound) {
    UsePowers({"Shell"}, 12);
    Open();
    PlayHandCard(0);
    // Raised once both cards are on the table, so that neither blow can do damage and both have to
    // be shown as blocked.
    Own().Card->DefensePower = Rival().Card->DefensePower = 99;
    for (const auto hit : {&BattleVSCards::DidPlayerAttackHit, &BattleVSCards::DidOpponentAttackHit}) {
        const auto& cards = *Scene().GetNode().GetComponentInChildren<BattleVSCards>();
        game.RunUntil("a blow", [&] { return (cards.*hit)() && !cards.IsInEmptyState(); });
        PictureAfter(0.2, "BattleScene-Blocked");
        ASSERT_TRUE(game.Find("~Blocked!"));
        // A negative horizontal scale would show the text in mirror writing, which is what could
        // happen on the side that faces the other way.
        EXPECT_GT(game.Find("~Blocked!")->WorldScale().x, 0);
    }
}

TEST_F(BattleSceneTest, ADiscardTakesExactlyThePickedCards) {
    UsePowers({"Shell"}, 12);
    Open();
    PlayHandCard(0);
    // Set after the card is played, so the turn stops and asks for two cards before it goes on.
    Own().PendingDiscardSelectionsFromHand = 2;
    WaitForChoice();
    const CardList held = Own().Hand;
    game.Tap("handCard1");
    EXPECT_FALSE(game.CanTap("confirmDiscard"));
    game.Tap("handCard3");
    // Two cards are already picked, so this third tap must change nothing. Cards 1 and 3 go, and
    // cards 0 and 2 have to stay in the hand.
    game.Tap("handCard0");
    PictureAfter(0.3, "BattleScene-Discard");
    game.Tap("confirmDiscard");
    WaitForChoice();
    EXPECT_THAT(Own().Hand, testing::IsSupersetOf({held[0], held[2]}));
    EXPECT_FALSE(HoldsCard(Own().Hand, held[1]) || HoldsCard(Own().Hand, held[3]));
    ExpectHandInStep();
}

TEST_F(BattleSceneTest, ACapturedCardCanBeNeitherPlayedNorDiscarded) {
    for (auto& [name, info] : Data().AlchemyCardData()) {
        if (info.CardType == AlchemyCardType::FinalForm) info.FusionAbility = "Capture";
    }
    // Nine turns keep a capture alive long enough for the pilot to reach a choice with a banned
    // card in the hand.
    Data().FusionData().at("Capture").XRanks = {9};
    const CardPtr hero = *std::ranges::find_if(CurrentPlayer().Deck(), &AlchemyCard::IsChampionCard);
    std::erase_if(CurrentPlayer().Deck(), [](const CardPtr& card) { return !card->IsActionCard(); });
    for (int copy = 0; copy < 12; ++copy) CurrentPlayer().Deck().push_back(AlchemyCard::CopyCard(hero));
    Open();
    for (Combatant* side : {&Own(), &Rival()}) side->SetHealth(side->MaxHealth = 400);
    // Returns the place of the first card that is banned, or not banned, and the size of the hand
    // when there is none. The loop below uses that value to tell that no banned card has turned up
    // yet.
    const auto firstCard = [&](bool banned) {
        const auto isWanted = [&](const CardPtr& card) { return Own().IsCardBanned(card) == banned; };
        return static_cast<int>(std::ranges::find_if(Own().Hand, isWanted) - Own().Hand.begin());
    };
    for (BattlePilot pilot(game); !Scene().Hand().IsTakingInput() || firstCard(true) == std::ssize(Own().Hand);) {
        ASSERT_FALSE(battle->GameOver);
        pilot.Act();
    }
    game.Tap(fmt::format("handCard{}", firstCard(true)));
    PictureAfter(0.4, "BattleScene-Captured");
    // Tapping the banned card opens no popup, so the hand still takes input.
    EXPECT_TRUE(Scene().Hand().IsTakingInput());

    PlayHandCard(firstCard(false));
    Own().PendingDiscardSelectionsFromHand = 1;
    WaitForChoice();
    game.Tap(fmt::format("handCard{}", firstCard(true)));
    EXPECT_THAT(Own().HandIndexSelections, testing::IsEmpty());
    // With nothing else to pick, there is nothing to discard.
    EXPECT_EQ(game.CanTap("confirmDiscard"), firstCard(false) == std::ssize(Own().Hand));
}

TEST_F(BattleSceneTest, ADiscardOfMoreCardsThanMayBePickedCanStillBeConfirmed) {
    UsePowers({"Shell"}, 12);
    Open();
    PlayHandCard(0);
    // Asks for more cards than the hand holds. If the button waited for all 9, the turn could
    // never go on, so picking as many as possible has to be enough.
    Own().PendingDiscardSelectionsFromHand = 9;
    WaitForChoice();
    ASSERT_TRUE(game.Find("confirmDiscard"));
    const int held = static_cast<int>(Own().Hand.size());
    for (int index = 0; index < held; ++index) game.Tap(fmt::format("handCard{}", index));
    EXPECT_TRUE(game.CanTap("confirmDiscard"));
    game.Tap("confirmDiscard");
    WaitForChoice();
    ExpectHandInStep();
}

TEST_F(BattleSceneTest, AWeakenMetByAWeakenIsAnsweredOnceAndTheTurnGoesOn) {
    UsePowers({"Weaken"}, 12);
    Open();
    const int turn = battle->TurnCount();
    PlayHandCard(0);
    const auto sides = Scene().GetNode().GetComponentsInChildren<FusionPowerAnimatorController>();
    ASSERT_EQ(sides.size(), 2);
    const auto isIn = [&](const char* state) {
        // The parameter is generic, so GetComponent is a dependent name here and needs the word
        // template before its argument list.
        return std::ranges::count_if(sides, [&](const auto& side) {
            return side->GetNode().template GetComponent<Animator>()->IsInState(state);
        });
    };
    game.RunUntil("a side to take the blow", [&] { return isIn("FusionPowerReceiveWeaken") > 0; });
    // The performer's own state on the rival would strike back, and the sequence would never end.
    EXPECT_EQ(isIn("FusionPowerWeaken"), 1);
    game.RunUntil("the next turn", [&] { return battle->TurnCount() > turn; });
    WaitForChoice();
}

TEST_F(BattleSceneTest, APowerAfterAnEffectThatCouldNotBeShownStillStrikesWithItsSound) {
    game.AllowError("Missing Status Effect icon for InspireEffect");
    UsePowers({"Poison"}, 12);
    Open();
    // The buff arrives between two refreshes of the HUD, which therefore has no icon to animate it with.
    PowerParameters inspire(Own(), Rival(), false, PowerResolveStep::PreDamage);
    Own().PlayCardFusionRank = 1;
    BattlePowersHandler::GetPower("Inspire")->ActivatePower(inspire);
    ASSERT_FALSE(Scene().PlayerCombatantHUD().GetBattleStatusEffectIcon("InspireEffect"));

    const SoundId impact = BattlePowersHandler::GetPower("Poison")->GetImpactSoundId();
    ASSERT_NE(impact, SoundId::None);
    const int turn = battle->TurnCount();
    PlayHandCard(0);
    bool heard = false;
    game.RunUntil("the next choice", [&] {
        // The sound may be over long before the next choice, so it is looked for in every step of
        // the wait and remembered once heard.
        heard = heard || AudioManager::Instance().IsPlayingSound(impact);
        return battle->TurnCount() > turn && Scene().Hand().IsTakingInput();
    });
    EXPECT_TRUE(heard);
}

TEST_F(BattleSceneTest, AFirstTimeMessageIsReadOnceAndLeavesThePopupUsable) {
    TutorialManager& tutorials = TutorialManager::Instance();
    // A first-time message lifts nothing above the shade.
    const auto expectMessage = [&](const char* key, int orbs) {
        battle->BattleMode().IsTestBattle = false;
        tutorials.SaveFTUEProgress(key, 0);
        GiveOrbs(orbs);
        game.Tap(fmt::format("handCard{}", Scene().Hand().SuggestedCardIndex()));
        game.Wait("TutorialScreen");
        PictureAfter(2, fmt::format("BattleScene-{}", key));
        EXPECT_TRUE(game.Find("TutorialScreen/highlighted")->ChildRefs().empty()) << key;
        // The bubble, its face included, leaves in view the hand, the power's cost and switch, and Back and Play.
        const Node* bubble = game.Find("TutorialScreen/bubble");
        ASSERT_TRUE(bubble) << key;
        const auto speech = bubble->GetComponentsInChildren<Image>();
        const char* popup = game.IsShown("BattleFinalFormPopup") ? "BattleFinalFormPopup" : "BattleComboablePopup";
        int kept = 0;
        for (const char* part : {"hand", "costPanel", "cancel", "play"}) {
            for (const auto& node : game.FindAll(fmt::format("{}/{}", popup, part))) {
                ++kept;
                for (const auto& image : speech) {
                    EXPECT_FALSE(image->GetNode().WorldRect().Overlaps(node->WorldRect()))
                        << key << ": " << image->GetNode().Name() << " over " << part;
                }
            }
        }
        // Four names are looked up and three of them exist in the popup that is open. Without this
        // count, a renamed part would no longer be compared with the bubble and the test would
        // still pass.
        EXPECT_EQ(kept, 3) << key;
        game.RunUntil("the message to be read", [&] {
            if (game.CanTap("TutorialScreen/background")) game.Tap("TutorialScreen/background");
            return !game.IsShown("TutorialScreen");
        });
        EXPECT_EQ(tutorials.GetTutorialCurrentStep(key), TutorialManager::FTUEStepsCompleted) << key;
        game.Tap("cancel");
        WaitForChoice();
    };
    std::erase_if(CurrentPlayer().Deck(), [](const CardPtr& card) { return card->IsFinalFormCard(); });
    Open();
    expectMessage(TutorialManager::FTUEAutoCombo, 0);
    expectMessage(TutorialManager::FTUEComboStreak, 3);
    Leave();

    // With actions alone there is no partner to suggest, which is what the message about a missing
    // combo needs.
    std::erase_if(CurrentPlayer().Deck(), [](const CardPtr& card) { return !card->IsActionCard(); });
    Open();
    expectMessage(TutorialManager::FTUENoCombo, 1);
    Leave();

    UsePowers({"Poison"}, 12);
    // The power asks an orb, as every final form's does in the game's data, so the popup shows what it spends.
    for (auto& [rarity, cost] : Data().Settings().FinalFormOrbCosts) cost = 1;
    Open();
    expectMessage(TutorialManager::FTUEFinalFormCard, 1);
    expectMessage(TutorialManager::FTUEFuseFFCard, 1);
}

// Played before it has settled, the popup is gone by the end of its opening: its message, which would cover the hand
// and take the next tap, waits for the next popup.
TEST_F(BattleSceneTest, AComboPlayedAsThePopupEasesInLeavesItsFirstTimeMessageForLater) {
    TutorialManager& tutorials = TutorialManager::Instance();
    std::erase_if(CurrentPlayer().Deck(), [](const CardPtr& card) { return card->IsFinalFormCard(); });
    Open();
    battle->BattleMode().IsTestBattle = false;
    tutorials.SaveFTUEProgress(TutorialManager::FTUEAutoCombo, 0);
    const int combos = battle->ComboCount;
    game.Tap(fmt::format("handCard{}", Scene().Hand().SuggestedCardIndex()));
    game.RunUntil("the card's popup", [&] { return game.IsShown("BattleComboablePopup"); });
    game.Run(Seconds(0.2));
    // Makes sure the tap comes while the popup is still opening. If the opening became shorter
    // than 0.2 seconds, the test would otherwise check nothing.
    ASSERT_TRUE(UI().GetActiveGUI("BattleComboablePopup")->IsEntering());
    game.Tap(Ref<Node>(game.Find("BattleComboablePopup/play")));
    game.RunUntil("the popup to close", [&] { return !game.IsShown("BattleComboablePopup"); });
    game.Run(Seconds(0.5));
    EXPECT_FALSE(game.IsShown("TutorialScreen"));
    // A progress of 0 means that the message was not counted as read, so the next popup has to
    // show it.
    EXPECT_EQ(tutorials.GetTutorialCurrentStep(TutorialManager::FTUEAutoCombo), 0);

    WaitForChoice();
    EXPECT_EQ(battle->ComboCount, combos + 1);
    game.Tap(fmt::format("handCard{}", Scene().Hand().SuggestedCardIndex()));
    game.Wait("TutorialScreen");
}

TEST_F(BattleSceneTest, ADeadHandIsRedrawnOnceAndWithWhatCardsAreLeft) {
    const CardPtr hero = *std::ranges::find_if(CurrentPlayer().Deck(), &AlchemyCard::IsChampionCard);
    // Five entries of the same hero are all dealt to the first hand, so the pile is empty and no
    // action can ever make a combo.
    CurrentPlayer().Deck() = CardList(5, hero);
    Data().Settings().DrawRules["SparringMode"].DeadHandCost = 2;
    Open();
    EXPECT_FALSE(game.Find("keepHand")) << "An empty pile offers no mulligan";
    GiveOrbs(5);
    PlayHandCard(0);
    WaitForChoice();
    game.Picture("BattleScene-DeadHand");

    const int orbs = Own().ComboCount();
    game.Tap("redrawDeadHand");
    // The button is dead from the first tap on, so a second tap cannot pay twice. The redraw costs
    // 2 orbs and gives back 4 cards, the 5 dealt less the one that was played.
    EXPECT_FALSE(game.CanTap("redrawDeadHand"));
    WaitForChoice();
    EXPECT_EQ(Own().ComboCount(), orbs - 2);
    EXPECT_EQ(Own().Hand.size(), 4u);
    ExpectHandInStep();
}

TEST_F(BattleSceneTest, ExtraCardsPushTheLastOnesOutOfAFullHand) {
    FillHand();
    game.Picture("BattleScene-FullHand");
    // The edges of the scene stand for the edges of the window. The cards are checked against them
    // with a little room for rounding.
    const Rect screen = Scene().GetNode().WorldRect();
    // The row closes up rather than leave a card beyond the edge, where it could not be pressed.
    for (int index = 0; index < 10; ++index) {
        const Rect card = Scene().Hand().GetCardView(index)->GetNode().WorldRect();
        EXPECT_TRUE(card.X >= screen.X - 0.01f && card.Max().x <= screen.Max().x + 0.01f && card.Y >= screen.Y &&
                    card.Max().y <= screen.Max().y)
            << index;
    }
    // Each card lies partly under its left neighbour, but not its name.
    for (int index = 1; index < 10; ++index) {
        const Rect left = Scene().Hand().GetCardView(index - 1)->GetNode().WorldRect();
        const Rect name = Scene().Hand().GetCardView(index)->GetNode().FindDescendant("cardName")->WorldRect();
        EXPECT_GE(name.Min().x, left.Max().x) << index;
    }
}

TEST_F(BattleSceneTest, AHandThatFitsTheWindowKeepsItsSpacing) {
    Open();
    game.Tap("keepHand");
    Own().NextHandAdditionalCards = Own().TakeFromDeck(2);
    Scene().MoveAdditionalCardsToHandFromPowers(Own());
    game.Run(Seconds(1.5));
    ExpectHandInStep();
    ASSERT_EQ(Own().Hand.size(), 7u);
    // Seven cards at their spacing still lie whole within a 1024 wide window.
    const float unit = Scene().GetNode().WorldRect().Height / UI().ReferenceScreenHeight();
    for (int index = 0; index + 1 < 7; ++index) {
        const Rect left = Scene().Hand().GetCardView(index)->GetNode().WorldRect();
        const Rect right = Scene().Hand().GetCardView(index + 1)->GetNode().WorldRect();
        EXPECT_NEAR((right.Center().x - left.Center().x) / unit, 146, 0.5) << index;
    }
}

class WideBattleSceneTest : public BattleSceneTest {
protected:
    // Ten cards at full spacing need 9 x 146 + 136 = 1450 units, which the normal window does not
    // have. The size has to be given here because the game is created with it.
    WideBattleSceneTest() : BattleSceneTest({.Size = {2560, 1080}}) { game.LeaveGallery(); }
};

TEST_F(WideBattleSceneTest, AFullHandInAWideWindowKeepsItsCardsWholeAndApart) {
    FillHand();
    const float unit = Scene().GetNode().WorldRect().Height / UI().ReferenceScreenHeight();
    for (int index = 0; index + 1 < 10; ++index) {
        const Rect left = Scene().Hand().GetCardView(index)->GetNode().WorldRect();
        const Rect right = Scene().Hand().GetCardView(index + 1)->GetNode().WorldRect();
        EXPECT_NEAR(left.Width / unit, 136, 0.5) << index;
        EXPECT_NEAR((right.Center().x - left.Center().x) / unit, 146, 0.5) << index;
    }
}

TEST_F(BattleSceneTest, TheBackKeyClosesTheGlossaryAndOpensTheMenu) {
    Open();
    game.Tap("glossary");
    game.Wait("GlossaryPopup");
    game.LetRest();
    game.Back();
    game.WaitUntilClosed("GlossaryPopup");
    // One more step gives the same key press the chance to reach the scene under the glossary,
    // where it would wrongly open the menu.
    game.Step();
    EXPECT_FALSE(game.IsShown("BattleMenuPopup"));

    game.Back();
    game.Wait("BattleMenuPopup");
    game.Tap("speedFastest");
    PictureAfter(0.3, "BattleMenuPopup-back");
    game.Tap("BattleMenuPopup/quit");
    game.Tap("ConfirmationPopup/cancel");
    WaitForChoice();
    EXPECT_EQ(CurrentPlayer().CurrentBattleSpeed, BattleSpeeds::Fastest);
    EXPECT_FALSE(battle->GameOver);
}

TEST_F(BattleSceneTest, MaintenanceHurriesTheTurnAndThenUnloadsTheBattle) {
    Open();
    PlayHandCard(0);
    // The turn would now stop and wait for the player to pick a card. Nobody taps in this test, so
    // it can end within the 2 seconds only if the cleanup gets it past that choice.
    Own().PendingDiscardSelectionsFromHand = 1;
    const Task<> turn = Scene().OnCleanupForMaintenanceModeBegin();
    EXPECT_FALSE(turn.IsDone());
    game.RunUntil("the turn to end", [&] { return turn.IsDone(); }, Seconds(2));
    ConnectivityManager::Instance().BeginMaintenanceMode.Raise();
    game.Run(Seconds(1));
    EXPECT_FALSE(BattleScreen::Current());
}

// A battle that follows another without leaving the scene, as a heroic trial's next one does, is unloaded too; the
// subscription the first battle left only logs, as no battle scene is active by then.
TEST_F(BattleSceneTest, MaintenanceUnloadsABattleThatFollowedAnother) {
    Open();
    // Loads the second battle on top of the first, without Leave between them.
    Load();
    WaitForChoice();
    ConnectivityManager::Instance().BeginMaintenanceMode.Raise();
    game.Run(Seconds(1));
    EXPECT_FALSE(BattleScreen::Current());
    EXPECT_FALSE(SceneController::Instance().IsActiveScene(BattleScreen::SCENE_NAME));
}

// The scene stack may name the battle its top scene again (a scene above it closing); the battle goes on.
TEST_F(BattleSceneTest, TheBattleIsSetUpOnceHoweverOftenItsSceneComesOnTop) {
    Open();
    game.Tap("keepHand");
    PlayHandCard(0);
    WaitForChoice();
    const std::string standing = Standing();
    const int turns = battle->TurnCount();
    // Repeats the notice the scene got when it first came on top. Setting up again would deal a
    // new hand or reset the turn, and the standing, the turn count or the hand would show it.
    SceneController::Instance().OnTopSceneChanged(Scene().GetNode().GetScene());
    game.Run(Seconds(2));
    EXPECT_EQ(Standing(), standing);
    EXPECT_EQ(battle->TurnCount(), turns);
    EXPECT_TRUE(Scene().Hand().IsTakingInput());
    ExpectHandInStep();
}

TEST_F(BattleSceneTest, TheSceneCanBeUnloadedAtAnyMomentOfATurn) {
    UsePowers({"Poison", "Reflect"}, 6);
    // Unloads at ten moments from 0.1 to 10 seconds after the play, so that the cut falls into
    // different parts of the turn: the fusion, the blows, the effects or the refill.
    for (double moment = 0.1; moment < 11; moment += 1.1) {
        Open();
        PlayHandCard(0);
        game.Run(Seconds(moment));
        Leave();
        // What was left of the turn plays no further, neither on screen nor in the rules.
        const std::string standing = Standing();
        const int turns = battle->TurnCount();
        game.Run(Seconds(2));
        EXPECT_EQ(Standing(), standing) << moment;
        EXPECT_EQ(battle->TurnCount(), turns) << moment;
        EXPECT_FALSE(game.IsShown("BattleResultsScreen") || game.IsShown("BattleComboablePopup")) << moment;
    }
}

TEST_F(BattleSceneTest, EveryBattlegroundPlaysAlikeWithAndWithoutSkipping) {
    CurrentPlayer().Deck().resize(10);
    for (const auto& [name, config] : Data().BattleEffectConfigData()) {
        battleground = &config;
        // Both runs use the same seed, so it does not matter which of the two calls the compiler
        // evaluates first.
        EXPECT_EQ(PlayOut(BattleSpeeds::Fastest, false), PlayOut(BattleSpeeds::Normal, true)) << name;
    }
}

TEST_F(BattleSceneTest, TheRepeaterBringsACombosHeroBackToTheHand) {
    for (auto& [name, info] : Data().AlchemyCardData()) {
        // Every final form gets the power, so it is sure to come up in both runs. The test that
        // goes through the other powers leaves this one out.
        if (info.CardType == AlchemyCardType::FinalForm) info.FusionAbility = "Repeater";
    }
    EXPECT_EQ(PlayOut(BattleSpeeds::Fast, true), PlayOut(BattleSpeeds::Normal, false));
    EXPECT_THAT(announced, testing::Contains(BattlePowersHandler::GetPowerDisplayName("Repeater")));
}

TEST_F(BattleSceneTest, TheClassPowersViewsPlayThroughAndCleanUp) {
    Open();
    game.Tap("keepHand");
    BattleCombatantHUD& hud = Scene().HUD(true);
    // The view may be switched off until it is used, so the search has to include inactive nodes.
    auto& reveal = *Scene().GetNode().GetComponentInChildren<BattleLobotomizerView>(Inactive::Include);
    const Vec3 home = reveal.GetNode().LocalPosition();
    const float moveInEnd = reveal.GetNode().WorldPosition().y - 750;
    const Seconds moveIn = reveal.ActivateSequence(Rival().TakeFromDeck(3), ThaumerType::Attack, 1);
    hud.ActivatePVPPower(PVPPower(PVPPower::LobotomizerPower));
    const Task<> flight = Scene().HUD(false).AnimateStatusEffectToStatusEffectDoober("Poison", hud.GetNode());
    const Task<> extraOrb = hud.MasterEnchanterActivated();
    // Changes the rules without telling the HUD. The ability's animation has to bring the 31 to
    // the screen.
    Rival().SetHealth(31);
    Scene().ActivateThaumerAbility(ThaumerType::Attack, hud, Scene().HUD(false));
    EXPECT_FALSE(hud.PVPPowerStep1Ready());
    // The panel moves to its world height less the move-in distance, then is rewound to where it stood.
    game.Run(moveIn * 0.95);
    EXPECT_NEAR(reveal.GetNode().LocalPosition().y, moveInEnd, 60) << moveIn.count();
    EXPECT_EQ(reveal.GetNode().LocalPosition().x, home.x);
    // Runs the last twentieth of the move and a little more, which is enough to be past the
    // rewind.
    game.Run(moveIn * 0.05 + Seconds(0.05));
    EXPECT_EQ(reveal.GetNode().LocalPosition(), home);

    PictureAfter(1.5, "BattleScene-Lobotomizer");
    EXPECT_TRUE(hud.PVPPowerSequenceCompleted());
    EXPECT_TRUE(flight.IsDone() && extraOrb.IsDone());
    EXPECT_EQ(game.Text("opponentHUD/infoText"), "31");
    ASSERT_EQ(reveal.GetNode().ChildCount(), 3);
    // Three cards in a centred row: the outer two lie at the same distance on either side of the
    // middle.
    EXPECT_NEAR(reveal.GetNode().Child(0).WorldPosition().x, -reveal.GetNode().Child(2).WorldPosition().x, 0.01);
    reveal.Hide(Seconds(0.2));
    game.Run(Seconds(0.3));
    EXPECT_EQ(reveal.GetNode().ChildCount(), 0);
}

TEST_F(BattleSceneTest, TheComboPopupFollowsTheCardsPicked) {
    std::erase_if(CurrentPlayer().Deck(), [](const CardPtr& card) { return card->IsFinalFormCard(); });
    Open();
    const CardList dealt = Own().Hand;
    const int first = Scene().Hand().SuggestedCardIndex();
    game.Tap(fmt::format("handCard{}", first));
    game.Run(Seconds(0.4));
    const std::string partner = game.Text("rightCard/cardName");

    // Tapping a picked card takes it out again. With the left one gone the partner stands alone as
    // the result; with both gone there is nothing to play.
    game.Tap("leftCard");
    EXPECT_EQ(game.Text("resultCard/cardName"), partner);
    PictureAfter(0.3, "BattleScene-LoneCard");
    game.Tap("rightCard");
    EXPECT_FALSE(game.Find("resultCard") || game.CanTap("play"));
    // Picks the first card again from the row of small icons, which has the same order as the
    // hand. It is then played by itself and counts as no combo.
    game.Tap(game.FindAll("handIcon").at(first));
    game.Tap("play");
    EXPECT_EQ(battle->NonComboCount, 1);
    EXPECT_EQ(Own().Card->CardName(), dealt[first]->CardName());
}

TEST_F(BattleSceneTest, AnAdventureBattleCanBeGivenUpAndThenWon) {
    const auto& adventure = PelkAdventureManager::Instance();
    const auto& [world, worldData] = *adventure.AdventureWorldsData().begin();
    const std::string& location = worldData.MapsData.at(0).Locations.at(0);
    const std::string& bossKey = adventure.GetLocationData(location).Opponents.at(0);
    const auto boss = adventure.GetOpponentData(bossKey);
    boss->SetMastery(1);
    // Builds a new battle manager for the same boss on each call, so the battle that was given up
    // leaves nothing behind in the next one.
    const auto challenge = [&] {
        battle = std::make_shared<BattleManager>(std::make_shared<AdventureMode>(boss),
                                                 PelkAdventureProgressIdentifier{world, 0, location, bossKey});
        LoadBattleScene(battle);
    };

    challenge();
    WaitForChoice();
    game.Tap("menu");
    game.Tap("BattleMenuPopup/quit");
    game.Tap("ConfirmationPopup/confirm");
    game.Wait("SelectOpponentScreen");
    EXPECT_FALSE(BattleScreen::Current());

    challenge();
    game.PlayBattle();
    EXPECT_EQ(battle->Result, ResultTags::Won);
}

class TutorialBattleTest : public GameTest {
protected:
    // Goes through the opening of a new game until the battle is on screen. The callback runs once
    // the game has started but before any battle exists, so it can still change the data the
    // battle will use.
    void PlayToTheBattle(const char* type, const std::function<void()>& beforeTheBattle = {}) {
        StartFresh();
        if (beforeTheBattle) beforeTheBattle();
        game.RunUntil("the choice of a type", [&] {
            if (game.CanTap("TutorialScreen/background")) game.Tap("TutorialScreen/background");
            if (game.CanTap("TutorialScreen/adventure")) game.Tap("TutorialScreen/adventure");
            return game.IsShown("TutorialThaumerTypeScreen");
        });
        game.Tap(type);
        game.Tap("TutorialThaumerTypeScreen/continue");
        game.RunUntil("the battle", [&] {
            if (game.CanTap("TutorialScreen/background")) game.Tap("TutorialScreen/background");
            return static_cast<bool>(BattleScreen::Current());
        });
        game.WaitUntilClosed("BattleStartPopup");
    }
};

class TutorialBattleByType : public TutorialBattleTest, public testing::WithParamInterface<const char*> {};

TEST_P(TutorialBattleByType, TheGuideLeadsThroughEveryStepToAWin) {
    // The guide says the same for every type: one of them leaves the gallery its pictures.
    const bool takesPictures = std::string_view(GetParam()) == "healer";
    PlayToTheBattle(GetParam());
    const BattleManager& battle = BattleScreen::Current()->GetBattleManager();
    std::vector<int> steps{6};
    int playLifted = 0;
    // The pilot acts in the loop's last part, so it also acts after a continue, when the step has
    // not changed.
    for (BattlePilot pilot(game); !battle.GameOver; pilot.Act()) {
        // Lets the popup settle, because the guide opens its next step over it only then.
        if (game.IsShown("BattleComboablePopup") && !game.IsShown("TutorialScreen")) game.Run(Seconds(0.4));
        const int step = static_cast<int>(TutorialManager::Instance().MainTutorialCurrentStep());
        if (step == steps.back()) continue;
        steps.push_back(step);
        game.Run(Seconds(1.2));
        if (takesPictures) game.Picture(fmt::format("BattleScene-Tutorial{}", step - 1));
        EXPECT_FALSE(game.Find("keepHand"));
        // Back keeps its place in the row when the guide lifts Play out of it.
        if (const Node* lifted = game.Find("TutorialScreen/highlighted/play")) {
            ++playLifted;
            for (const char* popup : {"BattleComboablePopup", "BattleFinalFormPopup"}) {
                if (!game.IsShown(popup)) continue;
                const Node* back = game.Find(fmt::format("{}/cancel", popup));
                ASSERT_TRUE(back) << popup;
                EXPECT_FALSE(back->WorldRect().Overlaps(lifted->WorldRect())) << popup << " at step " << step;
            }
        }
    }
    EXPECT_THAT(steps, testing::ElementsAre(6, 7, 8, 9, 10, 11, 12));
    // The overlap check inside the loop runs only while Play is lifted. This makes sure that it
    // ran at least once.
    EXPECT_GE(playLifted, 1);
    EXPECT_EQ(battle.Result, ResultTags::Won);
}

TEST_F(TutorialBattleTest, AStarterCardOutsideTheHandLeavesTheBattlePlayable) {
    game.AllowError("No hand card at index 99");
    PlayToTheBattle("healer", [] {
        for (auto& [name, starter] : GameDataManager::Instance().StarterDeckData()) starter.TutorialCardPickTurn1 = 99;
    });
    // The guide cannot point at card 99, so it stays at its first battle step and shows no screen.
    // The hand must still react to a tap.
    EXPECT_EQ(TutorialManager::Instance().MainTutorialCurrentStep(), MainTutorialStep::BattleChampionCardSelect_6);
    EXPECT_FALSE(game.IsShown("TutorialScreen"));
    game.Tap("handCard0");
    game.RunUntil("the card's popup", [&] { return game.IsShown("BattleComboablePopup"); });
}

// The popup's step of the lesson opens once the popup has settled: a press that came before would close it first.
TEST_F(TutorialBattleTest, APlayPressedWhileTheLessonsPopupEasesInWaitsForItsStep) {
    PlayToTheBattle("healer");
    const BattleManager& battle = BattleScreen::Current()->GetBattleManager();
    const int pick = CurrentPlayer().GetStarterDeckData()->TutorialCardPickTurn1;
    game.Tap(fmt::format("handCard{}", pick));
    game.RunUntil("the card's popup", [&] { return game.IsShown("BattleComboablePopup"); });
    game.Run(Seconds(0.2));
    game.Tap(Ref<Node>(game.Find("BattleComboablePopup/play")));
    // The list starts with the step reached right after the early press, so 8 comes first. From
    // there no step may be left out.
    std::vector<int> steps{static_cast<int>(TutorialManager::Instance().MainTutorialCurrentStep())};
    for (BattlePilot pilot(game); !battle.GameOver; pilot.Act()) {
        const int step = static_cast<int>(TutorialManager::Instance().MainTutorialCurrentStep());
        if (step != steps.back()) steps.push_back(step);
    }
    EXPECT_THAT(steps, testing::ElementsAre(8, 9, 10, 11, 12));
    EXPECT_EQ(battle.Result, ResultTags::Won);
}

INSTANTIATE_TEST_SUITE_P(Types, TutorialBattleByType, testing::Values("healer", "elementalist", "enchanter"));

class EveryPowerOnScreenTest : public BattleSceneTest, public testing::WithParamInterface<int> {
public:
    // Public because the instantiation below reads it from outside the class.
    static constexpr int Decks = 7;
};

TEST_P(EveryPowerOnScreenTest, NeitherSpeedNorSkippingChangesTheBattle) {
    Names powers;
    for (int index = 0; const auto& [name, info] : Data().FusionData()) {
        // The index counts up before the name is looked at, so leaving out a power does not shift
        // the others. With 7 decks, the power at index 9 goes to deck 2, and each power but the
        // excluded one is in exactly one deck.
        if (index++ % Decks == GetParam() && name != "Repeater") powers.push_back(name);
    }
    // These powers act when health is at or below their second number. A fixed 1000 lies above the
    // 400 that PlayOut gives both sides, so they act from the first turn.
    for (const char* whenHurt : {"BackFoot", "WildSwing", "CriticalHit"}) {
        Data().FusionData().at(whenHurt).YIsPercent = false;
        Data().FusionData().at(whenHurt).YRanks = {1000};
    }
    UsePowers(powers, 3);
    const Names course = PlayOut(BattleSpeeds::Normal, false);
    for (const std::string& power : powers) {
        if (power != BattlePowersHandler::OrbPowerName)
            EXPECT_THAT(announced, testing::Contains(BattlePowersHandler::GetPowerDisplayName(power)));
    }
    EXPECT_EQ(PlayOut(BattleSpeeds::Normal, true), course);
    EXPECT_EQ(PlayOut(BattleSpeeds::Fastest, false), course);
}

// Range leaves out its upper end, so the parameters are 0 to 6, one for each remainder.
INSTANTIATE_TEST_SUITE_P(Decks, EveryPowerOnScreenTest, testing::Range(0, EveryPowerOnScreenTest::Decks));

}  // namespace
}  // namespace Halvery::Vantrel
