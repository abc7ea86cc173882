/*
 * Drives finished battles through the running game and checks what the player gets and sees.
 * Builders such as Adventure, Goblin, ArenaMatch and HeroicMatch return a battle that is already
 * concluded; Show hands it to GrantRewardsAndShowResults and runs the game until the screen is
 * still, after which a test reads nodes, taps buttons and compares the current player. Player,
 * settings and managers are shared singletons, so a test has to set levels, cards, priorities and
 * faults before the call that opens the results. Tests that need no screen call GrantBattleRewards
 * or ChooseDefeatAdvice directly.
 */
#include "adventure/battle/adventure_mode.hpp"
#include "adventure/battle/goblin_mode.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/pelk_goblin_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "arena/arena_manager.hpp"
#include "arena/battle/arena_mode.hpp"
#include "battle/results/battle_rewards.hpp"
#include "battle/results/post_battle_popup_parameters.hpp"
#include "battle/results/post_battle_suggestions.hpp"
#include "battle/results/progress_reward_data.hpp"
#include "battle/results/views/summary_views.hpp"
#include "battle/scene/battle_screen.hpp"
#include "cards/decks/edit_deck_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/ui/scroll_view.hpp"
#include "events/battle/heroic_mode.hpp"
#include "events/battle/portal_mode.hpp"
#include "events/heroic_events_manager.hpp"
#include "events/portal_manager.hpp"
#include "framework/screens/ui_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using enum ResultTags;

constexpr const char* Results = "BattleResultsScreen";

// Each test starts from the veteran's save that SetUp loads. The static helpers touch global state
// alone; those that are not static need the game or the link of the fixture to let time pass or to
// drop requests.
class BattleResults : public GameTest {
protected:
    void SetUp() override { StartVeteran(); }

    static Player& Me() { return CurrentPlayer(); }
    static ArenaManager& Arena() { return ArenaManager::Instance(); }

    // Concludes a battle without playing it. Lost empties the health of Side(true) and Won that of
    // Side(false), so that the health agrees with the result passed to ConcludeBattle; a tie
    // leaves both sides as they started.
    static BattleManagerPtr Concluded(std::shared_ptr<BattleMode> mode, ResultTags result,
                                      PelkAdventureProgressIdentifier place = {}) {
        const auto battle = std::make_shared<BattleManager>(std::move(mode), std::move(place));
        battle->StartGame();
        if (result != Tied) battle->Side(result == Lost).SetHealth(0);
        battle->ConcludeBattle(result);
        return battle;
    }

    /// Against the very first boss.
    static BattleManagerPtr Adventure(ResultTags result, JsonObject rewards = {}) {
        auto& adventure = PelkAdventureManager::Instance();
        const std::string world = adventure.AdventureWorldsData().begin()->first;
        const auto& location = adventure.GetOrCreateWorldProgressData(world).MapLocationProgress.at(0).at(0);
        const std::string boss = location.BossesMastery.begin()->first;
        const auto opponent = adventure.GetOpponentData(boss);
        // Tests fight this same boss several times, so its mastery goes back to 0 before each
        // battle instead of carrying over from the last one.
        opponent->SetMastery(0);
        const auto battle =
            Concluded(std::make_shared<AdventureMode>(opponent), result, {world, 0, location.LocationKey, boss});
        // Set after ConcludeBattle, so the test's rewards replace whatever the battle holds by
        // then. With the default argument the battle ends up with no listed rewards, and a win
        // then brings just its experience.
        battle->RewardDict = std::move(rewards);
        return battle;
    }

    static BattleManagerPtr Goblin(JsonObject rewards) {
        const std::string world = PelkAdventureManager::Instance().AdventureWorldsData().begin()->first;
        const auto goblin = PelkGoblinManager::GetGoblinData(PelkGoblinManager::CalculateGoblinId(world, 0));
        // The loot goes both to the player and to the mode. This copy has to come first, because
        // the next line moves the rewards away.
        Me().GoblinReward = rewards;
        return Concluded(std::make_shared<GoblinMode>(goblin, "", std::move(rewards)), Won);
    }

    // Fetches the opponents, registers the start of the match and then concludes it. The fetch has
    // to be finished before the rival is read from the player's cached opponents, hence the Await
    // in front. The match is a RegularMatch; a direct challenge has to be built by hand.
    BattleManagerPtr ArenaMatch(ResultTags result) {
        Await(Arena().GetAsynchOpponentsWithCallback({}));
        const auto rival = ArenaOpponent::OpponentWithDictionary(Me().CachedOpponents->at("high").at(0), 0);
        Await(Arena().RunPVPBattleStartRequest(rival->GUIID));
        return Concluded(std::make_shared<ArenaMode>(rival, ArenaMode::PVPType::RegularMatch), result);
    }

    // Keeps the game running until the task is done, so that replies can be processed while the
    // test waits. The task is held by reference, which is enough for a temporary because it lives
    // until the call returns.
    void Await(const auto& task) {
        game.RunUntil("the server's reply", [&] { return task.IsDone(); });
    }

    // Closes what earlier steps left open, then grants and shows. It returns without waiting for
    // the buttons, which suits tests that watch the animations or have to answer a popup first.
    void Open(const BattleManagerPtr& battle) {
        Await(UI().CloseAllGUIs());
        GrantRewardsAndShowResults(battle);
    }

    // Either button counts as the end of the animations, since a heroic win is continued with
    // "battle" while other results are left with "green".
    static bool HasButtons() {
        return GuiDriver::Find("BattleResultsScreen/green") || GuiDriver::Find("BattleResultsScreen/battle");
    }

    // The extra 2.5 seconds let movement that goes on after the buttons appear come to rest, so
    // that pictures and rolled-up totals show their final state.
    void Settle() {
        game.RunUntil("the buttons", HasButtons);
        game.Run(2500ms);
    }

    void Show(const BattleManagerPtr& battle) {
        Open(battle);
        Settle();
    }

    // Gives the names of the reward entries in child order, which the ElementsAre checks rely on.
    // The results screen has to be open.
    static std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& entry : GuiDriver::Find("BattleResultsScreen/rewards/content")->Children())
            names.push_back(entry->Name());
        return names;
    }

    // The card gets its level before it joins the library. The returned pointer is the owned card
    // itself, so a test can see on it what a tap on the screen has changed.
    static CardPtr Own(const std::string& name, int level) {
        CardPtr card = MakeCard(name);
        card->UpgradeToLevel(level);
        Me().AddCardToLibrary(card, "test");
        return card;
    }

    // Leaves the player one point short of the level. For 14 that is level 13 with the total for
    // 14 minus one, so a gain of a single point is enough to level up.
    static void StandJustBelowLevel(int level) {
        Me().Level = level - 1;
        Me().Experience = Constants::GetTotalExperienceNeededForLevel(level) - 1;
    }

    /// So that any Onyx card is among the best.
    static void WeakenCollection() {
        // Has to run before a test adds its strong cards, as it resets whatever is in the library
        // at that moment.
        for (const CardPtr& card : Me().Library) card->SetCardLevel(1);
    }

    // Leaves a single candidate for the advice after a defeat. It can still be passed over when
    // its own condition fails, as research is below its unlock level.
    static void Advise(PopupTypes advice) {
        GameDataManager::Instance().PrioritySettings().PostBattleLossPriority = {advice};
    }

    BattleManagerPtr HeroicMatch(ResultTags result) {
        auto& trial = HeroicEventsManager::Instance();
        // The attempt is started before the opponent is asked for, and again on each call, so a
        // test that needs one continuous attempt calls this once.
        trial.StartAttempt();
        return Concluded(std::make_shared<HeroicMode>(trial.GetNextHeroicOpponent(1, 0)), result);
    }

    // Drops the requests for one command, either for good or for a given number of times. The
    // error is allowed first, because the loss is expected to be logged.
    void LoseRequests(const std::string& command, int times = Server::FaultyLink::Always) {
        game.AllowError(command);
        Link().Inject(Server::Fault::DropRequest, command, times);
    }

    /// Plays the battle that is starting, and leaves its results for the screen of its mode.
    void PlayAndLeave(const std::string& screen) {
        game.PlayBattle();
        Settle();
        // Which buttons exist depends on the mode and the outcome, and the outcome of a played
        // battle is not fixed. The choice prefers "topBack", then "blue", and falls back on
        // "green".
        const bool hasTopBack = game.Find("BattleResultsScreen/topBack"),
                   hasBlue = game.Find("BattleResultsScreen/blue");
        game.Tap(fmt::format("{}/{}", Results, hasTopBack ? "topBack" : hasBlue ? "blue" : "green"));
        // The target may already be shown while the battle is still being torn down, so both
        // conditions have to hold before the test goes on.
        game.RunUntil(screen, [&] { return game.IsShown(screen) && !BattleScreen::Current(); });
    }

    /// The next level brings a research slot and no card.
    static void StandJustBelowAResearchSlot() {
        const auto& levels = GameDataManager::Instance().LevelUpData();
        // Takes the first level whose entry has "Research" and yields no card name, since a card
        // would be shown as the reward instead. The position in the level data serves as the level
        // number.
        const auto research = std::ranges::find_if(
            levels, [](const auto& entry) { return entry.contains("Research") && !Me().TryGetCardRewardName(entry); });
        // A fatal assertion leaves just the function it stands in and needs a void return type,
        // which is why the helper returns nothing.
        ASSERT_NE(research, levels.end());
        const int level = static_cast<int>(research - levels.begin());
        Me().Level = level - 1;
        // This is the total for level - 1 itself, not one point short of the next level as in
        // StandJustBelowLevel, so the battle's experience has to carry the player through that
        // whole level.
        Me().Experience = Constants::GetTotalExperienceNeededForLevel(level - 1);
    }

    // With no game mode listed, the upgrade, fusion, research and similar suggestions stay away,
    // and the entries are just those of the rewards. The advice after a defeat is separate and
    // still given.
    static void SuggestNothing() {
        GameDataManager::Instance().Settings().PostBattleSettings.GameModesForSuggestions.clear();
    }
};

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

TEST_F(BattleResults, EveryKindOfRewardIsGrantedAndOnlyAWinGivesExperience) {
    const int coins = Me().CurrencyBalance, gems = Me().PremiumBalance, experience = Me().Experience;
    const int fragments = Me().GetFragmentsForCard("Wolf");
    // A tie is used so that the listed rewards are granted without experience. The negative gems
    // and the entries "" and 7 are malformed on purpose: they have to be skipped without costing
    // the player anything or stopping the rest.
    const auto granted =
        GrantBattleRewards(Adventure(Tied, {{"Coins", 5},
                                            {"Gems", -3},
                                            {"Card", "Wolf:onyx"},
                                            {"Cards", JsonArray{"Bear", "", 7, ToJson(MakeCard("Lion"))}},
                                            {"Upgrade", "Rare"},
                                            {"Frags", JsonArray{"Wolf", 4}}}));

    EXPECT_EQ(granted.InitialCoins, coins);
    EXPECT_EQ(Me().CurrencyBalance, coins + 5);
    EXPECT_EQ(Me().PremiumBalance, gems);
    // "Card" gives the Wolf, "Cards" gives the Bear and the Lion, and "" and 7 give nothing: three
    // in all. The single card comes first, so index 0 is the onyx Wolf and index 2 the Lion.
    ASSERT_EQ(granted.CardRewards.size(), 3u);
    EXPECT_TRUE(granted.CardRewards[0]->IsRarityOnyx());
    EXPECT_EQ(granted.CardRewards[2]->CardName(), "Lion");
    for (const CardPtr& card : granted.CardRewards) EXPECT_TRUE(HoldsCard(Me().Library, card));
    // The upgrade reward is looked up among the alchemy cards and is not counted in CardRewards.
    EXPECT_TRUE(HoldsCard(Me().GetUpgradeAlchemyCards(), granted.UpgradeCardReward));
    EXPECT_EQ(Me().GetFragmentsForCard("Wolf"), fragments + 4);
    EXPECT_EQ(Me().Experience, experience);

    const int gain = GrantBattleRewards(Adventure(Won)).ExperienceGain.TotalExperience;
    EXPECT_GT(gain, 0);
    // The game is killed rather than closed, so the gain survives just if granting has already
    // saved it. Me() is read afresh afterwards, since the restart loads the player again.
    game.Kill();
    game.Start();
    WaitForStartup();
    EXPECT_EQ(Me().Experience, experience + gain);
}

TEST_F(BattleResults, ACurrencyCardWithoutAnAmountGrantsNothingAndLeavesTheLibraryWhole) {
    const Json currencyCard = ToJson(CardPtr(std::make_shared<CurrencyCard>(RewardTypes::Dust)));
    const auto owned = Me().Library.size();
    // The card is offered both alone and in a list, because the two go through different keys.
    // Each time it has to be dropped, which leaves the Bear as the one addition to the library.
    const auto granted =
        GrantBattleRewards(Adventure(Tied, {{"Card", currencyCard}, {"Cards", JsonArray{currencyCard, "Bear"}}}));

    ASSERT_EQ(granted.CardRewards.size(), 1u);
    EXPECT_EQ(granted.CardRewards[0]->CardName(), "Bear");
    EXPECT_EQ(Me().Library.size(), owned + 1);
    // A currency card carries a pseudo name, which must not turn up among the cards the player has
    // discovered.
    EXPECT_FALSE(Me().IsCardDiscovered(std::string(CurrencyCard::PseudoCardName)));
}

TEST_F(BattleResults, GreedRoundsHalvesToEvenAndSparesGoblins) {
    Me().AlchemyPowerLevels["Greed"] = 1;
    Me().SetPVPPowerName("Greed");
    // A factor of 1.25 adds a quarter: 10 coins give 2.5, rounded to 2, and 14 give 3.5, rounded
    // to 4. Rounding halves up would give 3 for the first. The factor is exact in binary, so both
    // are true ties.
    GameDataManager::Instance().PVPPowersValues()["Greed"] = {1.25f};
    EXPECT_EQ(GrantBattleRewards(Adventure(Tied, {{"Coins", 10}})).BonusCoinsEarned, 2);
    EXPECT_EQ(GrantBattleRewards(Adventure(Tied, {{"Coins", 14}})).BonusCoinsEarned, 4);
    // The same 10 coins from a goblin bring no bonus, even though the battle is won and the power
    // is still set.
    EXPECT_EQ(GrantBattleRewards(Goblin({{"Coins", 10}})).BonusCoinsEarned, 0);
}

TEST_F(BattleResults, AnAdventureWinRollsUpItsRewardsAndTheLevelUp) {
    SuggestNothing();
    WeakenCollection();
    StandJustBelowLevel(14);
    Open(Adventure(Won, {{"Coins", 120}, {"Gems", 5}, {"Dust", 30}, {"Card", "Lion:Onyx"}}));
    const auto* verdict = game.Find("BattleResultsScreen/victoryState")->GetComponent<Animator>();
    game.RunUntil("the verdict", [&] { return verdict->IsInState("Won"); });
    // The cross has struck and the crown has landed; the banner fades out only later.
    game.Run(700ms);
    ASSERT_TRUE(verdict->IsInState("Won"));
    game.Picture("BattleResultsVerdict");
    game.RunUntil("the buttons", HasButtons);
    game.Run(800ms);
    game.Picture(fmt::format("{}-adventureWin", Results));
    Settle();

    // Coins, gems and dust share a single tiles entry in an adventure, while a goblin's currencies
    // get an entry each.
    EXPECT_THAT(Entries(), ElementsAre("CurrencyTilesEntry", "CardEntry", "ExperienceEntry"));
    EXPECT_EQ(game.Text("ExperienceEntry/info"), "Level 14");
    EXPECT_EQ(game.Text("ExperienceEntry/earned"), "+450");
    EXPECT_EQ(game.Text("ExperienceEntry/total"), std::to_string(Me().CurrencyBalance));
    EXPECT_EQ(game.Text("CurrencyTilesEntry/tile[2]/total"), std::to_string(Me().CurrencyBalance))
        << "the coins of the level-up roll into the coin total too";
    // Tile 1 is the dust and tile 2 the coins. The expected totals are the balances after
    // granting, so they fit once the numbers have finished rolling.
    EXPECT_EQ(game.Text("CurrencyTilesEntry/tile[1]/total"), std::to_string(Me().DustBalance));

    // The last Lion in the list is the one just won. It enters the deck when its action is tapped,
    // not when it is granted.
    const CardPtr won = Me().GetCardsFromLibraryByName("Lion").back();
    EXPECT_FALSE(HoldsCard(Me().Deck(), won));
    game.Tap("CardEntry/action");
    EXPECT_TRUE(HoldsCard(Me().Deck(), won));

    // The results screen has to survive Back, since its green button is tapped a second later.
    game.Back();
    game.Run(1s);
    game.Tap("BattleResultsScreen/green");
    game.Wait("SelectOpponentScreen");
}

TEST_F(BattleResults, EachTapFinishesOneAnimation) {
    Open(Goblin({{"Coins", 500},
                 {"Gems", 5},
                 {"Upgrade", "Rare"},
                 {"Frags", JsonArray{"Wolf", 4}},
                 {"Cards", JsonArray{"Bear"}}}));
    game.Wait(Results);
    // Five entries take six taps. The buttons must be missing before each tap and present after
    // the sixth, so a tap that finished two animations, or none, would fail here. The taps go to a
    // bare point near the edge instead of a named node.
    for (int tap = 0; tap < 6; ++tap) {
        EXPECT_FALSE(HasButtons());
        game.Tap(Vec2(500, 20));
    }
    EXPECT_TRUE(HasButtons());
    Settle();
    game.Picture("BattleResultsGoblin");
    // The order is fixed: coins and gems first, then one card entry each for the Bear, the upgrade
    // and the fragments.
    EXPECT_THAT(Entries(), ElementsAre("CurrencyEntry", "CurrencyEntry", "CardEntry", "CardEntry", "CardEntry"));
    EXPECT_EQ(game.Text("CurrencyEntry/total"), std::to_string(Me().CurrencyBalance));
    game.Tap("CardEntry[0]/cardContainer");
    game.Wait("CardInfoPopup");
}

TEST_F(BattleResults, ALevelThatBringsAResearchSlotShowsItsFlask) {
    StandJustBelowAResearchSlot();
    SuggestNothing();
    Show(Adventure(Won));
    game.Picture("BattleResultsResearchSlot");
    EXPECT_TRUE(game.Find("ExperienceEntry/researchSlotIcon"));
}

// Coins, two suggestions and a level that brings a research slot, the widest set a first hour meets, stand side by
// side in the narrowest window.
TEST_F(BattleResults, ALevelUpBesideTwoSuggestionsFitsTheNarrowestWindow) {
    StandJustBelowAResearchSlot();
    // Plenty of dust and a level 1 Lion make sure that an upgrade can be suggested; the other
    // suggestion is for research.
    Me().DustBalance = 100000;
    Own("Lion", 1);
    Show(Adventure(Won, {{"Coins", 84}}));
    game.Picture("BattleResultsLevelUp");
    ASSERT_THAT(Entries(),
                ElementsAre("CurrencyTilesEntry", "UpgradeSuggestion", "ResearchSuggestion", "ExperienceEntry"));
    const Rect screen = GuiDriver::Find("BattleResultsScreen")->WorldRect();
    for (const auto& entry : GuiDriver::Find("BattleResultsScreen/rewards/content")->Children()) {
        const Rect frame = entry->FindDescendant("frame")->WorldRect();
        // For an upright rectangle it is enough that two opposite corners lie inside the screen.
        // The entry's name is printed because the loop would not tell which one stuck out.
        EXPECT_TRUE(screen.Contains(frame.Min()) && screen.Contains(frame.Max())) << entry->Name();
    }
}

TEST_F(BattleResults, ALevelsCardIsTurnedOverAndTheLastLevelShowsTheEnergyRefill) {
    StandJustBelowLevel(13);
    // Restarting both tutorials brings up the invitations to their screens, and showing the one
    // for upgrades is counted once.
    TutorialManager::Instance().RestartFTUEResearch();
    TutorialManager::Instance().RestartFTUEUpgrade();
    Show(Adventure(Won, {{"Coins", 20}}));
    game.Picture("BattleResultsInvitations");
    EXPECT_EQ(game.Text("ExperienceEntry/total"), "Bat");
    EXPECT_EQ(Me().PostBattleGoToUpgradeCounter, 1);
    game.Tap("ExperienceEntry/cardButton");
    game.Wait("CardInfoPopup");

    // At the top level there is nothing left to level up to, so experience goes towards an energy
    // refill instead.
    Me().Level = GameDataManager::Instance().Settings().MaxPlayerLevel;
    const auto refill = GetExperienceProgress(GrantBattleRewards(Adventure(Won)));
    EXPECT_TRUE(refill.RewardsDict->contains(RewardTypes::Energy));
    EXPECT_GT(refill.BarEndingPercentage, 0);
    SuggestNothing();
    // A player at the top level is most of the way to a refill as often as not; the veteran's save starts from none.
    const int needed = GameDataManager::Instance().Settings().ExperiencePerEnergyRefill;
    // Two thirds leaves room for the gain of one more win, so the bar is well filled without
    // starting over.
    Me().ExperienceForEnergyRefill = needed * 2 / 3;
    Show(Adventure(Won));
    game.Picture("BattleResultsEnergyRefill");
    // The counter is read after the battle and thus includes its gain. The casts are needed
    // because dividing whole numbers would give 0 for a bar that is not full.
    EXPECT_FLOAT_EQ(game.Find("ExperienceEntry/progressiveFill")->GetComponent<Image>()->FillAmount(),
                    static_cast<float>(Me().ExperienceForEnergyRefill) / static_cast<float>(needed));
    EXPECT_TRUE(game.Find("ExperienceEntry/energyIcon"));
}

TEST_F(BattleResults, AnUpgradeIsPaidOnceHoweverOftenItIsPressed) {
    Me().DustBalance = 100000;
    const CardPtr card = Own("Lion", 1);
    card->BoostToOnyx(false);
    // Read before the upgrade, since the card is at another level afterwards and the price paid
    // could no longer be asked for.
    const int cost = card->GetDustNeededForUpgrade();
    Show(Adventure(Tied));
    game.Picture("BattleResultsSuggestions");

    // The click is raised directly, twice in a row, so that no frame passes in which the button
    // could be disabled or removed. The second press has to find the upgrade already done: level
    // 2, not 3, and one payment.
    const Ref<Button> action = game.Find("UpgradeSuggestion/action")->GetComponent<Button>();
    action->OnClick.Raise();
    action->OnClick.Raise();
    EXPECT_EQ(card->CardLevel, 2);
    EXPECT_EQ(Me().DustBalance, 100000 - cost);
}

TEST_F(BattleResults, OptimisingAfterAFusionLeavesTheFusedAwayCardOutOfTheDeck) {
    // Comes before the two Lions are made, so that they stand out as the best cards and optimising
    // would pick them.
    WeakenCollection();
    CardList pair{Own("Lion", 1), Own("Lion", 1)};
    for (const CardPtr& card : pair) {
        card->BoostToOnyx(false);
        while (!card->IsFusionReady()) card->UpgradeCard();
    }
    const int level = pair[0]->CardLevel;
    // Locked slots leave no room for a research suggestion next to the fusion and the deck.
    for (auto& slot : Me().Research) slot.LockSlot();
    Advise(PopupTypes::GoEditDeck);
    Show(Adventure(Lost));
    game.Tap("FusionSuggestion/action");
    game.Run(1s);
    game.Picture("BattleResultsDefeat");
    // The toast of the goal the fusion earned leaves the title and the heads of the panels in view.
    const Node* toast = game.Find("AchievementCompletePopup/window");
    ASSERT_TRUE(toast);
    EXPECT_FALSE(toast->WorldRect().Overlaps(game.Find("BattleResultsScreen/banner")->WorldRect()));
    for (const auto& entry : game.Find("BattleResultsScreen/rewards/content")->Children()) {
        EXPECT_FALSE(toast->WorldRect().Overlaps(entry->FindDescendant("frame")->WorldRect())) << entry->Name();
    }
    // The suggestion was put on the screen while both Lions existed. It is tapped after the
    // fusion, so it has to work from the collection as it is now and not from the one it was made
    // for.
    game.Tap("OptimizeSuggestion/action");

    // The first Lion survives one level higher and the second is used up, so just the first may be
    // in the deck.
    EXPECT_EQ(pair[0]->CardLevel, level + 1);
    EXPECT_TRUE(HoldsCard(Me().Deck(), pair[0]));
    EXPECT_FALSE(HoldsCard(Me().Deck(), pair[1]));
    game.Tap("BattleResultsScreen/green");
    game.Wait("PelkEditDeckScreen");
    game.Back();
    game.Wait("MainMenuScreen");
}

TEST_F(BattleResults, OpenedByNameWithoutABattleTheScreenSaysSoAndKeepsRunning) {
    game.LeaveGallery();  // An empty screen is not the one a player meets.
    game.AllowError("BattleResultsScreen was opened without a battle");
    Await(UI().CloseAllGUIs());
    UI().ActivateGUI(Results);
    game.Run(1s);
    EXPECT_TRUE(game.IsShown(Results));
    EXPECT_FALSE(HasButtons());
}

TEST_F(BattleResults, TheFirstBattleMovesTheTutorialOnAndLeadsToTheMainMenu) {
    TutorialManager& tutorials = TutorialManager::Instance();
    const auto battle = Adventure(Won, {{"Coins", 20}});
    // Set after the battle has been started and concluded, so neither can move the step before the
    // results are shown.
    tutorials.SetMainTutorialCurrentStep(MainTutorialStep::BattleOpponentDefeated_12);
    Show(battle);
    EXPECT_EQ(tutorials.MainTutorialCurrentStep(), MainTutorialStep::BattleResultEnd_14);
    game.Tap("BattleResultsScreen/green");
    game.RunUntil("the main menu", [] { return GuiDriver::IsShown("MainMenuScreen"); });
    // The main menu may move the tutorial further as soon as it opens, hence a lower bound and not
    // an exact step.
    EXPECT_GE(tutorials.MainTutorialCurrentStep(), MainTutorialStep::BattleResultExit_15);
}

TEST_F(BattleResults, ASuggestionThatIsIgnoredThreeTimesRests) {
    const CardPtr first = GetUpgradeFusionSuggestedCard().CardToUpgrade;
    ASSERT_TRUE(first);
    // The suggestion must still be the same before the second and the third defeat. Leaving with
    // "blue" without touching it counts as ignoring it, and after the third time another card, or
    // none, is suggested.
    for (int battle = 0; battle < 3; ++battle) {
        EXPECT_EQ(GetUpgradeFusionSuggestedCard().CardToUpgrade, first);
        Show(Adventure(Lost));
        game.Tap("BattleResultsScreen/blue");
        game.WaitUntilClosed(Results);
    }
    EXPECT_NE(GetUpgradeFusionSuggestedCard().CardToUpgrade, first);
}

TEST_F(BattleResults, TheShopIsAdvisedEveryOtherDefeat) {
    using enum PopupTypes;
    SuggestNothing();
    GameDataManager::Instance().PrioritySettings().PostBattleLossPriority = {StarterPack, GoShop, GoEditDeck};
    Me().HasSeenPackAd = false;
    // The choice keeps state between calls, so their order matters; elements in a braced list are
    // evaluated from left to right. The starter pack heads the priorities but is passed over both
    // times.
    EXPECT_THAT((std::array{ChooseDefeatAdvice(), ChooseDefeatAdvice()}), ElementsAre(GoShop, GoEditDeck));
    // The two choices above used up one turn for the shop and one for the deck, so this third one
    // is the shop's again and green leads there.
    Show(Adventure(Lost));
    game.Picture("BattleResultsShopAdvice");
    game.Tap("BattleResultsScreen/green");
    game.Wait("TileShopScreen");
    game.Run(1s);
    game.Back();
    game.Wait("MainMenuScreen");
}

TEST_F(BattleResults, TheScreenThatAnAdviceOpensLeadsOnToTheMainMenu) {
    SuggestNothing();
    Me().RecycleAvailable = Own("Lion", 1);
    // The first element spells out std::pair because the type of the list is deduced from it; the
    // plain braces after it are converted to that type.
    for (const auto& [advice, screen] :
         {std::pair{PopupTypes::GoResearch, "ResearchScreen"}, {PopupTypes::GoRecycle, "UpgradeRecycleScreen"}}) {
        Advise(advice);
        Show(Adventure(Lost));
        game.Tap("BattleResultsScreen/green");
        game.Wait(screen);
        game.Run(1s);
        game.Back();
        game.Wait("MainMenuScreen");
    }

    Advise(PopupTypes::GoResearch);
    // One level short of the unlock, research may not be advised even though it is the sole
    // priority.
    Me().Level = GameDataManager::Instance().Settings().ResearchUnlockLevel - 1;
    EXPECT_NE(ChooseDefeatAdvice(), PopupTypes::GoResearch);
}

TEST_F(BattleResults, ADefeatAdvisesUpgradingBeforeResearchWhileACardCanBeMelted) {
    SuggestNothing();
    // The priorities are left at their defaults here, so this checks their order: a card to
    // recycle puts upgrading first, and without one the choice falls through to research.
    Me().RecycleAvailable = Own("Lion", 1);
    EXPECT_EQ(ChooseDefeatAdvice(), PopupTypes::GoRecycle);
    Me().RecycleAvailable = nullptr;
    EXPECT_EQ(ChooseDefeatAdvice(), PopupTypes::GoResearch);
}

TEST_F(BattleResults, TheScreenThatAnInvitationOpensLeadsBackToTheBosses) {
    TutorialManager& tutorials = TutorialManager::Instance();
    for (const auto& [index, screen] : {std::pair{0, "UpgradeRecycleScreen"}, {1, "ResearchScreen"}}) {
        tutorials.RestartFTUEUpgrade();
        tutorials.RestartFTUEResearch();
        Show(Adventure(Lost));
        // The tutorials have to be open while the results are shown, or there would be no
        // invitations. They are completed before the tap so that they do not take over the screen
        // it opens.
        tutorials.SetUpgradeTutorialCurrentStep(TutorialManager::FTUEStepsCompleted);
        tutorials.SetResearchTutorialCurrentStep(TutorialManager::FTUEStepsCompleted);
        game.Tap(fmt::format("GoToScreenSuggestion[{}]/action", index));
        game.Wait(screen);
        EXPECT_FALSE(BattleScreen::Current() || game.IsShown(Results));
        game.Run(1s);
        game.Back();
        game.RunUntil("the bosses", [&] { return game.IsShown("SelectOpponentScreen"); });
        EXPECT_FALSE(game.IsShown(screen) || game.IsShown("MainMenuScreen"));
    }
}

TEST_F(BattleResults, ArenaMatchesAreReportedAndShowTheirStars) {
    Arena().UpdateLastPlayedArenaWithActual();
    // Plays one match fewer than the threshold, so all of them stay unranked; with a threshold of
    // 5 that would be four. The win after the loop is the one that brings the first rank.
    for (int match = 0; match < Arena().WeeklyArenaPlaysThreshold - 1; ++match) {
        Show(ArenaMatch(Won));
        EXPECT_TRUE(game.Find("ArenaProgressEntry/battleMore"));
        EXPECT_EQ(game.Text("ArenaProgressEntry/rank"), "");
    }
    // Taken before the ranked match, as the comparison needs the league from which the player
    // rose.
    const ArenaStanding unranked = CurrentArenaStanding();
    Show(ArenaMatch(Won));
    game.Picture("BattleResultsArena");
    // More than one league up means at least two, so a screen that named merely the league after
    // the old one would fail the next check.
    ASSERT_GT(Arena().CurrentLeague(), unranked.League + 1) << "the first ranked match passes over a league";
    EXPECT_EQ(game.Text("ArenaProgressEntry/nextLeague"), Arena().GetNameForLeague(Arena().CurrentLeague()));
    EXPECT_EQ(Entries().back(), "CurrencyEntry");
    EXPECT_EQ(game.Text("ArenaProgressEntry/newRank"), fmt::format("New Rank {}", Arena().ArenaRank()));
    EXPECT_EQ(game.Text("ArenaProgressEntry/rank"), game.Text("ArenaProgressEntry/newRank"));

    Me().CurrentLeague = Arena().TopLeague();
    // From one league below the top into the top there is no further league to name, so the top
    // league itself is given.
    EXPECT_EQ(GetArenaProgress({.League = Arena().TopLeague() - 1}, 10).ArenaNextLeague,
              Arena().GetNameForLeague(Arena().TopLeague()));

    game.Away(1h);
    Show(ArenaMatch(Lost));
    game.Picture("BattleResultsArenaLoss");
    EXPECT_THAT(Entries(), Not(Contains("ArenaProgressEntry")));
    EXPECT_TRUE(game.Find("BattleResultsScreen/~Stars Lost"));
    EXPECT_FALSE(game.Find("BattleResultsScreen/battle"));
}

TEST_F(BattleResults, ADirectChallengeIsNotReportedAndItsWinLeadsBackToTheArena) {
    Await(Arena().GetAsynchOpponentsWithCallback({}));
    const auto rival = ArenaOpponent::OpponentWithDictionary(Me().CachedOpponents->at("high").at(0), 0);
    // The challenge is built without ArenaMatch, which would register a regular match. The plays
    // are counted beforehand and must not have changed once the results are shown.
    const int plays = Arena().ArenaWeeklyPlays();
    Show(Concluded(std::make_shared<ArenaMode>(rival, ArenaMode::PVPType::DirectChallenge), Won));
    game.Picture("BattleResultsChallenge");
    EXPECT_EQ(Arena().ArenaWeeklyPlays(), plays);
    EXPECT_EQ(game.Text("BattleResultsScreen/title"), "Victory!");
    EXPECT_THAT(Entries(), testing::IsEmpty());
    game.Tap("BattleResultsScreen/green");
    game.RunUntil("the arena", [&] { return game.IsShown("ArenaScreen") && !game.IsShown(Results); });
}

TEST_F(BattleResults, AWinAfterTheArenaRoundHasEndedIsNeitherReportedNorAPromotion) {
    const auto battle = ArenaMatch(Won);
    Me().CurrentLeague = 2;
    // The match starts within the round, and the reset is moved into the past before the results
    // open, so the round ends between the battle and its report.
    Arena().NextArenaReset = game.Now() - 1h;
    // Open instead of Show, because the popup has to be confirmed before the results can settle.
    Open(battle);
    game.Wait("ConfirmationPopup");
    game.Tap("ConfirmationPopup/confirm");
    Settle();
    EXPECT_EQ(Arena().ArenaWeeklyPlays(), 0);
    ASSERT_THAT(Entries(), Contains("ArenaProgressEntry"));
    const auto* progress = game.Find("ArenaProgressEntry/contentAnimation")->GetComponent<Animator>();
    EXPECT_FALSE(progress->IsInState("LeagueUp") || progress->IsInState("RankUp"));
}

TEST_F(BattleResults, AHeroicWinLeadsStraightIntoTheNextBattle) {
    Show(HeroicMatch(Won));
    game.Picture("BattleResultsHeroic");
    EXPECT_EQ(game.Text("HeroicProgressEntry/score"), std::to_string(Me().HeroicCurrentAttemptScore));
    game.Tap("BattleResultsScreen/battle");
    game.WaitUntilClosed(Results);
    PlayAndLeave("HeroicTrialScreen");
    // The second battle is really played and may go either way, so wins and losses are added up.
    EXPECT_EQ(Me().HeroicTotalWins + Me().HeroicTotalLosses, 2);
}

TEST_F(BattleResults, TappingBattleAgainWhileTheTrialRefreshesStartsOneBattle) {
    Show(HeroicMatch(Won));
    // The loads so far are counted first, because the check is for exactly one more.
    const int loads = game.Log().Count("LoadBattleScene Start");
    game.Tap("BattleResultsScreen/battle");
    while (game.IsShown(Results)) {
        // Taps in each frame in which the button still accepts one, for as long as the results are
        // shown. The two seconds afterwards give a second load time to show up in the log.
        if (game.CanTap("BattleResultsScreen/battle")) game.Tap("BattleResultsScreen/battle");
        game.Step();
    }
    game.Run(2s);
    EXPECT_EQ(game.Log().Count("LoadBattleScene Start"), loads + 1);
}

TEST_F(BattleResults, AHeroicWinThatCannotBeReportedIsFinishedRatherThanContinued) {
    // The requests are lost for good, so retries do not help. Without a report the attempt cannot
    // go on, and the screen offers "Finish" in place of the next battle.
    LoseRequests("heroicBattleFinished");
    Show(HeroicMatch(Won));
    EXPECT_FALSE(game.Find("BattleResultsScreen/battle"));
    EXPECT_EQ(game.Text("BattleResultsScreen/green"), "Finish");
    game.Tap("BattleResultsScreen/green");
    game.RunUntil("the trial", [&] { return game.IsShown("HeroicTrialScreen"); });
}

TEST_F(BattleResults, AnArenaReportThatFailsIsRetriedOrGivenUp) {
    Arena().UpdateLastPlayedArenaWithActual();
    // One first try plus the automatic retries. With a retry count of 3, four requests are
    // dropped, the popup appears, and the request sent by its button is the first to get through.
    const int attempts = 1 + GameDataManager::Instance().Settings().MaxRetryCount;
    LoseRequests("asynchPVPBattleFinished", attempts);
    Open(ArenaMatch(Won));
    game.Wait("RetryPopup");
    game.Tap("RetryPopup/retry");
    Settle();
    EXPECT_TRUE(game.Find("BattleResultsScreen/~Stars Won"));

    // The earlier faults are used up by now, so they are set again for the second match.
    LoseRequests("asynchPVPBattleFinished", attempts);
    Open(ArenaMatch(Won));
    game.Wait("RetryPopup");
    game.Tap("RetryPopup/close");
    game.RunUntil("the arena", [&] { return game.IsShown("ArenaScreen"); });
    // Time for a late results screen or a waiting popup to appear, which must not happen once the
    // report has been given up.
    game.Run(2s);
    game.Picture("BattleResultsUnreported");
    EXPECT_FALSE(game.IsShown(Results) || game.IsShown("ProcessingPopup"));
}

TEST_F(BattleResults, GoblinAndPortalBattlesLeadBackToWhereTheyBegan) {
    PelkGoblinManager::Instance().ForceGoblin({"World1", 0, "MossyGlade"});
    game.Tap("MainMenuScreen/adventure");
    game.Wait("PelkAdventureWorldsScreen");
    // Noted before the battle, so that the return can be checked against the very map and not
    // merely the kind of screen.
    const std::string map = game.Text("PelkAdventureWorldsScreen/mapName");
    game.Tap("PelkAdventureWorldsScreen/goblin");
    game.Tap("GoblinPopup/freeBattle");
    PlayAndLeave("PelkAdventureWorldsScreen");
    EXPECT_FALSE(game.IsShown(Results));
    EXPECT_EQ(game.Text("PelkAdventureWorldsScreen/mapName"), map);

    UI().ActivateGUI("MainMenuScreen", FlowModeEnter::CLOSE_OTHERS);
    game.Wait("MainMenuScreen");
    game.Tap("MainMenuScreen/events");
    game.Tap("PortalLobbyPopup/open");
    game.Wait("PortalScreen");
    const std::string event = game.Text("PortalScreen/title");
    game.Tap("PortalScreen/battle");
    PlayAndLeave("PortalScreen");
    EXPECT_FALSE(game.IsShown(Results) || game.IsShown("MainMenuScreen"));
    EXPECT_EQ(game.Text("PortalScreen/title"), event);
}

TEST_F(BattleResults, TheResearchSuggestionFillsASlot) {
    Show(Adventure(Lost));
    // Counts anew at each call, since the slots change between the two uses.
    const auto freeSlots = [] { return std::ranges::count_if(Me().Research, &ResearchSlotData::IsFree); };
    const auto before = freeSlots();
    game.Tap("ResearchSuggestion/offer/action");
    game.Run(1s);
    game.Picture("BattleResultsResearch");
    EXPECT_EQ(freeSlots(), before - 1);
}

TEST_F(BattleResults, TheFirstBattlesOptimiseTheDeckUnasked) {
    WeakenCollection();
    // Set far above the number of battles the veteran has behind him, so that this one still
    // counts as one of the first. The won Lion is then in the deck without a tap, and nothing is
    // left to suggest.
    GameDataManager::Instance().Settings().PostBattleSettings.AutoOptimizeBattlesAmount = 100000;
    Show(Adventure(Won, {{"Card", "Lion:Onyx"}}));
    EXPECT_TRUE(HoldsCard(Me().Deck(), Me().GetCardsFromLibraryByName("Lion").back()));
    EXPECT_THAT(Entries(), Not(Contains("OptimizeSuggestion")));
}

TEST_F(BattleResults, AGoblinsLootAndTheOutcomeCanBeSummedUp) {
    const auto battle =
        Goblin({{"Coins", 500}, {"Upgrade", "Rare"}, {"Frags", JsonArray{"Wolf", 4}}, {"Cards", JsonArray{"Bear"}}});
    Show(battle);
    // The results screen serves as a stage for the two summary views: its own rewards are hidden,
    // and both views are placed side by side on its pattern.
    game.Find("BattleResultsScreen/rewardsArea")->SetActive(false);
    Node* screen = game.Find("BattleResultsScreen/pattern");
    auto& loot = Template::Find("GoblinRewardsEntry").Instantiate<GoblinRewardsView>(screen);
    auto& outcome = Template::Find("ResultsElements").Instantiate<ResultsElementsView>(screen);
    loot.GetNode().SetLocalPosition({320, 0, 0});
    outcome.GetNode().SetLocalPosition({-170, 0, 0});

    bool finished = false;
    // The view has to be filled before its animation is started. The flag is captured by reference
    // and set when the animation reports its end.
    loot.Populate(battle->RewardDict);
    loot.StartEntryAnimation([&] { finished = true; });
    outcome.Show(*battle);
    game.Run(1s);
    game.Picture("BattleResultsSummaries");
    EXPECT_TRUE(finished);
    EXPECT_EQ(game.Text("GoblinRewardsEntry/coins"), "+500");
    EXPECT_EQ(game.Text("GoblinRewardsEntry/fragmentCount"), "x4");
    EXPECT_FALSE(game.Find("GoblinRewardsEntry/gems"));
    // The Bear and the upgrade card make two. The Wolf's fragments are shown as a count instead,
    // and without gems in the loot there is no gems node at all.
    EXPECT_EQ(game.Find("GoblinRewardsEntry/cards")->ChildCount(), 2);
    EXPECT_THAT(game.Text("ResultsElements/message"), testing::HasSubstr(battle->Opponent().Name));
}

TEST_F(BattleResults, APortalWinCountsForTheTierThatItCompletes) {
    auto& portals = PortalManager::Instance();
    const PortalEventPtr event = portals.GetAllCurrentPortalEvents().at(0);
    portals.SetSelectedPortal(event);
    event->Opponent->Init(event->GetTier(1));
    // A copy of the progress, so the change takes effect when it is saved back. It puts the player
    // one win short of the tier: if three were required, two would be stored and this win would be
    // the third.
    PortalProgressInfo progress = portals.GetPortalProgressInfo(event->SaveName);
    progress.PortalBattleWins = event->GetTier(1).WinRequirement - 1;
    portals.SavePortalProgressInfo(progress);

    Show(Concluded(std::make_shared<PortalMode>(event), Won));
    game.Picture("BattleResultsPortal");
    EXPECT_EQ(game.Text("PortalTierEntry/description"), "Tier 1 Completed");
    EXPECT_EQ(game.Text("PortalTierEntry/diff"), "+1 Win");
    game.Tap("BattleResultsScreen/green");
    game.Wait("PortalScreen");
}

// An advice to visit the shop whose pack has left the shop meanwhile still opens, without the pack, and still leads
// to the shop.
TEST_F(BattleResults, AShopAdviceWithoutItsPackStillLeadsToTheShop) {
    PostBattlePopupParameters parameters;
    // The item is left unset, which stands for a pack that is gone.
    parameters.Type = PostBattlePopupType::Shop;
    UI().ActivateGUI("PostBattlePopup", true, parameters);
    game.Wait("PostBattlePopup");
    EXPECT_FALSE(game.Find("PostBattlePopup/pack"));
    game.Tap(game.FindAll("PostBattlePopup/action").back());
    game.Wait("TileShopScreen");
}

TEST_F(BattleResults, ThePopupRemembersADeclineAndFromLevelThirtyAnOptOut) {
    const auto open = [&](PostBattlePopupType type, int level) {
        // Asking for the level above puts the player exactly on the given one: for 30 the helper
        // sets level 31 - 1. The opt-out is missing at 29 and offered at 30, so the number has to
        // be exact.
        StandJustBelowLevel(level + 1);
        PostBattlePopupParameters parameters;
        parameters.Type = type;
        // Pack and card are both filled in whatever the type, so that one helper serves the three
        // kinds of popup.
        parameters.Item = GetAdvisedPack();
        parameters.Card = Me().Deck().front();
        UI().ActivateGUI("PostBattlePopup", true, parameters);
        game.Wait("PostBattlePopup");
    };
    open(PostBattlePopupType::Recycle, 29);
    EXPECT_FALSE(game.Find("PostBattlePopup/doNotShow"));
    game.Tap("PostBattlePopup/close");
    game.WaitUntilClosed("PostBattlePopup");
    EXPECT_TRUE(Me().HasDeclinedPopup("Recycle"));

    open(PostBattlePopupType::Shop, 30);
    game.Picture("PostBattlePopup-offer");
    game.Tap("PostBattlePopup/doNotShow");
    game.Tap("PostBattlePopup/close");
    game.WaitUntilClosed("PostBattlePopup");
    // The opt-out for the shop is kept under "Purchase", while the decline above is kept under the
    // type's own name.
    EXPECT_TRUE(Me().CheckIfPackDoNotShow("Purchase"));

    // Recycling has been declined and the shop opted out of by now, yet a popup that is activated
    // by name opens all the same.
    for (const auto& [type, screen] : {std::pair{PostBattlePopupType::Research, "ResearchScreen"},
                                       {PostBattlePopupType::Recycle, "UpgradeRecycleScreen"},
                                       {PostBattlePopupType::Shop, "TileShopScreen"}}) {
        open(type, 30);
        game.Picture(fmt::format("PostBattlePopup-{}", screen));
        game.Tap(game.FindAll("PostBattlePopup/action").back());
        game.Wait(screen);
        game.Run(1s);
        game.Back();
        // Waiting for the screen to close and the menu to return gives the next popup a clean
        // start.
        game.WaitUntilClosed(screen);
        game.Wait("MainMenuScreen");
    }
}

}  // namespace
}  // namespace Halvery::Vantrel
