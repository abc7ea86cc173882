/*
 * Plays the deck editor through the whole game, from the main menu to the saved decks, with taps,
 * drags and typed text. The fixture starts a player with a filled collection, and its helpers open
 * the editor, find cards that a pointer can reach, carry them into the deck and run a search.
 * Tests then compare three places that must agree: what the screen shows, the working copy that
 * the editor holds, and the decks and filters stored with the player. Deck limits are changed in
 * the live settings, so a rule can be triggered without building a special deck.
 */
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "cards/decks/edit_deck_manager.hpp"
#include "cards/lists/sort_utils.hpp"
#include "cards/screens/deck_popup_parameters.hpp"
#include "cards/screens/filter_panel_screen_parameters.hpp"
#include "cards/views/card_ui_view.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/render/display.hpp"
#include "engine/ui/graphic.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/game_test.hpp"
#include "support/game/player_fixture.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;

struct DeckEditor : GameTest {
    // Must start from the main menu. A test that opens the editor a second time has to go back
    // there first.
    void Open() {
        game.Tap("MainMenuScreen/deck");
        game.Wait("PelkEditDeckScreen");
        // The screen's own picture shows it at rest, before a card is held over the deck.
        game.LetRest();
    }

    void SetUp() override { StartVeteran(); }

    static EditDeckManager& Editor() { return EditDeckManager::Instance(); }
    // Gives the live settings, so a limit changed through it holds from the next check on.
    static DeckSettingsData& Limits() { return GameDataManager::Instance().Settings().DeckSettings; }

    /// The cards of the grid that a pointer can reach.
    CardList CardsInSight() {
        CardList cards;
        for (const auto& node : game.FindAll("grid/CardUIView")) {
            // The grid also keeps views above and below the visible part, so having a view does
            // not mean being in sight.
            if (InputInjector::Reach(*node)) cards.push_back(node->GetComponent<CardUIView>()->CurrentModel());
        }
        return cards;
    }

    // Drops the first reachable card that satisfies the condition over the deck. A failed
    // assertion leaves this helper but not the calling test, which then goes on without the card.
    void CarryIntoDeck(const std::function<bool(const CardPtr&)>& wanted) {
        const auto views = game.FindAll("grid/CardUIView");
        const auto view = std::ranges::find_if(views, [&](const auto& node) {
            return InputInjector::Reach(*node) && wanted(node->template GetComponent<CardUIView>()->CurrentModel());
        });
        ASSERT_NE(view, views.end());
        // The path counts the same list of views as the search above, so the iterator's offset
        // serves as the index. The drag ends at x 180 on the card's own height: from a centre at
        // 700 it moves -520.
        game.Carry(fmt::format("grid/CardUIView[{}]", view - views.begin()), {180 - PixelRect(**view).Center().x, 0});
    }

    void Search(const std::string& text) {
        game.Tap("PelkEditDeckScreen/filter");
        game.Wait("FilterPanelScreen");
        game.Tap("FilterPanelScreen/search");
        game.Type(text);
        // The search must be ended before going back, since a back during a search only ends the
        // search and leaves the panel open.
        game.PressKey(Key::Return);
        // The panel's own picture shows it at rest, not sliding out.
        game.LetRest();
        game.Back();
        game.WaitUntilClosed("FilterPanelScreen");
    }
};

TEST_F(DeckEditor, EditsAndASecondNamedDeckSurviveARestart) {
    // A copy, taken before anything is edited, to compare with the first slot after the restart.
    const CardList original = CurrentPlayer().Deck();
    Open();
    game.Tap("chooser");
    game.Tap("addDeck");
    const int slot = CurrentPlayer().CurrentDeckSaveIndex;
    const std::string nameField = fmt::format("DeckDropdownOption[{}]/nameField", slot);
    game.Tap(nameField);
    // Enough to clear a default name such as Deck 3, which has six characters.
    for (int i = 0; i < 6; ++i) game.PressKey(Key::Backspace);
    game.Type("Ember wolves");
    game.PressKey(Key::Return);
    EXPECT_EQ(CurrentPlayer().GetDeckNameForIndex(slot), "Ember wolv") << "a name keeps to its ten characters";
    // Seeing the end cut off, the player picks a name that fits.
    game.Tap(nameField);
    // Four characters off the end of the shortened name leave the first word and its space; the
    // new word brings it back to exactly ten.
    game.PressKey(Key::End);
    for (int i = 0; i < 4; ++i) game.PressKey(Key::Backspace);
    game.Type("wolf");
    game.PressKey(Key::Return);
    game.Picture("PelkEditDeckScreen-slots");
    game.Tap({700, 400});

    game.Tap("optimize");
    game.Run(3s);
    const auto size = Editor().EditingDeck().size();
    // Carrying an entry out of the list removes it. The next carry takes only a card that the
    // rules accept, so the size must return to what it was.
    game.Carry("entries/template[1]", {500, 0});
    EXPECT_EQ(Editor().EditingDeck().size(), size - 1);
    CarryIntoDeck([](const CardPtr& card) { return Editor().CanAddCardToDeck(card) == DeckEditResult::Success; });
    EXPECT_EQ(Editor().EditingDeck().size(), size);

    // Names are kept because the restart loads the collection anew, and the card objects of this
    // session cannot be compared with those.
    const auto edited = NamesOf(Editor().EditingDeck()), first = NamesOf(original);
    game.Back();
    game.Wait("DeckConfirmPopup");
    game.LetRest();
    game.Tap("DeckConfirmPopup/confirm");
    game.Wait("MainMenuScreen");
    RestartToMenu();
    EXPECT_EQ(NamesOf(CurrentPlayer().SavedDecks[slot]), edited);
    EXPECT_EQ(NamesOf(CurrentPlayer().SavedDecks[0]), first);
    EXPECT_EQ(CurrentPlayer().GetDeckNameForIndex(slot), "Ember wolf");
}

TEST_F(DeckEditor, FilteringWhileScrolledDownShowsTheMatchesWithTheSameViews) {
    Open();
    // Remembered to compare at the end: scrolling, filtering, sorting and searching must refill
    // these very views, not replace them.
    const auto views = game.Find("grid/content")->ChildRefs();
    EXPECT_EQ(views.size(), 48u) << "as many views as the template allows, in whole rows of 4";
    const CardList top = CardsInSight();
    for (int i = 0; i < 4; ++i) game.Drag("grid", {0, -280});
    game.Run(3s);
    EXPECT_THAT(CardsInSight(),
                testing::AllOf(testing::SizeIs(testing::Ge(12)), testing::Not(testing::Contains(top.front()))));

    game.Tap("PelkEditDeckScreen/filter");
    game.Wait("FilterPanelScreen");
    game.LetRest();  // The panel's own picture shows it at rest, not sliding out.
    game.Tap("rarities/RarityToggleView[2]");
    // The first tap narrows the choice to this rarity, as the single tap after the reset does. A
    // second tap on the only chosen rarity leaves it chosen, so the summary still reads Rare.
    game.Tap("rarities/RarityToggleView[2]");
    EXPECT_EQ(game.Text("rarities/summary"), "Rare");
    // Pulls the lower handle all the way up to the upper one, which leaves the highest level alone
    // in the filter.
    game.Drag("levels/lower/handle", {600, 0});
    EXPECT_EQ(CurrentPlayer().FilterFor(SortAndFilterScreenTypes::Library).Levels, std::vector{HighestCardLevel()});
    game.Tap("reset");
    game.Tap("rarities/RarityToggleView[2]");
    game.Picture("FilterPanelScreen-scrolled");
    game.Back();
    game.WaitUntilClosed("FilterPanelScreen");
    // The loop below would pass on an empty grid, so at least one match is required first.
    ASSERT_FALSE(CardsInSight().empty());
    for (const CardPtr& card : CardsInSight()) EXPECT_TRUE(card->IsRarityRare());

    game.Tap("sort");
    game.Tap("sort/~" + Localized("UI_Common_Sort_AlphaDescending"));
    EXPECT_TRUE(std::ranges::is_sorted(CardsInSight(), std::greater(), SortUtils::GetSortName));

    // Taken from a card in view, so the search has at least one match. Other names may contain it
    // too, which is why the check looks for a part of the name.
    const std::string name = CardsInSight().back()->DisplayName;
    Search(name);
    ASSERT_FALSE(CardsInSight().empty());
    for (const CardPtr& card : CardsInSight()) EXPECT_THAT(card->DisplayName, testing::HasSubstr(name));
    EXPECT_EQ(game.Find("grid/content")->ChildRefs(), views);
}

TEST_F(DeckEditor, ASearchFarDownTheGridShowsItsMatches) {
    Open();
    // Goes far enough down that the few rows of matches end well above the old scroll position.
    for (int i = 0; i < 20; ++i) game.Drag("grid", {0, -300});
    const CardList below = CardsInSight();
    ASSERT_FALSE(below.empty());
    Search(below.back()->DisplayName);
    EXPECT_FALSE(CardsInSight().empty()) << "the few rows of matches are filled in, not the rows that were in view";
}

TEST_F(DeckEditor, TheStatsModeIsKeptThoughNoHandleMoved) {
    Open();
    game.Tap("PelkEditDeckScreen/filter");
    game.Wait("FilterPanelScreen");
    game.LetRest();  // The panel's own picture shows it at rest, not sliding out.
    game.Tap("FilterPanelScreen/statsMode");
    game.Tap("FilterPanelScreen/statsMode/~" + Localized("Filter_DropdownCombined"));
    game.Back();
    game.WaitUntilClosed("FilterPanelScreen");
    // The mode is stored as the index of the dropdown's entry. Closing the panel must save it even
    // though the range itself has not changed.
    EXPECT_EQ(CurrentPlayer().FilterFor(SortAndFilterScreenTypes::Library).StatsDropdownValue, 1);
}

TEST_F(DeckEditor, TheFilterPanelTellsOfEverySearchEndAndClosesOnce) {
    game.LeaveGallery();  // The panel is opened here over the home screen, where a player never meets it.
    int searchesEnded = 0;
    int closings = 0;
    FilterPanelScreenParameters parameters;
    // The panel gets a copy of the library's filter settings and reports back through the two
    // callbacks. Both write to locals of this test, so the panel has to be closed before the test
    // ends.
    parameters.InitialSettings = FilterSettings::ForScreen(SortAndFilterScreenTypes::Library);
    parameters.OnSearchEndedCallback = [&searchesEnded] { ++searchesEnded; };
    parameters.OnScreenClosedCallback = [&closings] { ++closings; };
    UI().ActivateGUI(FilterPanelScreenParameters::GUIName, std::move(parameters));
    game.Wait("FilterPanelScreen");
    game.Tap("FilterPanelScreen/search");
    game.Type("wo");
    game.PressKey(Key::Return);
    EXPECT_EQ(searchesEnded, 1);
    game.Tap("cancelSearch");
    EXPECT_EQ(searchesEnded, 2) << "clearing the text after the search still ends it";

    game.Back();
    // Just long enough for the panel to have started sliding out, so the second back meets it in
    // the middle of closing.
    game.Run(0.1s);
    game.Back();
    game.WaitUntilClosed("FilterPanelScreen");
    EXPECT_EQ(closings, 1) << "a second back slides again, and the panel closes once";
}

TEST_F(DeckEditor, EscapeInTheSearchFieldLeavesTheSearchAsTypedAndOpen) {
    Open();
    // Reads the stored filter afresh at each call, so it shows what the panel has written and not
    // what the field displays.
    const auto search = [] { return CurrentPlayer().FilterFor(SortAndFilterScreenTypes::Library).SearchStr; };
    game.Tap("PelkEditDeckScreen/filter");
    game.Wait("FilterPanelScreen");
    game.LetRest();  // The panel's own picture shows it at rest, not sliding out.
    game.Tap("FilterPanelScreen/search");
    game.Type("wo");
    game.PressKey(Key::Escape);
    EXPECT_EQ(search(), "wo") << "the field's restored text is no change of the search";
    EXPECT_TRUE(game.Find("FilterPanelScreen/searchBlocker"));

    game.Back();
    EXPECT_FALSE(game.Find("FilterPanelScreen/searchBlocker")) << "back only ends the search";
    game.Tap("FilterPanelScreen/search");
    game.PressKey(Key::Return);
    EXPECT_FALSE(game.Find("FilterPanelScreen/searchBlocker")) << "a submitted edit ends the search";

    game.Tap("cancelSearch");
    EXPECT_EQ(search(), "");
    // No search is open now, so this back closes the panel, unlike the first one above.
    game.Back();
    game.WaitUntilClosed("FilterPanelScreen");
}

TEST_F(DeckEditor, EachRuleRefusesWithItsMessage) {
    Open();
    const CardList saved = Editor().EditingDeck();
    const auto any = [](const CardPtr& card) { return !card->IsUnowned(); };

    // The limit is set to the present size, so the next card is refused whichever owned card it
    // is.
    Limits().MaximumDeckSize = static_cast<int>(saved.size());
    CarryIntoDeck(any);
    EXPECT_EQ(game.Text("overlayMessage"), "Your deck is full!");
    game.Run(3s);
    Limits().MaximumDeckSize = static_cast<int>(saved.size()) - 1;
    EXPECT_NE(Editor().CanAddCardToDeck(Editor().EditingDeck().front()), DeckEditResult::MaximumDeckSizeReached)
        << "a deck above a lowered limit passes the size test";

    // Moves the size limit out of the way, so that the refusal that follows comes from the number
    // of copies.
    Limits().MaximumDeckSize = 99;
    // As many copies as the deck holds of a card the collection shows: one more of it is refused, naming that number.
    const auto copiesInDeck = [](const CardPtr& card) {
        return static_cast<int>(std::ranges::count_if(
            Editor().EditingDeck(), [&](const CardPtr& held) { return held->CardName() == card->CardName(); }));
    };
    int most = 0;
    for (const auto& view : game.FindAll("grid/CardUIView")) {
        const CardPtr card = view->GetComponent<CardUIView>()->CurrentModel();
        if (InputInjector::Reach(*view) && any(card)) most = std::max(most, copiesInDeck(card));
    }
    ASSERT_GE(most, 1);
    // The chosen card may be a hero, an action or a final form, so the three limits are set alike.
    // With two copies at most, the limit becomes 2, and a third copy of such a card is refused
    // with that number.
    Limits().MaxHeroCardDuplicates = Limits().MaxActionCardDuplicates = Limits().MaxFinalFormCardDuplicates = most;
    CarryIntoDeck([&](const CardPtr& card) { return any(card) && copiesInDeck(card) == most; });
    EXPECT_THAT(game.Text("GenericSmallPopup/message"),
                testing::HasSubstr(fmt::format("at most {} of this card", most)));
    game.WaitUntilClosed("GenericSmallPopup");

    // One more action than the deck holds: the warning names a number a player could reach.
    Limits().MinimumActionsAmount =
        static_cast<int>(
            std::ranges::count_if(Editor().EditingDeck(), [](const CardPtr& card) { return card->IsActionCard(); })) +
        1;
    // Leaving checks a deck that was changed, so a card is taken out first. The low size limit
    // keeps the size warning from hiding the one about actions.
    game.Carry("entries/template[1]", {500, 0});
    Limits().MinimumDeckSize = 5;
    game.Back();
    game.Wait("DeckWarningPopup");
    game.LetRest();
    EXPECT_EQ(game.Text("DeckWarningPopup/message"), "Not enough actions");
    // This button returns to the editor with the changes kept, so the test can go on to empty the
    // deck.
    game.Tap("green");

    game.Tap("clear");
    game.Wait("DeckWarningPopup");
    game.Tap("DeckWarningPopup/green");
    game.WaitUntilClosed("DeckWarningPopup");
    game.Back();
    game.Wait("DeckWarningPopup");
    // An empty deck lacks both cards and actions, and the size is what gets reported. The blue
    // button then drops the changes and restores the deck as it was on opening.
    EXPECT_EQ(game.Text("DeckWarningPopup/message"), "This deck is not ready");
    game.Tap("DeckWarningPopup/blue");
    EXPECT_EQ(Editor().EditingDeck(), saved);

    const CardPtr unowned = Editor().GetLibraryOnlyCards().front();
    ASSERT_TRUE(unowned->IsUnowned());
    game.WaitUntilClosed("DeckWarningPopup");
    Search(unowned->DisplayName);
    // The member function serves as the condition directly, since std::function can call it
    // through a card pointer. The search before it is needed to bring an unowned card within
    // reach.
    CarryIntoDeck(&AlchemyCard::IsUnowned);
    game.Wait("NotOwnedOnyxCardPopup");
    game.Tap("NotOwnedOnyxCardPopup/upgrade");
    game.Wait("UpgradeRecycleScreen");
    game.Back();
    game.WaitUntilClosed("UpgradeRecycleScreen");
    // The deck equals the saved one again, so leaving raises no warning even though the demand for
    // actions is still one too high.
    game.Back();
    game.Wait("MainMenuScreen");
}

TEST_F(DeckEditor, TheWorkingCopySurvivesAFailedOptimisationAndLosesCardsThatAreGone) {
    Open();
    game.Carry("entries/template[1]", {500, 0});
    CardList edited = Editor().EditingDeck();
    // No collection here can fill such a deck, which makes the optimisation fail. The error is
    // allowed before the tap, because it is logged while the tap is handled.
    Limits().MinimumDeckSize = 5000;
    game.AllowError("OptimizeDeck failed");
    game.Tap("optimize");
    game.Wait("GenericSmallPopup");
    EXPECT_EQ(Editor().EditingDeck(), edited);
    EXPECT_TRUE(Editor().WasDeckChanged());

    Limits().MinimumDeckSize = 5;
    // The card leaves the collection while the editor still holds it. The working copy has to drop
    // it as well, or a card that no longer exists could be saved in the deck.
    CurrentPlayer().RemoveCardFromLibrary(edited.back());
    edited.pop_back();
    game.WaitUntilClosed("GenericSmallPopup");
    EXPECT_EQ(Editor().EditingDeck(), edited);
}

TEST_F(DeckEditor, BothTutorialsEndAndGiveTheScreenBack) {
    for (const char* tutorial : {"FTUEDeckEditing", "FTUEDeckSlots"}) {
        // The flag must be reset before the editor opens, since opening is what starts the
        // tutorial.
        CurrentPlayer().SetUserFlag(tutorial, 0);
        Open();
        // The limit of ten taps stops the loop if a tutorial gets stuck, and the flag check after
        // it tells that case from a proper end.
        for (int taps = 0; game.IsShown("TutorialScreen") && taps < 10; ++taps) {
            game.Run(1.5s);
            game.Picture(fmt::format("PelkEditDeckScreen-{}{}", tutorial, taps));
            game.Tap({640, 30});
            game.Run(1s);
        }
        EXPECT_EQ(CurrentPlayer().GetUserFlag<int>(tutorial), 101);
        // Back to the menu, where the next round's opening begins.
        game.Back();
        game.Wait("MainMenuScreen");
    }
}

TEST_F(DeckEditor, ATapOnACardTheTutorialLiftsGoesOnWithTheTutorial) {
    CurrentPlayer().SetUserFlag("FTUEDeckEditing", 0);
    Open();
    for (int taps = 0; game.IsShown("TutorialScreen") && taps < 10; ++taps) {
        game.Run(1.5s);
        // Taps alternate between an entry of the deck and a card of the grid, both of which would
        // open the details outside the tutorial. The same grid card is tapped once more at the end
        // to show that it then does.
        game.Tap(taps % 2 ? "grid/CardUIView[1]" : "entries/template[1]");
        game.Run(1s);
        ASSERT_FALSE(game.IsShown("CardInfoPopup")) << "the details opened beneath the overlay, step " << taps;
    }
    EXPECT_EQ(CurrentPlayer().GetUserFlag<int>("FTUEDeckEditing"), 101);
    game.Tap("grid/CardUIView[1]");
    game.Wait("CardInfoPopup");
}

// Between the cards, a lifted panel is as much a part of the lesson as the shade beside it.
TEST_F(DeckEditor, ATapOnAPanelTheTutorialLiftsBetweenItsCardsGoesOnWithTheTutorial) {
    CurrentPlayer().SetUserFlag("FTUEDeckEditing", 0);
    Open();
    // These are the panels that the steps lift, in their order; a step added to the tutorial needs
    // its panel here.
    for (const char* panel : {"deckArea", "collection", "deckArea"}) {
        game.Run(1.5s);
        const int step = CurrentPlayer().GetUserFlag<int>("FTUEDeckEditing");
        // Where a card is carried, it is drawn above the shade with the panels it goes between.
        EXPECT_EQ(game.Find("TutorialScreen")->FindDescendant("dragOverlay") != nullptr, step == 3) << step;
        const Node& lifted = *game.Find(std::string("TutorialScreen/") + panel);
        // Six units in from the panel's corner, where its margin is expected to be free of cards.
        // The walk up from the topmost hit confirms that the point belongs to no card.
        const Vec2 pixel = LocalToPixel(lifted, lifted.LocalRect().Min() + Vec2(6, 6));
        const auto hits = HitTestAll(pixel);
        ASSERT_FALSE(hits.empty());
        for (const Node* node = hits.front().Get(); node; node = node->Parent())
            ASSERT_FALSE(node->GetComponent<CardUIView>()) << panel << ": the tap must land between the cards";
        // Hit tests count pixels from the bottom and taps from the top, so the height is turned
        // over: on a display 720 high, 100 becomes 620.
        game.Tap({pixel.x, static_cast<float>(Global<Display>().Height()) - pixel.y});
        game.Run(0.5s);
        EXPECT_NE(CurrentPlayer().GetUserFlag<int>("FTUEDeckEditing"), step) << panel;
    }
    EXPECT_EQ(CurrentPlayer().GetUserFlag<int>("FTUEDeckEditing"), 101);
    EXPECT_FALSE(game.IsShown("CardInfoPopup"));
    EXPECT_TRUE(game.Find("PelkEditDeckScreen")->FindDescendant("dragOverlay")) << "back in its place after the lesson";
}

TEST_F(DeckEditor, ThePlainChooserSwitchesSlotsOnlyOnceChangesAreSettled) {
    // Must happen before the editor opens, as it decides which of the two choosers the screen
    // shows.
    std::erase(GameDataManager::Instance().Settings().HiddenFeaturesEnabled, "DeckSelectAndNaming");
    const auto size = CurrentPlayer().Deck().size();
    Open();
    // Reverting comes first because it stays on Deck 1, which is where the second round has to
    // start. Keeping the change then saves one more card and moves on to Deck 2.
    for (const bool keep : {false, true}) {
        CarryIntoDeck([](const CardPtr& card) { return Editor().CanAddCardToDeck(card) == DeckEditResult::Success; });
        game.Tap("slotDropdown");
        game.Tap("slotDropdown/~Deck 2");
        game.Wait("DeckConfirmPopup");
        EXPECT_EQ(game.Text("DeckConfirmPopup/message"),
                  "You have changed Deck 1. Would you like to keep it this way?");
        EXPECT_EQ(game.Text("slotDropdown"), "Deck 1") << "the chooser names the deck that the question is about";
        if (!keep) game.Picture("DeckConfirmPopup-plain");
        game.Tap(keep ? "DeckConfirmPopup/confirm" : "DeckConfirmPopup/revert");
        game.WaitUntilClosed("DeckConfirmPopup");
        EXPECT_EQ(game.Text("slotDropdown"), keep ? "Deck 2" : "Deck 1");
        EXPECT_EQ(CurrentPlayer().SavedDecks[0].size(), size + keep);
    }
    game.Picture("PelkEditDeckScreen-plain");
}

TEST_F(DeckEditor, ATappedCardOpensItsDetailsWhoseCombosTabExplainsItselfOnce) {
    // Resets the tutorial of the combos tab, so that the first tap on the tab starts it and its
    // end can be read from the flag.
    CurrentPlayer().SetUserFlag("FTUEDeckEditComboPopup", 0);
    Open();
    game.Tap("entries/template[1]");
    game.Wait("CardInfoPopup");
    game.LetRest();
    game.Tap("combosTab");
    game.Wait("TutorialScreen");
    game.Run(1.5s);
    game.Picture("CardInfoPopup-tutorial");
    game.Tap({640, 30});
    game.WaitUntilClosed("TutorialScreen");
    EXPECT_EQ(CurrentPlayer().GetUserFlag<int>("FTUEDeckEditComboPopup"), 101);
}

TEST_F(DeckEditor, TheArenaChoosesAnAttackAndADefenceDeck) {
    game.LeaveGallery();  // The chooser opens here over the menu; a player meets it over the arena.
    CurrentPlayer().SwitchToDeck(1);
    CurrentPlayer().SwitchToDeck(0);
    DeckSelectPopupParameters parameters;
    parameters.DeckSelectConfig = StaticUtility::GetDeckSelectConfiguration(DeckSelectGameMode::Arena);
    UI().ActivateGUI("DeckSelectionPopup", parameters);
    game.Wait("DeckSelectionPopup");
    game.LetRest();
    game.Tap("DeckSelectionRow[1]/defense");
    // Choosing a defence deck in one row must leave the attack deck on slot 0, as the two are
    // stored under separate names.
    EXPECT_EQ(CurrentPlayer().GetDeckIndex("ArenaDefense"), 1);
    EXPECT_EQ(CurrentPlayer().GetDeckIndex("ArenaAttack"), 0);
    game.Tap("DeckSelectionPopup/help");
    game.Wait("DeckSelectHelpPopup");
    game.LetRest();
    // Closes the help alone; the chooser beneath must still be there to take the next tap, which
    // lands on an empty slot and gets a message instead of a choice.
    game.Back();
    game.Tap("DeckSelectionRow[4]/dimmed");
    EXPECT_THAT(game.Text("GenericSmallPopup/message"), testing::HasSubstr("slot is empty"));
}

}  // namespace
}  // namespace Halvery::Vantrel
