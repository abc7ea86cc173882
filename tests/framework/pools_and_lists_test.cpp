/*
 * Covers two ways of feeding lists with row views: pools that lend out copies of a template and
 * take them back, and a data list that recycles a few views over many models. One row class serves
 * both and records what happens to it, so tests can tell a reused view from a new or destroyed
 * one. The pool tests start a PoolManager first and then show a list or take rows themselves.
 * Their work clock is replaced, so the time spent on filling is chosen by the test and not by the
 * machine.
 */
#include "engine/core/text.hpp"
#include "engine/scene/template_library.hpp"
#include "framework/lists/data_list.hpp"
#include "framework/lists/scroll_list.hpp"
#include "framework/pools/pool_manager.hpp"
#include "support/engine/ui_test.hpp"

namespace Ostrell::Tamber {
namespace {

using testing::ElementsAre;

// Takes its number through Populate in both kinds of list. The counters stay at zero until a test
// adds the row as a listener to its PooledObject.
class NumberRow : public ScrollListItem<int>, public IDataUIElement<int>, public PooledObjectListener {
public:
    // Starts at a value that Numbers does not produce, so a row that was never populated stands
    // out.
    int Number = -1;
    int Gets = 0, Returns = 0;
    bool WasDestroyed = false;

    void Populate(const int& number) override { Number = number; }
    void OnGet(PooledObject&) override { ++Gets; }
    void OnReturn(PooledObject&) override { ++Returns; }
    void OnDestroy() override { WasDestroyed = true; }
};
class NumberList : public DataList<NumberRow, int> {};
class PooledNumberList : public ScrollListData<NumberRow, int> {};

// Gives its rows back only while it is being destroyed itself, when rows that are its children are
// about to go down with it.
class RowBorrower : public Component {
public:
    std::vector<Ref<NumberRow>> Rows;

private:
    void OnDestroy() override { ReturnToPool(Rows); }
};

// Holds a fixed ten rows from the pool, with no models behind them, which leaves only the layout
// and the scrolling to test.
class TenRows : public Scrollview {
    void AddItems() override {
        for (int i = 0; i < 10; ++i) AddItem(pool->Get()->GetNode());
    }
};

// Registration makes the class names usable in the markup of the tests below.
REGISTER_COMPONENT(TenRows);
REGISTER_COMPONENT(NumberRow);
REGISTER_COMPONENT(NumberList);
REGISTER_COMPONENT(PooledNumberList);

// Each value equals its index, so the number that a row shows is also its place in the list.
std::vector<int> Numbers(int count) {
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

class Pools : public UiTest {
protected:
    static constexpr PoolType Rows = PoolType::AchievementSlot;

    Pools() {
        // Each look at the clock moves it on by `tick`. At the default of zero, filling never
        // seems to take any time.
        Global<WorkClock>().Now = [this] { return now += tick; };
        Global<TemplateLibrary>().Add(R"(<node class="NumberRow" size="200 50"><hotspot id="button"/></node>)",
                                      "Row.xml");
    }

    // Without an argument the pool holds two copies, so tests that take more see it grow.
    PoolManager& Start(std::string_view entries = R"(<pool type="AchievementSlot" template="Row" size="2"/>)") {
        Build(fmt::format("<node><PoolManager>{}</PoolManager></node>", entries));
        return PoolManager::Instance();
    }

    // The list finds its pool by type, so a test that wants rows has to call Start before this.
    PooledNumberList& ShowList(std::string_view poolType = "AchievementSlot") {
        Show(fmt::format(R"(<node id="list" class="PooledNumberList" poolType="{}" size="200 100">
            <node id="maskObject" class="ScrollView RectMask" content="#gridObject"><node id="viewObject">
              <column id="gridObject" class="SizeFitter" fit="Height" anchor="top-fill"/>
            </node></node>
            <node id="noItemsFeedbackContainer"/></node>)",
                         poolType));
        return Get<PooledNumberList>("list");
    }

    Seconds now{}, tick{};
};

TEST_F(Pools, FillingIsSpreadOverFramesAndSurvivesBadEntries) {
    tick = Seconds(0.003);
    // The entries after the first are bad in different ways: a template that does not exist, a
    // size of zero and no size at all. None of them may keep the manager from finishing.
    auto& manager =
        Start(R"(<pool type="AchievementSlot" template="Row" size="20"/><pool type="ToolTipView" template="Nothing"/>
                             <pool type="CardUIView" template="Row" size="0"/><pool type="CardUIView" template="Row"/>)");
    EXPECT_FALSE(manager.Initialized());
    // At 3 ms for each look at the clock, the first frame's share of time ends after three copies;
    // the rest follow in later frames.
    EXPECT_EQ(manager.GetPool(Rows)->PoolSize(), 3);
    EXPECT_TRUE(RunUntil([&] { return manager.Initialized(); }));
    EXPECT_EQ(manager.GetPool(Rows)->PoolSize(), 20);

    EXPECT_FALSE(manager.GetPool(PoolType::ToolTipView));
    EXPECT_TRUE(log.TakeError("There is no pool with that name!"));
}

TEST_F(Pools, AManagerWithoutPoolsIsReadyAtOnce) {
    auto& manager = Start("");
    EXPECT_TRUE(RunUntil([&] { return manager.Initialized(); })) << "the start-up would wait for it for ever";
}

TEST_F(Pools, DestroyingTheManagerEndsItsFilling) {
    // A second for each look uses up a frame's time at once, so most of the filling is still ahead
    // when the manager is destroyed. The steps afterwards give a leftover task the chance to run.
    tick = Seconds(1);
    Start(R"(<pool type="AchievementSlot" template="Row" size="20"/>)").GetNode().Destroy();
    Step(3);
    EXPECT_FALSE(PoolManager::IsReady());
}

TEST_F(Pools, CopiesComeBackLastInFirstOutAndReset) {
    const auto pool = Start().GetPool(Rows);
    Node& shelf = Show("");
    // The pool was filled with Row-0 and Row-1, so the third request makes a new copy, Row-2.
    const auto a = pool->Get<NumberRow>(&shelf), b = pool->Get<NumberRow>(&shelf), grown = pool->Get<NumberRow>();
    EXPECT_EQ(grown->Name(), "Row-2");
    b->GetComponent<PooledObject>()->AddListener(b.Get());
    b->GetNode().SetLocalScale(3);

    ReturnToPool(a);
    ReturnToPool(b);
    // The second return of the same copy is logged and ignored; otherwise the pool could lend it
    // out twice.
    ReturnToPool(b);
    EXPECT_TRUE(log.TakeError("Object has already been returned!"));
    EXPECT_EQ(shelf.ChildCount(), 0);

    // The copy returned last comes back first, with its scale of 3 reset to 1.
    EXPECT_EQ(pool->Get<NumberRow>(&shelf), b);
    EXPECT_EQ(b->GetNode().LocalScale(), Vec3(1));
    EXPECT_TRUE(b->GetNode().ActiveInHierarchy());
    // The listener was added after the first Get and so saw one Get only. The refused return is
    // not reported to it either.
    EXPECT_EQ(std::pair(b->Gets, b->Returns), std::pair(1, 1));

    // A copy destroyed while it lies in the pool is passed over, and a new one, Row-3, takes its
    // place.
    a->GetNode().Destroy();
    Step();
    EXPECT_EQ(pool->Get()->Name(), "Row-3");
    pool->EmptyPool();
    // Emptying the pool concerns the copies lying in it. One that was out at the time can still be
    // returned and lent again.
    ReturnToPool(b);
    EXPECT_EQ(pool->Get<NumberRow>(), b);
}

TEST_F(Pools, ACopyReturnedByItsDyingOwnerLivesOn) {
    Start();
    auto& owner = Show("").AddComponent<RowBorrower>();
    // The row becomes a child of the owner's node, so destroying the canvas would take it along
    // unless its return moves it out in time.
    const auto row = owner.Rows.emplace_back(TakeFromPool<NumberRow>(Rows, &owner.GetNode()));
    canvas->Destroy();
    Step();

    Show("");
    ASSERT_EQ(TakeFromPool<NumberRow>(Rows, canvas.Get()), row);
    EXPECT_FALSE(row->WasDestroyed);
    int clicked = 0;
    row->Init(7, [&](int number) { clicked = number; });
    // The tap shows that the row came back usable, with its button still connected, and not merely
    // alive.
    hand.Tap(At("button"));
    EXPECT_EQ(clicked, 7);
}

TEST_F(Pools, APooledListShowsScrollsAndReturnsItsItems) {
    const auto pool = Start().GetPool(Rows);
    auto& list = ShowList();
    list.Init({}, {});
    EXPECT_TRUE(At("noItemsFeedbackContainer").ActiveSelf());
    list.Init(Numbers(9), {});
    list.AddItem(9);
    list.SetDataItem(5, 50);
    EXPECT_FALSE(At("noItemsFeedbackContainer").ActiveSelf());

    // Scrolling has to go on while game time stands still. Sixteen frames are just more than the
    // quarter second it is given.
    Time().SetTimeScale(0);
    list.ScrollTo(*list.GetItemFromDataItem(50), true, Seconds(0.25));
    Step(16);
    // Item 5 of the 50 high rows has its centre at 5 * 50 + 25 = 275. Less half the view of 100,
    // that leaves 225.
    EXPECT_FLOAT_EQ(At("gridObject").AnchoredPosition().y, 225);

    list.Hide();
    // All ten rows are back under the pool's node, although the pool began with two.
    EXPECT_EQ(pool->GetNode().ChildCount(), 10);
}

TEST_F(Pools, APooledListWithoutAPoolStaysEmpty) {
    auto& list = ShowList("Unset");
    EXPECT_TRUE(log.TakeError("PoolType not set."));
    list.Init({1}, {});
    EXPECT_TRUE(log.TakeError("GetItem() returned null instead of an item"));
    EXPECT_TRUE(list.Items().empty());
}

TEST_F(Pools, APoolOfComponentsCopiesALiveNode) {
    Show(R"(<use id="row" template="Row"/>)");
    const auto pool = std::make_shared<ExtendablePool<PooledObject>>(At("row").AddComponent<PooledObject>(), *canvas);
    const auto copy = pool->Get();
    // The copy is named after the live node's id, not after the template the node was made from.
    EXPECT_EQ(copy->Name(), "row-0");
    copy->Return();
    EXPECT_EQ(pool->AvailableElements(), 1);
}

TEST_F(Pools, ASidewaysListCentresAnItemInARowOrAGridAndAShortOneStaysAtItsStart) {
    Start();
    // With two rows the grid fills column by column, so item 4 stands in column 2. Its centre is
    // 500, less half the view of 300 gives 350; in a single row it is 900 - 150 = 750.
    const char* grid = R"(grid rows="2" cell="200 50")";
    for (const auto& [layout, width, x] : std::vector<std::tuple<const char*, int, float>>{
             {"row", 300, -750}, {grid, 300, -350}, {"row", 6000, 0}, {grid, 6000, 0}}) {
        Show(fmt::format(R"(<node id="list" class="TenRows" poolType="AchievementSlot" size="{} 100">
            <node id="maskObject" class="ScrollView" horizontal="true" content="#gridObject"><node id="viewObject">
              <{} id="gridObject" class="SizeFitter" fit="Width" anchor="left-fill"/>
            </node></node></node>)",
                         width, layout));
        auto& list = Get<TenRows>("list");
        list.ScrollTo(*list.Items().at(4), false, {});
        // Content shorter than its view keeps its first item in view.
        EXPECT_FLOAT_EQ(At("gridObject").AnchoredPosition().x, x) << layout << " in " << width;
    }
}

class RecyclingList : public UiTest {
protected:
    // A view of 200 with rows of 50 shows four rows, while up to 12 views may exist to cover it.
    NumberList& ShowList(int models, std::string_view attributes = R"(maxDisplayCount="12")") {
        Show(fmt::format(R"(<list id="list" class="NumberList" size="200" gap="0" padding="0" {}>
            <node id="template" class="NumberRow" size="50"/><node id="overflowDisplay" class="LayoutElement" ignore="true"/></list>)",
                         attributes));
        auto& list = Get<NumberList>("list");
        list.Populate(Numbers(models));
        return list;
    }

    /// The model under a point that far inside the top or the left edge.
    int ModelAt(Vec2 inset) const {
        // World y grows upwards, so the inset from the top is taken off the upper edge.
        const Rect view = At("viewport").WorldRect();
        for (const auto& row : Get<NumberList>("list").Elements()) {
            if (row->GetNode().WorldRect().Contains({view.X + inset.x, view.Max().y - inset.y})) return row->Number;
        }
        return -1;
    }
    // Looks 5 below the top edge, so a row that is all but scrolled out no longer counts as the
    // top one.
    int TopModel() const { return ModelAt({100, 5}); }
};

TEST_F(RecyclingList, ReachesAnyOfTenThousandRowsOnAFixedWindow) {
    auto& list = ShowList(10000);
    EXPECT_TRUE(At("overflowDisplay").ActiveSelf());
    // The last possible top row is 10000 - 4 = 9996, where the end of the list meets the end of
    // the view. Targets outside the list are pulled to the nearest end.
    for (const auto [wanted, top] : {std::pair{5000, 5000}, {777, 777}, {9990, 9990}, {20000, 9996}, {-5, 0}}) {
        // Going elsewhere first makes each target a real jump and not a leftover from the round
        // before.
        list.ScrollTo(1234);
        list.ScrollTo(wanted);
        Step(30);
        EXPECT_EQ(TopModel(), top);
        EXPECT_NEAR(At("fakeScrollBarHandle").WorldRect().Max().y, 90 - 156 * top / 10000.0, 0.2);
    }
    // The number of children depends on the display limit and stays the same for any number of
    // models.
    EXPECT_EQ(At("content").ChildCount(), 12 + 2);
    // In proportion to four rows out of 10000, the handle would be far too thin to grab, so the
    // lower bound applies.
    EXPECT_EQ(At("fakeScrollBarHandle").Height(), DataListBase::MinHandleLenght);
}

TEST_F(RecyclingList, DraggingAndTheWheelNeverSkipAModel) {
    auto& list = ShowList(1000);
    Step(2);
    const Vec2 middle = PixelRect(At("list")).Center();
    hand.Press(middle);
    // Moving by 20 at a time lets the views be recycled again and again on the way. 2020 / 50 is
    // 40.4 rows, so model 40 is at the top.
    for (int pixels = 20; pixels <= 2020; pixels += 20) hand.Move(middle + Vec2(0, pixels));
    EXPECT_EQ(TopModel(), 40);
    Step(30);
    hand.Release();

    list.ScrollTo(500);
    for (int notch = 0; notch < 25; ++notch) hand.Wheel(middle, 1);
    // Forty rows of 50 in 25 notches makes 80 for each notch. A quarter notch is then 20, less
    // than a row, so model 600 stays on top below.
    EXPECT_EQ(TopModel(), 460);
    list.ScrollTo(600);
    hand.Wheel(middle, -0.25f);
    EXPECT_EQ(list.GetTopVisibleElementIdx(), 600);

    hand.Tap(PixelRect(At("fakeScrollBar")).Center() - Vec2(0, 12));
    EXPECT_EQ(TopModel(), 500);
}

TEST_F(RecyclingList, ScrollsSideways) {
    auto& list = ShowList(100, R"(horizontal="true" maxDisplayCount="12")");
    list.ScrollTo(50);
    Step(5);
    EXPECT_EQ(ModelAt({5, 100}), 50);
    hand.Drag(At("list"), {-370, 0});
    // 370 / 50 moves the list on by 7.4 rows to 57.4; the point 25 further in lies at 57.9, still
    // in model 57.
    EXPECT_EQ(ModelAt({25, 100}), 57);
    EXPECT_TRUE(list.IsVisibleInScrollView(57));
    EXPECT_FALSE(list.IsVisibleInScrollView(99));
}

TEST_F(RecyclingList, ReusesParkedViewsInOrder) {
    auto& list = ShowList(3);
    list.Populate({});
    EXPECT_TRUE(list.Elements().empty());
    // The views parked by the empty list are taken up again in their old order, and only the
    // fourth is new.
    list.Populate(Numbers(4));
    std::vector<std::string> names;
    for (const auto& view : list.Elements()) names.push_back(view->Name());
    EXPECT_THAT(names, ElementsAre("template (0)", "template (1)", "template (2)", "template (3)"));
    EXPECT_FALSE(At("overflowDisplay").ActiveSelf());
}

TEST_F(RecyclingList, ContentThatJustFitsOrHasShrunkStaysSound) {
    auto& list = ShowList(4);
    // Four rows of 50 fill the view of 200 exactly, so there is nowhere to scroll to and no bar is
    // shown.
    list.ScrollTo(3);
    Step(5);
    EXPECT_EQ(TopModel(), 0);
    EXPECT_FALSE(At("fakeScrollBar").ActiveSelf());

    const auto models = std::make_shared<std::vector<int>>(Numbers(100));
    list.PopulateShared(models);
    list.ScrollTo(80);
    Step(5);
    // The models shrink behind the list's back. The drag before Refresh must get by with views
    // that point past the new end.
    models->resize(3);
    hand.Drag(At("list"), {0, -300});
    list.Refresh();
    Step(60);
    EXPECT_EQ(list.Elements().size(), 3U);
    EXPECT_EQ(TopModel(), 0);

    // A list without any models has to bear scrolling and dragging as well as an empty one does.
    list.PopulateShared(nullptr);
    list.ScrollTo(2);
    hand.Drag(At("list"), {0, 300});
    EXPECT_TRUE(list.Elements().empty());
}

}  // namespace
}  // namespace Ostrell::Tamber
