/*
 * Drives card views, icons, scrolling rows and card popups through a simulated interface, with
 * input and time supplied by the test. A test places templates or pooled views on a bare stage,
 * populates them with cards, then taps, drags or lets time run before it reads node positions,
 * texts and states. Some tests also take pictures of whole sheets. Changes reach the scene over
 * time, so steps and waits between an action and its check are part of the test. Views are reused,
 * so several checks ask whether anything from an earlier card or parent is left behind.
 */
#include "app/asset_utility.hpp"
#include "app/data/game_data_manager.hpp"
#include "battle/rules/power_info.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/model/card_info.hpp"
#include "cards/screens/card_info_popup_parameters.hpp"
#include "cards/screens/card_reward_popup_parameters.hpp"
#include "cards/views/card_icon_view.hpp"
#include "cards/views/card_ui_view.hpp"
#include "cards/views/searchable_card_scroller.hpp"
#include "engine/scene/template_library.hpp"
#include "engine/text/font.hpp"
#include "engine/ui/label.hpp"
#include "framework/assets/asset_template.hpp"
#include "framework/pools/pool_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "support/framework/gui_test.hpp"
#include "support/game/player_fixture.hpp"

namespace Halvery::Vantrel {
namespace {

using Banner = CardView::Banner;
using Side = BaseCardView::Side;

class CardViews : public PlayerFixture {
protected:
    // The interface must be running before the pools are instantiated in it, and the pools must
    // exist before a test takes a view. The tutorial step is set to the value that the deck editor
    // tests expect of an ended tutorial, so the combos tab does not start one here.
    CardViews() {
        StartInterface(ui);
        Template::Find("Pools").Instantiate();
        TutorialManager::Instance().SetDeckEditComboPopupTutorialCurrentStep(101);
    }

    /// Opens a screen with these children and gives the node that holds them.
    Node& Stage(const std::string& children = {}) {
        // The children are pasted into the markup unchecked, so they must be well-formed. The
        // screen is registered under the name by which it is then activated, and the wait comes
        // before the stage is looked up.
        Global<TemplateLibrary>().Add(
            R"(<gui picturedByHand="true"><backdrop sprite="Landscape/Hall"/><node id="stage">)" + children +
                "</node></gui>",
            "SheetCards.xml");
        UI().ActivateGUI("SheetCards");
        ui.Wait("SheetCards");
        return *ui.Find("SheetCards/stage");
    }

    // The result refers to a component in the live scene, so it must not be used after its node is
    // gone.
    template <class T>
    T& At(std::string_view path) {
        return *Ref<T>(Ref<Node>(ui.Find(path))->GetComponent<T>());
    }

    // Takes cards in the order of the game data and gives fewer than asked for if the data runs
    // out. Each call makes new cards, so keep the list when views are to be looked up by card.
    static CardList Catalogue(std::size_t count) {
        CardList cards;
        for (const auto& [name, info] : GameDataManager::Instance().AlchemyCardData()) {
            if (cards.size() < count) cards.push_back(MakeCard(name));
        }
        return cards;
    }

    // The row learns its card type and click callback before it gets cards, and one step then lets
    // it create the views that callers look up straight away.
    CardScroller& Carousel(const CardList& cards, std::string_view size = "900 200") {
        Stage(fmt::format(R"(<use id="row" template="CardScroller" size="{}"/>)", size));
        auto& row = At<CardScroller>("row");
        row.Init(CardScroller::CardType::CARD_FULL);
        row.SetOnCardClickedCallback([this](const CardPtr& card, BaseCardView&) { clicked.push_back(card); });
        row.SetCards(cards);
        ui.Step();
        return row;
    }

    /// Swipes until the first card has left, checking that the row rests where each swipe let it go.
    void ExpectToSwipeThrough(std::string_view size) {
        const CardList cards = Catalogue(12);
        CardScroller& row = Carousel(cards, size);
        // An empty result means the second card has no view at the moment. Two empty results
        // compare equal, so the check below also holds once that card has scrolled out.
        const auto second = [&] {
            const BaseCardView* view = row.GetCardView(cards[1]);
            return view ? std::optional(view->GetNode().LocalPosition().x) : std::nullopt;
        };
        for (int swipe = 0; swipe < 20 && row.GetCardView(cards[0]); ++swipe) {
            ui.Drag("row", {-150, 0});
            const auto letGo = second();
            // A second is ample time for a coasting or snapping row to move, so an unchanged
            // position shows that it rests where it was let go.
            ui.Run(Seconds(1));
            EXPECT_EQ(second(), letGo) << "a row held still before it is let go neither runs on nor coasts";
        }
        // The loop also ends after 20 swipes, so leaving it does not yet prove that the first card
        // has gone.
        EXPECT_FALSE(row.GetCardView(cards[0]));
    }

    GuiDriver ui;
    // Filled by the callback that Carousel installs, one entry per click, so a drag mistaken for a
    // click shows up here.
    CardList clicked;
};

TEST_F(CardViews, SheetOfEveryRarityTypeAndState) {
    Node& stage = Stage();
    int slot = 0;
    // Fills a grid of eight columns from the top left. Slot 9, for example, is column 1 of row 1
    // and lands at -441 + 126 = -315 across and 296 - 168 = 128 up.
    const auto show = [&](const CardPtr& card, CardViewDecorationData decoration = {}) -> CardUIView& {
        CardUIView& view = CardUIView::Take(stage, 0.48f);
        view.GetNode().SetAnchoredPosition({-441 + 126 * (slot % 8), 296 - 168 * (slot / 8)});
        ++slot;
        view.Populate(card, -1, MakeDecoration(std::move(decoration)));
        return view;
    };
    // The first entry alone names std::pair; it fixes the element type and lets the others be
    // plain braces.
    for (const auto& [name, level] : {std::pair("Hedgehog", 1),
                                      {"Wolf", 4},
                                      {"Bear", 7},
                                      {"Dragon", 10},
                                      {"Fire", 1},
                                      {"Wave", 6},
                                      {"Ember Wolf", 1},
                                      {"Fairy Godmother", 10},
                                      {"Great Star Bear", 4},
                                      {"One Squid Band", 2}})
        show(Card(name, level));
    const CardPtr onyx = Card("Professor Hoot", 3);
    onyx->BoostToOnyx(false);
    show(onyx).Highlight(true);
    // Shows one result that is drawn with the hero's art and needs no minimum level, then stops.
    // If no combo qualifies, the sheet has one card fewer and the later ones move up a slot.
    for (const ComboInfo* combo : Combos().TryGetCombosForCard(Card("Hedgehog"))) {
        if (combo->MinLevel > 0 || !FindCardInfo(combo->FinalFormCard)->UseHeroCardArt) continue;
        show(Combos().CreateComboResultCard(Card("Hedgehog"), Card(combo->ActionCardName), combo->FinalFormCard));
        break;
    }
    show(MakeUpgradeCard("Common"));
    show(MakeUpgradeCard("Diamond"));
    show(MakeUpgradeCard("Onyx"));
    show(Card("Owl"), {.BackMode = CardBackMode::Always});

    // Unowned with a single fragment, so that the unowned look and the fragment bar appear on the
    // same card.
    const CardPtr fragment = Card("Wizard");
    fragment->SetFragment(1);
    fragment->SetUnowned();
    show(fragment, {.ShowUnowned = true, .ShowFragmentBar = true});
    show(Card("Fox", 3), {.ShowFusionAvailable = true, .Banners = {Banner::FusionLevel}});
    show(Own("Otter"), {.Banners = {Banner::New}});
    show(Card("Kraken"), {.Banners = {Banner::FinalForm}});
    show(Card("Lion"), {.ShowObtained = true, .ReferenceModel = Card("Lion")});
    show(Card("Crab")).ShowLevelReqDecoration(5);
    show(Card("Moon")).ShowResearchBanner();
    const CardPtr featured = Card("Unicorn");
    featured->IsFeatured = true;
    show(featured);

    const CardList icons{Card("Owl"), Card("Fox"), Card("Bear"), Card("Dragon"), onyx, MakeUpgradeCard("Rare"),
                         Card("Owl"), Card("Owl")};
    for (int index = 0; index < std::ssize(icons); ++index) {
        const auto icon = TakeFromPool<CardIconLocksView>(PoolType::CardIconViewLocks, &stage);
        icon->GetNode().SetAnchoredPosition({-441 + 126 * index, -220});
        icon->Populate(icons[index]);
        icon->SetLocked(index >= 6);
        // The first argument runs from -4 to 3, so icons with zero and negative values are drawn
        // as well; the last icon gets 3 and 1. The last two are also locked.
        icon->SetLocks(index - 4, index % 3);
    }
    ui.Run(Seconds(0.5));
    ui.Picture("SheetCards");
}

TEST_F(CardViews, EveryCardsNameFitsItsFrame) {
    constexpr std::size_t PerSheet = 32;
    Node& stage = Stage();
    // The same 32 views serve each sheet in turn, so a name is also measured in a view that held
    // another card before.
    std::vector<Ref<CardUIView>> views;
    for (int slot = 0; slot < int(PerSheet); ++slot) {
        views.emplace_back(CardUIView::Take(stage, 0.52f));
        views.back()->GetNode().SetAnchoredPosition({-444 + 127 * (slot % 8), 276 - 184 * (slot / 8)});
    }
    const CardList cards = Catalogue(GameDataManager::Instance().AlchemyCardData().size());
    for (std::size_t first = 0; first < cards.size(); first += PerSheet) {
        for (std::size_t slot = 0; slot < PerSheet; ++slot) {
            // On the last sheet the spare views are switched off, which takes their labels out of
            // the search below. With 70 cards the sheets would hold 32, 32 and 6.
            views[slot]->SetActive(first + slot < cards.size());
            if (first + slot < cards.size()) views[slot]->Populate(cards[first + slot]);
        }
        ui.Step();
        const auto names = ui.FindAll("SheetCards/cardName");
        // Without this count, a search that found no labels would let the overflow check pass
        // without checking anything.
        ASSERT_EQ(names.size(), std::min(PerSheet, cards.size() - first));
        for (const Ref<Node>& name : names) {
            const Label& label = *name->GetComponent<Label>();
            EXPECT_FALSE(label.Layout().Overflows) << label.Text();
        }
        ui.Picture(fmt::format("SheetCatalogue{}", first / PerSheet + 1));
    }
}

TEST_F(CardViews, ShowsTheCardAndKnowsWhenItIsStale) {
    Stage(R"(<use id="card" template="CardUIView"/>)");
    auto& view = At<CardUIView>("card");
    const CardPtr card = Card("Wolf", 3);
    // The view prefers the formatted name, so it is emptied to make the view break the plain one
    // itself: two words to a line, with the fifth left alone.
    card->FormattedDisplayName.clear();
    card->DisplayName = "One Two Three Four Five";
    view.Populate(card);
    EXPECT_EQ(ui.Text("card/cardName"), "One Two\nThree Four\nFive");
    EXPECT_EQ(ui.Text("card/levelText"), "Lv 3");
    EXPECT_EQ(ui.Text("card/attackText"), std::to_string(card->AttackPower));
    EXPECT_TRUE(view.RepresentsModel(card));
    // An equal name and level are not enough: the view stands for one particular card object.
    // Raising that card in place makes the view stale too, so the view must remember what it has
    // drawn.
    EXPECT_FALSE(view.RepresentsModel(Card("Wolf", 3)));
    card->IncreaseCardToLevel(4);
    EXPECT_FALSE(view.RepresentsModel(card));

    // Populating a switched-off view must not be lost. The new name and power icon have to be
    // there once it is active again, without a further call.
    view.SetActive(false);
    view.Populate(Card("Ember Wolf"));
    view.SetActive(true);
    EXPECT_EQ(ui.Text("card/cardName"), "Ember Wolf");
    EXPECT_EQ(At<Image>("card/powerIcon").GetSprite(),
              AssetUtility::LoadFusionIconSpriteForFusionType(view.CurrentModel()->FusionAbility));

    view.Highlight(true);
    EXPECT_EQ(view.Clone(view.GetNode().Parent()).CurrentModel(), view.CurrentModel());
}

TEST_F(CardViews, BacksBannersAndOverlays) {
    CardUIView& view = CardUIView::Take(Stage());
    // This mode shows the back until the card is learned. Owning another Kraken and refreshing
    // does not turn the first one over; the view has to be populated with the owned card.
    const auto hidden = MakeDecoration({.BackMode = CardBackMode::CardLearned});
    view.Populate(Card("Kraken"), -1, hidden);
    const CardPtr kraken = Own("Kraken");
    view.RefreshDecoration();
    EXPECT_EQ(view.GetSide(), Side::Back);
    view.Populate(kraken, -1, hidden);
    EXPECT_EQ(view.GetSide(), Side::Front);

    // The list is in order of preference and the first banner that applies wins. Deck is passed
    // over since this Kraken is in no deck, which leaves FinalForm; in the next list New stands
    // first and wins.
    view.Populate(kraken, -1, MakeDecoration({.Banners = {Banner::Deck, Banner::FinalForm, Banner::New}}));
    EXPECT_EQ(view.GetBanner(false), Banner::FinalForm);
    view.Populate(kraken, -1, MakeDecoration({.Banners = {Banner::New, Banner::FinalForm}}));
    EXPECT_EQ(view.GetBanner(false), Banner::New);

    view.ToggleDarkOverlayImage(true);
    view.Populate(MakeUpgradeCard("Rare"));
    // An upgrade card counts as face up although it is drawn with the cardBack node and has no
    // frame.
    EXPECT_EQ(view.GetSide(), Side::Front);
    EXPECT_TRUE(ui.Find("stage/cardBack") && ui.Find("stage/darkOverlay"));
    EXPECT_FALSE(ui.Find("stage/frame"));
    // From here on the view belongs to the pool and may be handed out again. The next view taken
    // must not bring the dark overlay with it.
    ReturnToPool(view);
    CardUIView::Take(*ui.Find("stage")).Populate(kraken);
    EXPECT_FALSE(ui.Find("stage/darkOverlay"));
}

TEST_F(CardViews, AHoldIsAClickUntilHoldsAreEnabled) {
    Stage(R"(<use id="card" template="CardUIView"/>)");
    auto& view = At<CardUIView>("card");
    view.Populate(Card("Wolf"));
    std::string events;
    view.SetOnClick([&](const CardPtr&) { events += "click "; });
    // With no hold actions set, a long press ends as a click. Once they are set, the same press
    // gives a start and a finish but no click, the drag adds nothing, and a short tap still
    // clicks.
    ui.Hold("card");
    view.EnableTapAndHoldActions({.OnTapAndHoldStarted = [&](const CardPtr&, Vec2) { events += "hold "; },
                                  .OnTapAndHoldFinished = [&](const CardPtr&, Vec2) { events += "release "; }});
    ui.Hold("card");
    ui.Drag("card", {40, 0});
    ui.Tap("card");
    EXPECT_EQ(events, "click hold release click ");
}

TEST_F(CardViews, AnIconReportsTheEndOfItsFlip) {
    const auto icon = TakeFromPool<CardIconLocksView>(PoolType::CardIconViewLocks, &Stage());
    icon->Populate(Card("Wolf"));
    icon->SetSide(Side::Back);
    bool flipped = false;
    icon->Flip([&] { flipped = true; });
    ui.RunUntil("the flip", [&] { return flipped; });
    EXPECT_FALSE(ui.Find("stage/cover"));

    flipped = false;
    icon->SetSide(Side::Back);
    // A flip asked of a hidden icon must still report its end, or code waiting for the callback
    // would hang. The flag is cleared first so that the earlier flip cannot satisfy the wait.
    icon->SetActive(false);
    icon->Flip([&] { flipped = true; });
    icon->SetActive(true);
    ui.RunUntil("the flip asked for while hidden", [&] { return flipped; });
}

TEST_F(CardViews, AnOpenedLockReportsItsEndAndTheOtherMovesToTheMiddle) {
    const auto icon = TakeFromPool<CardIconLocksView>(PoolType::CardIconViewLocks, &Stage());
    icon->Populate(Card("Wolf"));
    icon->SetLocked(true);
    icon->SetLocks(2, 0);
    bool opened = false;
    icon->SetLockAnimationEndedCallback([&] { opened = true; });
    icon->OpenLock(1, 1);
    ui.RunUntil("the lock", [&] { return opened; });
    // The callback comes when the lock has opened; the remaining lock needs this extra time to
    // slide to the middle, where its x is 0.
    ui.Run(Seconds(0.6));
    EXPECT_FLOAT_EQ(ui.Find("lockContainer/lock[0]")->LocalPosition().x, 0);
}

TEST_F(CardViews, TheCarouselScrollsWithoutMakingViews) {
    const CardList cards = Catalogue(60);
    CardScroller& row = Carousel(cards);
    const int viewsMade = row.CardPool().PoolSize();
    const float start = row.GetCardView(cards[0])->GetNode().LocalPosition().x;
    // The row is already at its start, so this pulls it past the edge. It has to spring back to
    // within a tenth of a unit of where it was.
    ui.Drag("row", {200, 0});
    ui.Run(Seconds(2));
    EXPECT_NEAR(row.GetCardView(cards[0])->GetNode().LocalPosition().x, start, 0.1);

    for (int swipe = 0; swipe < 40 && !row.GetCardView(cards.back()); ++swipe) {
        ui.Drag("row", {-400, 0});
        ui.Run(Seconds(2));
    }
    ASSERT_TRUE(row.GetCardView(cards.back()));
    EXPECT_FALSE(row.GetCardView(cards[0]));
    // After scrolling through 60 cards the pool has not grown, so views leaving one side are
    // reused on the other. The empty click list shows that none of the drags counted as a click.
    EXPECT_EQ(row.CardPool().PoolSize(), viewsMade);
    EXPECT_TRUE(clicked.empty());
    ui.Tap(row.GetCardView(cards[56])->GetNode());
    EXPECT_EQ(clicked, CardList{cards[56]});
}

TEST_F(CardViews, ARowMovesOnlyWithThePointer) {
    ExpectToSwipeThrough("900 200");
}

TEST_F(CardViews, ARowNarrowerThanThreeCardsStillScrolls) {
    // The helper needs the first card to leave and the row to rest between swipes, which has to
    // work even when hardly any card fits whole.
    ExpectToSwipeThrough("260 200");
}

TEST_F(CardViews, ACardMovedToAnotherRowDragsThatRow) {
    Stage(R"(<use id="first" template="CardScroller" size="900 200" y="150"/>
             <use id="second" template="CardScroller" size="900 200" y="-150"/>)");
    auto& first = At<CardScroller>("first");
    auto& second = At<CardScroller>("second");
    CardUIView& view = CardUIView::Take(first.GetNode());
    // The view is placed in the row by hand, not through SetCards, and named so that the paths
    // below find it under either parent.
    view.GetNode().SetName("moving");
    view.Populate(Card("Wolf"));
    ui.Step();
    ui.Drag("first/moving", {-150, 0});
    EXPECT_EQ(first.Status(), CardScroller::ScrollStatus::FREE_SCROLL);
    // The first row needs time to come to rest; otherwise the idle check at the end could fail for
    // this drag and not for the one after the move.
    ui.Run(Seconds(1));

    // A view that remembered its first row would now scroll the wrong one, so it has to find its
    // row anew after a change of parent.
    view.GetNode().SetParent(&second.GetNode());
    ui.Step();
    ui.Drag("second/moving", {-150, 0});
    EXPECT_EQ(second.Status(), CardScroller::ScrollStatus::FREE_SCROLL);
    EXPECT_EQ(first.Status(), CardScroller::ScrollStatus::IDLE);
}

TEST_F(CardViews, AScriptedScrollReachesCardsOnEitherSide) {
    const CardList cards = Catalogue(60);
    CardScroller& row = Carousel(cards);
    // Highlights a view each time it gets a card. Views are reused during the scrolls, so the
    // count of children below checks that repeated highlighting leaves one highlight, not a pile.
    row.OnCardPopulated.Subscribe(
        &row, [](const CardPtr&, BaseCardView& view) { dynamic_cast<CardView&>(view).Highlight(true); });
    // Covers a long way to the right end, back to the left, the very start, and the right again.
    for (const int target : {59, 20, 0, 33}) {
        row.ScrollUntilModelIsVisible(cards[target]);
        ui.RunUntil("the scroll", [&] { return row.Mode() == CardScroller::ScrollMode::INTERACTABLE; }, Seconds(5));
        ASSERT_TRUE(row.GetCardView(cards[target])) << target;
        EXPECT_LT(std::abs(row.GetCardView(cards[target])->GetNode().LocalPosition().x), 301) << target;
        EXPECT_EQ(row.GetCardView(cards[target])->GetNode().FindDescendant("underlay")->ChildCount(), 1) << target;
    }
    // The card just scrolled to is taken out, and its neighbour must still have a view. An emptied
    // row then has no first visible card.
    row.RemoveCard(cards[33]);
    ui.Step();
    EXPECT_TRUE(row.GetCardView(cards[34]));
    row.SetCards({});
    EXPECT_FALSE(row.GetFirstVisibleCard(CardScroller::ScrollDirection::LEFT));
}

TEST_F(CardViews, AScriptedScrollEndsInARowWhoseCardsAllFit) {
    // Five cards fit in this width only with the last one shrunk past the inner bound, where no swipe can move it.
    const CardList cards = Catalogue(5);
    CardScroller& row = Carousel(cards, "850 200");
    const auto scaleOf = [&](const CardPtr& card) { return row.GetCardView(card)->GetNode().LocalScale().x; };
    // Makes sure the case is the intended one: if a change of layout let the last card fit at full
    // size, the test would prove nothing.
    ASSERT_LT(scaleOf(cards.back()), scaleOf(cards.front()));

    row.ScrollUntilModelIsVisible(cards.back());
    // A scroll that waited for the card to come inside the inner bound would not end here, and the
    // limit of five seconds turns that into a failure.
    ui.RunUntil("the scroll", [&] { return row.Mode() == CardScroller::ScrollMode::INTERACTABLE; }, Seconds(5));
    EXPECT_TRUE(row.GetCardView(cards.back()));
}

TEST_F(CardViews, TheSearchableCarouselKeepsThePlayersSortAndFilter) {
    Stage(R"(<use id="shelf1" template="SearchableCardScroller"/>)");
    auto& shelf = At<SearchableCardScroller>("shelf1");
    const auto screen = SortAndFilterScreenTypes::Upgrade;
    shelf.CardScroller().Init(CardScroller::CardType::CARD_FULL);
    shelf.Populate(screen);
    shelf.SetCards(Catalogue(20));
    ui.Tap("shelf1/sort");
    ui.Tap("option1");
    // The choice is stored with the player for this screen, so another screen keeps its own order.
    EXPECT_EQ(player->SortFor(screen), GameDataManager::Instance().GetScreenSortingData(screen).SortingOptions[1]);
    ui.Run(Seconds(0.5));
    ui.Picture("SheetCarousel");

    // Changing the filter does not touch the row by itself. It takes effect when cards are set
    // again, here in the callback that runs between fading out and in. The expected list relies on
    // a single match among the first 20 cards.
    player->FilterFor(screen).SearchStr = "wolf";
    shelf.FadeOutAndIn([&] { shelf.SetCards(Catalogue(20)); });
    ui.Run(Seconds(1));
    EXPECT_EQ(NamesOf(shelf.CardScroller().GetCards()), std::vector<std::string>{"Wolf"});
}

TEST_F(CardViews, TheInfoPopupShowsCombosAndPowers) {
    ui.LeaveGallery();  // The details open here over no screen; a player meets them over the deck or a shop.
    const CardPtr wolf = Own("Wolf");
    for (const char* name : {"Fire", "Water", "Earth", "Sun"}) Own(name);
    ShowCardInfo(wolf);
    ui.Wait("CardInfoPopup");
    ui.Run(Seconds(0.5));
    EXPECT_EQ(ui.Text("CardInfoPopup/name"), "Wolf");
    EXPECT_TRUE(ui.Find("orvyLogo"));
    ui.Picture("CardInfoPopup-powers");

    // The partners differ in state: Fire still needs research, so the result shows its back; the
    // third is known and shows its result; the fourth only raises a small popup, which closes
    // without a tap.
    ui.Tap("combosTab");
    ui.Tap("partners/1");
    EXPECT_EQ(ui.Text("rightCard/cardName"), "Fire");
    EXPECT_TRUE(ui.Find("needsResearch") && ui.Find("resultCard/cardBack"));
    ui.Picture("CardInfoPopupResearch");
    ui.Tap("partners/3");
    EXPECT_TRUE(ui.Find("comboMessage"));
    EXPECT_FALSE(ui.Find("resultCard/cardBack"));
    ui.Picture("CardInfoPopupCombo");
    ui.Tap("partners/4");
    ui.Wait("GenericSmallPopup");
    ui.WaitUntilClosed("GenericSmallPopup");
    ui.Tap("CardInfoPopup/close");
    ui.WaitUntilClosed("CardInfoPopup");

    ShowCardInfo(Card("Ember Wolf", 4));
    ui.Wait("CardInfoPopup");
    // This card gets no combos tab, but the glossary still lists each power marked for it.
    EXPECT_FALSE(ui.Find("combosTab"));
    ui.Tap("glossaryTab");
    EXPECT_EQ(
        std::ssize(ui.FindAll("CardInfoPopup/powerName")),
        std::ranges::count_if(GameDataManager::Instance().GetPowersListSortedByAlpha(), &PowerInfo::ShowInGlossary));
}

TEST_F(CardViews, TheInfoPopupWithoutACardClosesAtOnce) {
    UI().ActivateGUI(CardInfoPopupParameters::GUIName);
    ui.Run(Seconds(0.5));
    // Opening the popup without parameters is reported and ends in a closed popup, not an empty
    // one.
    EXPECT_TRUE(log.TakeError("CardInfoPopup needs a card to show"));
    EXPECT_FALSE(UI().GetActiveGUI(CardInfoPopupParameters::GUIName));
}

TEST_F(CardViews, TheGlossaryAndTheRewardPopup) {
    ui.LeaveGallery();  // Both open here over no screen; a player meets them over a battle or the menu.
    UI().ActivateGUI("GlossaryPopup");
    ui.Wait("GlossaryPopup");
    ui.LetRest();
    ui.Back();
    ui.WaitUntilClosed("GlossaryPopup");

    CardRewardPopupParameters reward;
    reward.Title = "Daily Reward";
    reward.Message = "A new card joins your collection.";
    reward.RewardCard = Card("Ember Wolf");
    bool completed = false;
    reward.Completed = [&] { completed = true; };
    UI().ActivateGUI("CardRewardPopup", reward);
    ui.Wait("CardRewardPopup");
    ui.Run(Seconds(1));
    EXPECT_EQ(ui.Text("CardRewardPopup/cardName"), "Ember Wolf");
    ui.Picture("CardRewardPopup-card");
    ui.Tap("collect");
    // Completed comes after the popup's exit, not at the tap. The callback writes to a local
    // variable, so the test must not end before it has run.
    ui.RunUntil("the popup's exit", [&] { return completed; });
}

TEST_F(CardViews, MissingAssetsFallBack) {
    // A path that climbs out of the resources is refused and the fallback is used. An extension is
    // accepted and makes no difference, and absolute paths give nothing.
    EXPECT_EQ(AssetUtility::LoadSpriteFromResources("../UI/Panel", "UI/Glow"), Sprite::Load("UI/Glow"));
    EXPECT_EQ(AssetUtility::GetAsset<Sprite>("Card/CardBack.png"), Sprite::Load("Card/CardBack"));
    EXPECT_FALSE(AssetUtility::GetAsset<Sprite>("/etc/passwd"));
    EXPECT_TRUE(AssetUtility::GetAsset<Font>("Fonts/heading.otf"));
    EXPECT_FALSE(AssetUtility::GetAsset<Font>("/usr/share/fonts/heading.otf"));

    Stage(R"(<node id="holder" class="AssetTemplate"><node id="old"/></node>)");
    // The optional tells two cases apart: still empty if the callback did not run, and holding a
    // null pointer if it ran without a template. The second is expected, and a named placeholder
    // takes the place of the old child.
    std::optional<Node*> loaded;
    At<AssetTemplate>("holder").LoadTemplate("Nothing", "Prefabs/", [&](Node* copy) { loaded = copy; });
    ui.Step();
    EXPECT_EQ(loaded, std::optional<Node*>(nullptr));
    ASSERT_EQ(ui.Find("holder")->ChildCount(), 1);
    EXPECT_EQ(ui.Find("holder")->Child(0).Name(), "Nothing (LoadError)");
}

TEST_F(CardViews, APlayersPortraitWithAnUnknownKeyIsEmptied) {
    Stage(R"(<image id="portrait" sprite="UI/Glow"/>)");
    Image& portrait = At<Image>("portrait");
    // This local player hides the one of the fixture, whose portrait stays as it is.
    Player player;
    player.SelectedPortrait = "StarterFire";
    AssetUtility::SetPortraitImage(portrait, player);
    EXPECT_TRUE(portrait.GetSprite());
    player.SelectedPortrait = "NoSuchPortrait";
    AssetUtility::SetPortraitImage(portrait, player, true);
    EXPECT_TRUE(log.TakeError("Missing Achievement config for key 'NoSuchPortrait'"));
    EXPECT_TRUE(log.TakeError("Sprite not found in Resources"));
    EXPECT_FALSE(portrait.GetSprite()) << "the image of the last portrait does not stay";
}

}  // namespace
}  // namespace Halvery::Vantrel
