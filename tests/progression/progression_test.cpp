/*
 * Tests the forge, where cards are upgraded, fused and recycled, and the lab, where pairs of cards
 * are researched into combos. UpgradeRules calls the controller and the price rule directly, with
 * no screen. Progression plays the whole game from the main menu: Start prepares the player,
 * helpers tap cards and follow the tutorial guide, and the tests check both the screens and the
 * player's data. Several tests save and restart halfway, so they fetch the player anew through
 * CurrentPlayer() afterwards. The helpers wait for animations to settle, and tests that need to
 * catch a moment in between call the game driver directly.
 */
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/data/starter_deck_info.hpp"
#include "engine/ui/label.hpp"
#include "home/data/achievement_info.hpp"
#include "home/screens/achievement_complete_popup_parameters.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "progression/research_rules.hpp"
#include "progression/screens/research_screen_parameters.hpp"
#include "progression/screens/upgrade_recycle_screen.hpp"
#include "support/game/game_test.hpp"
#include "support/game/player_fixture.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using Selection = UpgradeRecycleController::RecycleSelectionResult;
using Fusion = UpgradeRecycleController::FusionResult;

// Looks the manager up on each call instead of keeping a reference, so the tests can use it on
// both sides of a restart.
CurrenciesManager& Purse() {
    return CurrenciesManager::Instance();
}
TutorialManager& Tutorials() {
    return TutorialManager::Instance();
}

// Sets up a player past the tutorials at level 30, so neither gets in the way of the rule under
// test. One test lowers the level again for its own case.
class UpgradeRules : public StarterFixture {
protected:
    UpgradeRules() {
        FinishTutorials();
        player->Level = 30;
    }

    // Cuts cards off the end of the deck and leaves the library alone. The deck must hold at least
    // the minimum beforehand, because resize would pad a shorter one with empty card pointers.
    void ShrinkDeckToMinimum() { player->Deck().resize(Player::DeckSettings().MinimumDeckSize); }
};

TEST_F(UpgradeRules, TheTargetStopsBelowAFusionLevelAndIsPaidInFull) {
    const CardPtr card = Own("Potion");
    // The balance is exactly the cost of reaching level 3. Asking for level 9 must stop there,
    // since going from 3 to 4 takes a fusion, and paying must leave 0 dust.
    const int cost = card->GetDustNeededForUpgrade(3);
    Purse().SetDustBalance(cost);
    UpgradeRecycleController controller;
    controller.OnCardClickedForUpgrade(card, 9);
    ASSERT_TRUE(controller.CanAffordUpgrade);
    controller.UpgradeSelectedCard();
    EXPECT_EQ(card->CardLevel, 3);
    EXPECT_EQ(Purse().DustBalance(), 0);
    // The jump from level 1 to 3 counts as one upgrade, recorded at index 2.
    EXPECT_EQ(player->CardsUpgradedByLevel.at(2), 1);
    EXPECT_TRUE(controller.IsReadyForFusion());

    controller.OnCardClickedForUpgrade(Own("Potion", 10));
    EXPECT_TRUE(controller.IsCardMaxOut);
    EXPECT_FALSE(controller.CanAffordUpgrade);
}

TEST_F(UpgradeRules, AFusionNeverLeavesADeckTooSmall) {
    const CardPtr card = Own("Potion", 3);
    const CardPtr twin = Own("Potion", 3);
    ShrinkDeckToMinimum();
    // Both copies now sit in a deck of minimum size. A fusion uses up the twin and would leave the
    // deck one card short, so it is refused. The displaced card is kept to undo this below.
    const CardPtr displaced = std::exchange(player->Deck()[0], card);
    player->Deck()[1] = twin;
    UpgradeRecycleController controller;
    controller.OnCardClickedForUpgrade(card);
    controller.CalculateFusionPair();
    ASSERT_EQ(controller.FusionPairCardModel, twin);
    EXPECT_EQ(controller.FuseCards(), Fusion::DeckLimit);

    // Now just the twin is in the deck. The fused card takes over its place at the end, so the
    // deck keeps its minimum size and the fusion goes through.
    player->Deck()[0] = displaced;
    EXPECT_EQ(controller.FuseCards(), Fusion::Success);
    EXPECT_EQ(card->CardLevel, 4);
    EXPECT_EQ(player->Deck().back(), card);
    EXPECT_EQ(std::ssize(player->Deck()), Player::DeckSettings().MinimumDeckSize);
    EXPECT_FALSE(HoldsCard(player->Library, twin));
}

TEST_F(UpgradeRules, AFragmentCardIsCraftedAndRaisedThroughFusionLevels) {
    const std::string name = GameData().FragmentData().Pool.front();
    const int fragments = AlchemyCard::GetFragmentsNeededToReachLevel(4);
    player->AddFragmentsForCard(name, fragments, "earned", "test");
    UpgradeRecycleController controller;
    // The list already offers the card although the player owns only fragments of it. The first
    // upgrade in the loop crafts it at level 1.
    const CardPtr card = controller.UpgradeFilteredLibrary.front();
    for (int level = 1; level <= 4; ++level) {
        controller.OnCardClickedForUpgrade(card);
        ASSERT_TRUE(controller.CanAffordUpgrade);
        // Fragment cards skip fusion altogether, even on the step from 3 to 4 where an ordinary
        // card would need a twin.
        ASSERT_FALSE(controller.IsReadyForFusion());
        controller.UpgradeSelectedCard();
        ASSERT_EQ(card->CardLevel, level);
    }
    controller.OnCardClickedForUpgrade(card);
    EXPECT_FALSE(controller.CanAffordUpgrade);
    EXPECT_TRUE(HoldsCard(player->Library, card));
    // Fragments are not spent: the total is compared with what each level needs. The amount for
    // level 4 is therefore still there at the end, yet does not reach level 5.
    EXPECT_EQ(player->GetFragmentsForCard(name), fragments);
    EXPECT_EQ(controller.OnCardClickedForRecycle(card), Selection::OnyxCardLimit);
}

TEST_F(UpgradeRules, AConfirmationWaivesOnlyTheQuestions) {
    player->Level = 1;
    const CardPtr lastCopy = Own("Potion", 2);
    ShrinkDeckToMinimum();
    const CardPtr displaced = std::exchange(player->Deck()[0], lastCopy);
    // Makes this the last copy, which raises a question that the second argument answers. The
    // limits on deck size and dust are refusals, so they still apply when that argument is true.
    player->NumberOfCardsOwned["Potion"] = 1;
    UpgradeRecycleController controller;
    EXPECT_EQ(controller.OnCardClickedForRecycle(lastCopy), Selection::CombosLimit);
    EXPECT_EQ(controller.OnCardClickedForRecycle(lastCopy, true), Selection::DeckSizeLimit);
    EXPECT_EQ(controller.GetFirstRecycleDeckLimited(), 1);

    // With the old card back in the deck the size limit no longer applies, and the next obstacle
    // shows: dust already at its cap. Only after the balance is emptied can the card be selected
    // and recycled for its full value.
    player->Deck()[0] = displaced;
    Purse().SetDustBalance(GameData().Settings().DustBalanceCap);
    EXPECT_EQ(controller.OnCardClickedForRecycle(lastCopy, true), Selection::DustLimit);
    Purse().SetDustBalance(0);
    EXPECT_EQ(controller.OnCardClickedForRecycle(lastCopy, true), Selection::CardSelected);
    controller.RecycleCards();
    EXPECT_EQ(Purse().DustBalance(), lastCopy->GetDustValue());
}

// The price is the number of hours, rounded up, times the hourly rate. At a rate of 6, 3600
// seconds cost 6, while 3601 start a second hour and cost 12.
TEST_F(UpgradeRules, ASpeedUpCostsEachStartedHour) {
    for (const auto [seconds, price] : {std::pair{1, 6}, {3600, 6}, {3601, 12}, {7199, 12}})
        EXPECT_EQ(ResearchRules::SpeedUpPrice(seconds, 6), price) << seconds;
}

// Plays through the real screens. Each test calls Start, directly or through a helper, before it
// touches the player.
class Progression : public GameTest {
protected:
    /// A player with no more than the starter cards, and no achievement left to interrupt.
    void Start() {
        StartVeteran();
        Player& player = CurrentPlayer();
        player.AddCardsFromStarterDeck();
        // Clearing comes first, so that the starter deck's researched group is all the player
        // knows. The tutorial pair has to be unknown for the research tests to mean anything.
        player.LearnedCombos = {};
        ComboManager::Instance().LearnAllCombosFromGroup(Starter().ResearchedComboGroup, player);
        for (ResearchSlotData& slot : player.Research) slot.DeleteResearchData();
        for (const auto& [key, info] : GameDataManager::Instance().AchievementData()) player.EarnAchievement(key);
        Purse().SetDustBalance(0);
    }

    static CardPtr Own(const std::string& name, int level = 1) {
        const CardPtr card = MakeCard(name);
        card->UpgradeToLevel(level);
        CurrentPlayer().AddCardToLibrary(card, "test");
        return card;
    }

    static const StarterDeckInfo& Starter() { return *CurrentPlayer().GetStarterDeckData(); }
    /// Where a centred label's words are, rather than its whole box.
    /// Where the label's characters are drawn, however it aligns them.
    static Rect TextRect(const std::string& path) {
        const Node* node = GuiDriver::Find(path);
        std::optional<Rect> ink;
        for (const PlacedCharacter& character : node->GetComponent<Label>()->Layout().Characters) {
            if (!character.IsVisible()) continue;
            const Rect box = character.Bounds();
            // Both corners are taken to world space and sorted again with min and max, because a
            // turned or mirrored node could swap them.
            const Vec3 a = node->ToWorld({box.Min(), 0}), b = node->ToWorld({box.Max(), 0});
            const Rect drawn = Rect::FromCorners(glm::min(Vec2(a), Vec2(b)), glm::max(Vec2(a), Vec2(b)));
            ink = ink ? Rect::FromCorners(glm::min(ink->Min(), drawn.Min()), glm::max(ink->Max(), drawn.Max())) : drawn;
        }
        const Rect box = node->WorldRect();
        // With no visible character the result is a strip of no width at the centre of the label's
        // box.
        return ink.value_or(Rect{box.Center().x, box.Y, 0, box.Height});
    }
    // Needs a screen that shows the card library, as the node found is used without a check.
    static CardScroller& Carousel() { return *GuiDriver::Find("library/cards")->GetComponent<CardScroller>(); }

    // Starts from the main menu, so a test has to go back there before it opens another screen.
    void Open(const std::string& button, const std::string& gui) {
        game.Tap("MainMenuScreen/" + button);
        game.Wait(gui);
        game.Run(500ms);
    }
    void OpenForge() { Open("upgrade", "UpgradeRecycleScreen"); }
    void OpenLab() { Open("research", "ResearchScreen"); }
    void StartTheResearchLessonAtTheFirstSlot() {
        Start();
        Tutorials().RestartFTUEResearch();
        OpenLab();
        Tap("ResearchScreen/slot[0]");
    }

    // The second of running time lets the save get through before the restart. Tests that call
    // RestartToMenu alone check that the game had saved by itself.
    void SaveAndRestart() {
        PlayerDataManager::Instance().SaveGame(true);
        game.Run(1s);
        RestartToMenu();
    }

    /// Then lets what it started play out.
    void Tap(std::string_view path, Seconds settle = 1s) {
        game.Tap(path);
        game.Run(settle);
    }

    void TapCard(const std::function<bool(const CardPtr&)>& wanted) {
        // A copy, so that the iterator found in it stays valid while the carousel moves.
        const CardList cards = Carousel().GetCards();
        const auto found = std::ranges::find_if(cards, wanted);
        ASSERT_NE(found, cards.end());
        // Cards outside the visible stretch have no view. The carousel is moved to the card first,
        // and one frame passes so that the view exists when it is tapped.
        Carousel().FocusOnModelIndex(static_cast<int>(found - cards.begin()));
        game.Step();
        game.Tap(Carousel().GetCardView(*found)->GetNode());
        // In the forge the card flies into its slot and the level strip waits before it glides to the next level.
        game.Run(4s);
    }
    void TapCard(const CardPtr& card) {
        TapCard([&](const CardPtr& shown) { return shown == card; });
    }
    // With several cards of one name, this takes the first in the carousel's order. Tests that
    // care which copy is used pass the card itself.
    void TapCardNamed(const std::string& name) {
        TapCard([&](const CardPtr& shown) { return shown->CardName() == name; });
    }

    static void ExpectBubbleClearOfTheLifted(const std::string& step) {
        const Node* bubble = GuiDriver::Find("TutorialScreen/bubble");
        const Node* lifted = GuiDriver::Find("TutorialScreen/highlighted");
        // Not every step has both a bubble and a lifted control, so there may be nothing to
        // compare. Inactive children are skipped because they are not drawn.
        if (!bubble || !lifted) return;
        for (const auto& node : lifted->Children()) {
            if (node->ActiveInHierarchy()) EXPECT_FALSE(bubble->WorldRect().Overlaps(node->WorldRect())) << step;
        }
    }

    /// Taps what the guide points at, or else the overlay, after the back key has failed to get away.
    void FollowGuide(const std::string& picture = {}) {
        game.Back();
        game.Run(300ms);
        ASSERT_TRUE(game.IsShown("TutorialScreen"));
        if (!picture.empty()) game.Picture(picture);
        ExpectBubbleClearOfTheLifted(picture);
        // An arrow means the step wants the lifted control, which is the first child of the
        // highlighted node. Without an arrow, a tap anywhere on the overlay moves on.
        if (GuiDriver::Find("TutorialScreen/arrow")) {
            game.Tap(GuiDriver::Find("TutorialScreen/highlighted")->Child(0));
        } else {
            game.Tap(Vec2(1000, 740));
        }
        game.Run(3500ms);
    }

    /// Leaves the gallery its picture of the pair picked under that name, if one is given.
    void StartResearchOfTutorialPair(const std::string& picture = {}) {
        Tap("ResearchScreen/slot[0]");
        TapCardNamed(Starter().ResearchFTUEInfo.ResearchFTUECard1);
        TapCardNamed(Starter().ResearchFTUEInfo.ResearchFTUECard2);
        if (!picture.empty()) game.Picture(picture);
        Tap("ResearchScreen/start");
        // Closes the confirmation once to prove that this starts nothing, then asks again and
        // accepts. The first slot must be free when this is called.
        Tap("ConfirmResearchPopup/close");
        EXPECT_FALSE(game.IsShown("ConfirmResearchPopup"));
        EXPECT_TRUE(CurrentPlayer().Research.at(0).IsFree()) << "closing starts nothing";
        Tap("ResearchScreen/start");
        Tap("ConfirmResearchPopup/ok", 2s);
    }

    /// As a battle asks it.
    static bool KnowsTutorialPair() {
        // Looks the combo up through newly made cards, so it works whether or not the player owns
        // the pair.
        const ResearchFTUEInfo& info = Starter().ResearchFTUEInfo;
        const ComboManager& combos = ComboManager::Instance();
        return combos.IsComboUnlocked(
            *combos.FindComboFromCards(MakeCard(info.ResearchFTUECard1), MakeCard(info.ResearchFTUECard2)));
    }
};

TEST_F(Progression, RecyclesUpgradesAndFusesWithATwinInTheDeck) {
    Start();
    const CardPtr spare = Own("Sword", 5);
    const CardPtr card = Own("Wolf");
    const CardPtr twin = Own("Wolf", 3);
    CurrentPlayer().Deck().push_back(twin);
    Tutorials().RestartFTUEFusion();
    OpenForge();

    // Start left no dust, so the upgrade cannot be paid for and confirm leads over to recycling.
    // The level 5 sword picked there supplies the dust.
    TapCard(card);
    Tap("UpgradeRecycleScreen/confirm");
    TapCard(spare);
    Tap("ConfirmUpgradePopup/ok");
    game.Picture("UpgradeRecycleScreenRecycle");
    Tap("UpgradeRecycleScreen/recycle", 4s);
    EXPECT_EQ(game.Text("UpgradeRecycleScreen/dust/value"), std::to_string(spare->GetDustValue()));

    Tap("UpgradeRecycleScreen/upgradeArea");
    TapCard(card);
    Tap("abilityInfo/info");
    Tap("UpgradeAbilityInfoPopup/ok");
    // Drags the level strip along so that the target becomes level 3. The cost checked below is
    // the whole way from 1 to 3.
    game.Drag("UpgradeRecycleScreen/levels", {-260, 0});
    game.Run(2s);
    game.Picture("UpgradeRecycleScreenLevels");
    const int cost = card->GetDustNeededForUpgrade(3);
    EXPECT_EQ(game.Text("UpgradeRecycleScreen/cost"), std::to_string(cost));
    Tap("UpgradeRecycleScreen/confirm", 4s);
    EXPECT_EQ(Purse().DustBalance(), spare->GetDustValue() - cost);
    // Reaching level 3 with a twin at hand sets off the fusion lesson, which is over after this
    // single step.
    FollowGuide("TutorialFusion");
    EXPECT_FALSE(Tutorials().IsFusionTutorialActive());

    Tap("UpgradeRecycleScreen/confirm", 2s);
    game.Picture("UpgradeRecycleScreenFusion");
    EXPECT_FALSE(game.CanTap("UpgradeRecycleScreen/back")) << "faded out, the back button takes no tap";
    // The first confirm brought up the pair, and this one fuses it. The twin was in the deck, so
    // the level 4 card takes its place at the end.
    Tap("UpgradeRecycleScreen/confirm", 4s);
    game.Picture("UpgradeRecycleScreenFused");
    EXPECT_EQ(card->CardLevel, 4);
    EXPECT_EQ(CurrentPlayer().Deck().back(), card);

    Tap("UpgradeRecycleScreen/confirm");
    Tap("UpgradeRecycleScreen/cancel");
    Tap("UpgradeRecycleScreen/back");
    EXPECT_TRUE(game.CanTap("MainMenuScreen/upgrade"));
}

TEST_F(Progression, RecycledCardsOffScreenFlyOnTheSpareCardsInTurn) {
    Start();
    std::vector<CardPtr> recycled;
    for (const char* name : {"Sword", "Wolf", "Bear", "Sword", "Wolf"}) recycled.push_back(Own(name));
    const std::size_t cards = CurrentPlayer().Library.size();
    OpenForge();
    Tap("UpgradeRecycleScreen/recycleArea", 2s);
    for (const CardPtr& card : recycled) TapCard(card);
    const auto onScreen = [&] {
        // A card that is scrolled out of sight has no view, so this counts the recycled cards that
        // can fly by themselves.
        return std::ranges::count_if(recycled, [](const CardPtr& card) { return Carousel().GetCardView(card); });
    };
    // Tries both ends of the carousel and stops at the first that leaves a recycled card out of
    // sight. Without such a card the spares would have nothing to do.
    for (const int end : {0, static_cast<int>(Carousel().GetCards().size()) - 1}) {
        Carousel().FocusOnModelIndex(end);
        game.Run(1s);
        if (onScreen() < std::ssize(recycled)) break;
    }
    const auto flyingThemselves = onScreen();
    ASSERT_LT(flyingThemselves, std::ssize(recycled));

    // Uses the driver's own tap, because the helper would let a second pass and miss the first
    // flights.
    game.Tap("UpgradeRecycleScreen/recycle");
    const Node* spares = game.Find("UpgradeRecycleScreen/extraTweenCards");
    ASSERT_EQ(spares->ChildCount(), 3);
    std::set<const Node*> flown;
    // Watches for 6 seconds in steps of 0.1. The set keeps each spare once, however often it
    // flies.
    for (int frame = 0; frame < 60; ++frame, game.Run(0.1s)) {
        for (const auto& spare : spares->Children()) {
            if (spare->ActiveSelf()) flown.insert(spare.get());
        }
        if (frame == 5) game.Picture("UpgradeRecycleScreenRecycling");
    }
    EXPECT_EQ(CurrentPlayer().Library.size(), cards - recycled.size());
    // Three spares serve all hidden cards in turn. With one of the five on screen, four cards
    // share three spares; with three on screen, two spares are enough.
    EXPECT_EQ(std::ssize(flown), std::min<std::ptrdiff_t>(3, std::ssize(recycled) - flyingThemselves));
    EXPECT_TRUE(std::ranges::none_of(spares->Children(), [](const auto& spare) { return spare->ActiveSelf(); }));
    EXPECT_TRUE(game.CanTap("UpgradeRecycleScreen/upgradeArea"));
}

TEST_F(Progression, AFusionOfCardsThatTheFilterHidesStillReachesItsDeckLimit) {
    Start();
    CardList& deck = CurrentPlayer().Deck();
    deck.resize(Player::DeckSettings().MinimumDeckSize);
    deck[0] = Own("Wolf", 3);
    deck[1] = Own("Wolf", 3);
    // The search hides both wolves from the library, so the fusion has to find its twin and reach
    // the deck limit without their being on show. The card to upgrade is passed in as a parameter
    // instead of being tapped.
    CurrentPlayer().FilterFor(SortAndFilterScreenTypes::Upgrade).SearchStr = "Sword";
    UpgradeRecycleScreenParameters parameters;
    parameters.CardModelSelectedForUpgrade = deck[0];
    UI().ActivateGUI(UpgradeRecycleScreen::GUIName, parameters, FlowModeEnter::DISABLE_OTHERS);
    game.Run(2s);
    Tap("UpgradeRecycleScreen/confirm");
    Tap("UpgradeDeckLimitPopup/editDeck");
    Tap("PelkEditDeckScreen/back");
    EXPECT_TRUE(game.CanTap("UpgradeRecycleScreen/recycleArea"));
}

TEST_F(Progression, TheUpgradeAndRecycleTutorialsSurviveQuitting) {
    Start();
    // The forge's own picture shows it at rest, before a lesson's upgrade swings its hammer.
    OpenForge();
    game.LetRest();
    Tap("UpgradeRecycleScreen/back");
    Tutorials().RestartFTUEUpgrade();
    Tutorials().SetRecycleTutorialCurrentStep(0);
    // Adds another copy of the card the lesson recycles before the counts are taken, so the later
    // check for one card fewer already includes it.
    Own(Tutorials().GetRecycleFTUECard()->CardName());
    const std::size_t boosts = CurrentPlayer().GetUpgradeAlchemyCards().size();
    const std::size_t cards = CurrentPlayer().Library.size();
    OpenForge();
    // Quits after three steps of the upgrade lesson. After the restart the lesson needs six more
    // steps to end.
    for (int step = 0; step < 3; ++step) FollowGuide();
    SaveAndRestart();

    OpenForge();
    // These counters prove that the overlap checks really ran. Without them, a node that is never
    // found would let the checks pass unseen.
    int pointsAtUpgrade = 0, spokenBesideTheBar = 0;
    for (int step = 0; step < 6; ++step) {
        // The arrow comes down on the upgrade button beside its question, which stays readable.
        const Node* arrow = GuiDriver::Find("TutorialScreen/singleArrow");
        if (arrow && GuiDriver::Find("TutorialScreen/highlighted/confirm")) {
            ++pointsAtUpgrade;
            EXPECT_FALSE(arrow->WorldRect().Overlaps(TextRect("UpgradeRecycleScreen/bar/message"))) << step;
            // The bar's other buttons keep their places beside the lifted one.
            const Rect lifted = GuiDriver::Find("TutorialScreen/highlighted/confirm")->WorldRect();
            if (const Node* back = GuiDriver::Find("UpgradeRecycleScreen/cancel")) {
                EXPECT_FALSE(back->WorldRect().Overlaps(lifted)) << step;
            }
        }
        // Nor does the guide's bubble hide the bar's question.
        const Node* bubble = GuiDriver::Find("TutorialScreen/bubble");
        if (bubble && GuiDriver::Find("UpgradeRecycleScreen/bar/message")) {
            ++spokenBesideTheBar;
            EXPECT_FALSE(bubble->WorldRect().Overlaps(TextRect("UpgradeRecycleScreen/bar/message"))) << step;
        }
        FollowGuide(fmt::format("TutorialUpgrade{}", step));
    }
    EXPECT_EQ(pointsAtUpgrade, 2);
    EXPECT_GE(spokenBesideTheBar, 2);
    EXPECT_FALSE(Tutorials().IsUpgradeTutorialActive());
    // Two steps recycle the card, then the game restarts again before the gift. The last step must
    // still hand out the three boosts, and no second card may be lost.
    for (int step = 0; step < 2; ++step) FollowGuide(fmt::format("TutorialRecycle{}", step));
    EXPECT_EQ(CurrentPlayer().Library.size(), cards - 1);
    SaveAndRestart();

    OpenForge();
    Tap("UpgradeRecycleScreen/recycleArea");
    FollowGuide("TutorialRecycle2");
    EXPECT_FALSE(Tutorials().IsRecycleTutorialActive());
    EXPECT_EQ(CurrentPlayer().GetUpgradeAlchemyCards().size(), boosts + 3);
    Tap("UpgradeRecycleScreen/back");
    EXPECT_TRUE(game.CanTap("MainMenuScreen/upgrade"));
}

TEST_F(Progression, AnUpgradeCancelledAsItsResultArrivesLeavesTheLessonAWayOn) {
    Start();
    Tutorials().RestartFTUEUpgrade();
    OpenForge();
    FollowGuide();
    game.Back();
    // Does by hand what FollowGuide does, but without its long wait. The cancel can then land in
    // the very moment the upgraded card appears.
    game.Tap(GuiDriver::Find("TutorialScreen/highlighted")->Child(0));
    game.RunUntil("the upgraded card", [] { return GuiDriver::Find("UpgradeRecycleScreen/result") != nullptr; });
    game.Tap("UpgradeRecycleScreen/cancel");
    // The number of steps left depends on where the lesson picks up again, so the loop ends as
    // soon as the lesson does. Six steps are the limit that keeps a stuck lesson from looping on.
    for (int step = 0; step < 6 && Tutorials().IsUpgradeTutorialActive(); ++step) FollowGuide();
    EXPECT_FALSE(Tutorials().IsUpgradeTutorialActive());
}

TEST_F(Progression, TutorialsWithoutTheirCardEndAndLeaveTheForgeFree) {
    Start();
    Tutorials().RestartFTUEUpgrade();
    UpgradeRecycleFTUEInfo& info =
        GameDataManager::Instance().StarterDeckData().Find(CurrentPlayer().FirstDeck)->UpgradeRecycleFTUEInfo;
    // An index equal to the library's size is one past the last card, so neither lesson can find
    // its card.
    info.UpgradeCardIndex = static_cast<int>(CurrentPlayer().Library.size());
    info.RecycleCardIndex = info.UpgradeCardIndex;
    OpenForge();
    EXPECT_FALSE(Tutorials().IsUpgradeTutorialActive()) << "no card the upgrade lesson could raise";
    EXPECT_FALSE(game.IsShown("TutorialScreen"));

    // No card of the recycle lesson is on show: it goes on to its gift.
    Tutorials().SetRecycleTutorialCurrentStep(0);
    const std::size_t boosts = CurrentPlayer().GetUpgradeAlchemyCards().size();
    Tap("UpgradeRecycleScreen/recycleArea");
    FollowGuide();
    EXPECT_FALSE(Tutorials().IsRecycleTutorialActive());
    EXPECT_GT(CurrentPlayer().GetUpgradeAlchemyCards().size(), boosts);
    Tap("UpgradeRecycleScreen/back");
    EXPECT_TRUE(game.CanTap("MainMenuScreen/upgrade"));
}

TEST_F(Progression, TheRecycleTutorialGoesOnAfterARefusal) {
    Start();
    Tutorials().SetRecycleTutorialCurrentStep(0);
    // Dust at its cap makes the forge refuse to recycle. The lesson must not wait for a recycling
    // that cannot happen, and ends within two steps.
    Purse().SetDustBalance(GameDataManager::Instance().Settings().DustBalanceCap);
    OpenForge();
    Tap("UpgradeRecycleScreen/recycleArea");
    FollowGuide();
    FollowGuide();
    EXPECT_FALSE(Tutorials().IsRecycleTutorialActive());
}

TEST_F(Progression, AResearchRunsAcrossARestartAndIsCollected) {
    Start();
    // Raises all cards high enough that the pair's level requirement does not block the start
    // button.
    for (const CardPtr& card : CurrentPlayer().Library) card->SetCardLevel(9);
    OpenLab();
    StartResearchOfTutorialPair("ResearchScreenPicked");
    SaveAndRestart();
    EXPECT_FALSE(GuiDriver::Find("MainMenuScreen/research/dot"));
    // The time away outlasts the research, so the menu's dot, absent just before, has to appear.
    game.Away(49h);
    game.Run(3s);
    EXPECT_TRUE(GuiDriver::Find("MainMenuScreen/research/dot"));

    UI().ActivateGUI("ResearchScreen", FlowModeEnter::CLOSE_OTHERS);
    game.Wait("ResearchScreen");
    game.Picture("ResearchScreenReady");
    Tap("ResearchScreen/slot[0]", 3s);
    game.Picture("ResearchFinishedPopup-restart");
    // A research goal not yet earned that asks for no more combos than are now known: it is earned as the popup
    // closes, and kept though the game is then quit.
    const std::string goal = "Research7";
    CurrentPlayer().AchievementList.erase(goal);
    GameDataManager::Instance().AchievementData().at(goal).Data =
        std::to_string(CurrentPlayer().TotalLearnedCombos.size());
    Tap("ResearchFinishedPopup/background");
    EXPECT_TRUE(KnowsTutorialPair());
    ASSERT_TRUE(CurrentPlayer().HasEarnAchievement(goal));
    RestartToMenu();
    EXPECT_TRUE(CurrentPlayer().HasEarnAchievement(goal));
}

TEST_F(Progression, ASpeedUpAndASlotCostWhatTheyShow) {
    Start();
    for (const CardPtr& card : CurrentPlayer().Library) card->SetCardLevel(9);
    CurrentPlayer().Research[3].LockSlot();
    Purse().SetPremiumBalance(1000);
    OpenLab();
    StartResearchOfTutorialPair();
    // Leaves a little under 7100 seconds, which is two started hours. At 6 gems an hour the price
    // is 12, and 1000 gems become 988; the slot then costs 100 and leaves 888.
    CurrentPlayer().Research[0].ResearchData->ResearchTime = 2 * 3600 - 100;
    game.Step();
    game.Picture("ResearchScreen-speedUp");

    Tap("ResearchScreen/slot[0]");
    EXPECT_THAT(game.Text("FinishResearchPopup/finish"), testing::HasSubstr("12"));
    Tap("FinishResearchPopup/finish");
    Tap("PrePurchaseConfirmationPopup/confirm", 3s);
    Tap("ResearchFinishedPopup/background");
    EXPECT_TRUE(KnowsTutorialPair());
    EXPECT_EQ(Purse().PremiumBalance(), 988);

    Tap("ResearchScreen/slot[3]");
    EXPECT_EQ(game.Text("UnlockSlotPopup/buy"), "100");
    Tap("UnlockSlotPopup/buy");
    Tap("PrePurchaseConfirmationPopup/confirm", 2s);
    EXPECT_FALSE(CurrentPlayer().Research[3].IsLocked);
    EXPECT_EQ(Purse().PremiumBalance(), 888);
    EXPECT_TRUE(game.CanTap("ResearchScreen/backToSlots"));
}

TEST_F(Progression, AChampionRaisedFromTheLabCanStartItsResearch) {
    Start();
    const ResearchFTUEInfo& info = Starter().ResearchFTUEInfo;
    const CardPtr champion = CurrentPlayer().GetCardsFromLibraryByName(info.ResearchFTUECard1).front();
    const ComboList& combos = ComboManager::Instance().TryGetCombosForCard(champion);
    // Picks the champion's combo with the highest level requirement, so a champion at its starting
    // level falls short and the lab offers the forge instead of the start.
    const ComboInfo* hardest = std::ranges::max(combos, {}, &ComboInfo::MinLevel);
    Own(hardest->ActionCardName);
    OpenLab();
    Tap("ResearchScreen/slot[0]");
    TapCardNamed(champion->CardName());
    TapCardNamed(hardest->ActionCardName);
    game.Picture("ResearchScreenLevelNeeded");
    EXPECT_FALSE(game.CanTap("ResearchScreen/start"));

    Tap("ResearchScreen/upgrade");
    // Sets the level directly while the forge is open, in place of paying for upgrades. The lab
    // has to read the level again on return, or its start button would stay blocked.
    champion->SetCardLevel(hardest->MinLevel);
    Tap("UpgradeRecycleScreen/back");
    EXPECT_TRUE(game.CanTap("ResearchScreen/start"));
}

TEST_F(Progression, CraftsAndRaisesAFragmentCard) {
    Start();
    const std::string name = GameDataManager::Instance().FragmentData().Pool.front();
    CurrentPlayer().Fragments = {};
    // Gives exactly what level 2 needs. The card can be crafted and raised once, and the last
    // attempt ends in a popup because the fragments do not reach level 3.
    CurrentPlayer().AddFragmentsForCard(name, AlchemyCard::GetFragmentsNeededToReachLevel(2), "earned", "test");
    OpenForge();
    game.Picture("UpgradeRecycleScreen-fragment");
    TapCardNamed(name);
    game.Picture("UpgradeRecycleScreenCraft");
    Tap("UpgradeRecycleScreen/confirm", 3s);
    ASSERT_EQ(CurrentPlayer().GetNumberOwned(name), 1);
    Tap("UpgradeRecycleScreen/confirm");
    Tap("UpgradeRecycleScreen/confirm", 4s);
    EXPECT_EQ(CurrentPlayer().GetCardsFromLibraryByName(name).front()->CardLevel, 2);
    Tap("UpgradeRecycleScreen/confirm");
    Tap("UpgradeRecycleScreen/confirm");
    EXPECT_TRUE(game.IsShown("GenericSmallPopup"));
}

TEST_F(Progression, AFragmentCardBeyondTheLastLevelPanelCanStillBeLeft) {
    Start();
    // The strip now ends at level 2 while the card stands at level 3, so no panel matches it. The
    // card is not in the library and gets here through the parameters alone.
    GameDataManager::Instance().Settings().CardLevelSettings.MaxActionCardUpgradeLevel = 2;
    const std::string name = GameDataManager::Instance().FragmentData().Pool.front();
    const CardPtr card = MakeCard(name);
    card->SetFragment(1);
    card->SetCardLevel(3);
    UpgradeRecycleScreenParameters parameters;
    parameters.CardModelSelectedForUpgrade = card;
    UI().ActivateGUI(UpgradeRecycleScreen::GUIName, parameters, FlowModeEnter::DISABLE_OTHERS);
    game.Run(3s);
    Tap("UpgradeRecycleScreen/cancel");
    Tap("UpgradeRecycleScreen/back");
    EXPECT_TRUE(game.CanTap("MainMenuScreen/upgrade"));
}

TEST_F(Progression, TheAbilityPanelExplainsActionsAndFinalForms) {
    Start();
    const CardPtr action = Own("Potion");
    // Takes the final form from a combo of the action card, so both kinds come from the game's own
    // data.
    const CardPtr finalForm = Own(ComboManager::Instance().TryGetCombosForCard(action).front()->FinalFormCard);
    OpenForge();
    for (const auto& [card, kind] : {std::pair{action, "Action"}, {finalForm, "FinalForm"}}) {
        TapCard(card);
        game.Picture(fmt::format("UpgradeRecycleScreen{}", kind));
        // Read before the popup opens, to compare the panel's title with the name the popup gives.
        const std::string ability = game.Text("abilityInfo/abilityTitle");
        Tap("abilityInfo/info");
        game.Picture(fmt::format("UpgradeAbilityInfoPopup{}", kind));
        EXPECT_EQ(game.Text("UpgradeAbilityInfoPopup/abilityName"), ability);
        Tap("UpgradeAbilityInfoPopup/ok");
        Tap("UpgradeRecycleScreen/cancel");
    }
}

TEST_F(Progression, ASlotWithAnUnknownComboIsEmptied) {
    Start();
    CurrentPlayer().Research[0].SetResearchData({game.Now(), 0, "retired"});
    // The error is announced before the lab opens, because loading the slot is expected to log it.
    game.AllowError("there is no combo retired");
    OpenLab();
    Tap("ResearchScreen/slot[0]");
    EXPECT_TRUE(CurrentPlayer().Research[0].IsFree());
}

TEST_F(Progression, TheResearchTutorialSurvivesQuittingBeforeItsStart) {
    Start();
    Tutorials().RestartFTUEResearch();
    // Kept to show that the lesson's speed-up is free: the balance must be the same at the end.
    const int gems = Purse().PremiumBalance();
    OpenLab();
    Tap("ResearchScreen/slot[0]");
    FollowGuide();
    // Pointing at the second card, the bubble leaves the picked hero's numbers in view.
    const Node* bubble = GuiDriver::Find("TutorialScreen/bubble");
    ASSERT_TRUE(bubble);
    EXPECT_FALSE(bubble->WorldRect().Overlaps(GuiDriver::Find("ResearchScreen/championPlace/card")->WorldRect()));
    FollowGuide();
    // Two steps have picked cards but started nothing. After the restart the slot is tapped again
    // and the lesson goes through the picking once more.
    SaveAndRestart();

    OpenLab();
    Tap("ResearchScreen/slot[0]");
    bool pointedAtStart = false;
    for (int step = 0; step < 4; ++step) {
        // The arrow comes down on the start button beside the research time, which stays readable.
        const Node* arrow = GuiDriver::Find("TutorialScreen/singleArrow");
        if (arrow && GuiDriver::Find("TutorialScreen/highlighted/start")) {
            pointedAtStart = true;
            EXPECT_FALSE(arrow->WorldRect().Overlaps(GuiDriver::Find("ResearchScreen/duration")->WorldRect()));
        }
        FollowGuide(fmt::format("TutorialResearch{}", step));
    }
    EXPECT_TRUE(pointedAtStart);
    // The lesson depends on this popup, so neither the back key nor its close button may end it.
    // Finishing is the way on.
    game.Back();
    game.Run(1s);
    EXPECT_TRUE(game.IsShown("FinishResearchPopup")) << "the back key keeps the free speed-up";
    EXPECT_FALSE(game.CanTap("FinishResearchPopup/close"));
    Tap("FinishResearchPopup/finish", 3s);
    Tap("ResearchFinishedPopup/background");
    FollowGuide("TutorialResearch4");
    EXPECT_TRUE(Tutorials().IsResearchTutorialComplete());
    EXPECT_TRUE(KnowsTutorialPair());
    EXPECT_EQ(Purse().PremiumBalance(), gems);
    TapCardNamed(Starter().ResearchFTUEInfo.ResearchFTUECard1);
    // The lesson holds the carousel while it guides, so this checks that the player can scroll and
    // pick freely again.
    EXPECT_TRUE(Carousel().Mode() == CardScroller::ScrollMode::INTERACTABLE);
}

TEST_F(Progression, ATutorialSpeedUpClosedByItsBackgroundEndsTheTutorialAndLeavesTheLabFree) {
    StartTheResearchLessonAtTheFirstSlot();
    for (int step = 0; step < 4; ++step) FollowGuide();
    ASSERT_TRUE(game.IsShown("FinishResearchPopup"));
    // Unlike the back key, a tap on the background does close the popup. That gives up the free
    // speed-up and ends the lesson, but the research itself goes on.
    Tap("FinishResearchPopup/background");
    EXPECT_FALSE(game.IsShown("FinishResearchPopup"));
    EXPECT_TRUE(CurrentPlayer().Research.at(0).ResearchData) << "the research goes on";
    EXPECT_TRUE(Tutorials().IsResearchTutorialComplete());
    game.Back();
    game.Run(1s);
    EXPECT_TRUE(game.CanTap("MainMenuScreen/research"));
}

TEST_F(Progression, TheTutorialsResearchLeavesOneAlreadyRunningInTheFirstSlot) {
    Start();
    Tutorials().RestartFTUEResearch();
    const ResearchFTUEInfo& info = Starter().ResearchFTUEInfo;
    const ComboList& combos = ComboManager::Instance().TryGetCombosForCard(MakeCard(info.ResearchFTUECard1));
    // Looks for another combo of the same champion, so the first slot holds a research that
    // differs from the tutorial's only in its second card.
    const auto other = std::ranges::find_if(
        combos, [&](const ComboInfo* combo) { return combo->ActionCardName != info.ResearchFTUECard2; });
    ASSERT_NE(other, combos.end());
    CurrentPlayer().Research[0].SetResearchData({game.Now(), 3600, (*other)->Id});
    ResearchScreenParameters parameters;
    parameters.GoToResearch = true;
    UI().ActivateGUI(ResearchScreenParameters::GUIName, parameters, FlowModeEnter::DISABLE_OTHERS);
    game.Wait("ResearchScreen");
    game.Run(2s);
    // Three steps pick both cards and start the research. It must not overwrite the one in the
    // first slot.
    for (int step = 0; step < 3; ++step) FollowGuide();
    ASSERT_TRUE(CurrentPlayer().Research.at(0).ResearchData);
    EXPECT_EQ(CurrentPlayer().Research.at(0).ResearchData->ComboId, (*other)->Id);
    EXPECT_TRUE(CurrentPlayer().Research.at(1).ResearchData) << "the tutorial's research takes the next free slot";
}

TEST_F(Progression, TheResearchTutorialEndsWhenItsResearchFinishedMeanwhile) {
    StartTheResearchLessonAtTheFirstSlot();
    for (int step = 0; step < 3; ++step) FollowGuide();
    // Leaves the lab by way of the menu instead of the back key, which the lesson blocks. The
    // combo manager's tutorial mode has to be switched off on this way out too.
    UI().ActivateGUI("MainMenuScreen", FlowModeEnter::CLOSE_OTHERS);
    game.Run(2s);
    EXPECT_FALSE(ComboManager::Instance().ResearchTutorialMode);
    // Finishes the research outside the lab and before the save, so the restarted game finds it
    // ready to collect. The speed-up step then has nothing to speed up, and the lesson must still
    // reach its end.
    ResearchRules::FinishAtOnce(0);
    SaveAndRestart();

    OpenLab();
    FollowGuide();
    Tap("ResearchFinishedPopup/background");
    FollowGuide();
    EXPECT_TRUE(Tutorials().IsResearchTutorialComplete());
}

}  // namespace
}  // namespace Halvery::Vantrel
