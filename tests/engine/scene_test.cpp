/*
 * Exercises the node tree, component hooks, scene loading, rectangle layout and XML templates by
 * building small trees from inline markup and checking the outcome. Probe components append their
 * hook calls to one shared list, which a test reads and empties through Calls() after a change.
 * Build names its templates Built1, Built2 and so on, starting afresh in each test, and several
 * expected paths and messages depend on that numbering. Start hooks and destruction wait for
 * Step(), so a test has to step before it can see them.
 */
#include "engine/scene/binder.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/template_library.hpp"
#include "support/engine/engine_test.hpp"

namespace Engine {
namespace {

using testing::ElementsAre;

struct Hooks {
    std::vector<std::string> Calls;
};

struct Probe : Component {
    void Note(const char* hook) { Global<Hooks>().Calls.push_back(Name() + " " + hook); }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};
REGISTER_COMPONENT(Probe);

// Bind ties Part to the node with the id "part" and Count to the "count" attribute. A Holder whose
// template has no such node is reported as an error, which one of the mistake cases relies on.
struct Holder : Component {
    void Bind(Binder& bind) override {
        bind("part", Part);
        bind.Attribute("count", Count);
    }
    Ref<Node> Part;
    int Count = 0;
};
REGISTER_COMPONENT(Holder);

struct Marker : Component {};
REGISTER_COMPONENT(Marker);

struct SceneTest : EngineTest {
    // Swapping in an empty list means a check sees just the calls since the previous one; a bare
    // Calls() discards those made by the setup.
    static std::vector<std::string> Calls() { return std::exchange(Global<Hooks>().Calls, {}); }
};

TEST_F(SceneTest, HooksRunInOrder) {
    // Node b starts inactive, so it gets neither awake nor enable. The parent finishes both hooks
    // before its child begins.
    Node& root =
        Build(R"(<node class="Probe"><node id="a" class="Probe"/><node id="b" class="Probe" active="false"/></node>)");
    EXPECT_THAT(Calls(), ElementsAre("Built1 awake", "Built1 enable", "a awake", "a enable"));

    // Moving a between its enable and the first step must neither lose nor repeat its start. It
    // also takes a out of the later destruction of root.
    root.Child(0).SetParent(&Node::Create("other"));
    Step();
    EXPECT_THAT(Calls(), ElementsAre("Built1 start", "a start"));

    Node::Create("c", &root).AddComponent<Probe>();
    Calls();
    // Destruction is put off until the step, and the second request adds nothing. In that step c
    // first gets its pending start, then both probes are disabled before either is destroyed; b
    // was never woken and stays silent.
    root.Destroy();
    root.Destroy();
    EXPECT_THAT(Calls(), ElementsAre());
    Step();
    EXPECT_THAT(Calls(), ElementsAre("c start", "Built1 disable", "c disable", "Built1 destroy", "c destroy"));
}

TEST_F(SceneTest, EnableAndDisableFollowOnlyRealChangesOfActivity) {
    Node& root = Build(R"(<node><node id="a"><node id="leaf" class="Probe"/></node><node id="b"/>
        <node id="off" active="false"/></node>)");
    Node &a = *root.FindChild("a"), &leaf = *root.FindChild("a/leaf");
    Calls();

    // Comparing the whole list makes a surplus hook fail as well, so changes without effect expect
    // an empty one.
    const auto expect = [&](const std::function<void()>& change, std::vector<std::string> calls) {
        change();
        EXPECT_EQ(Calls(), calls);
    };
    expect([&] { a.SetActive(false); }, {"leaf disable"});
    expect([&] { a.SetActive(false); }, {});
    expect([&] { a.SetActive(true); }, {"leaf enable"});
    // Both a and b are active, so this move fires nothing. Under "off" the leaf is disabled
    // although its own active flag is untouched.
    expect([&] { leaf.SetParent(root.FindChild("b")); }, {});
    expect([&] { leaf.SetParent(root.FindChild("off")); }, {"leaf disable"});
    expect([&] { leaf.SetParent(&a, Keep::World); }, {"leaf enable"});
    // While the component itself is switched off, toggling its node calls no hook; enable returns
    // once both are on again.
    expect([&] { leaf.GetComponent<Probe>()->SetEnabled(false); }, {"leaf disable"});
    expect([&] { leaf.SetActive(false); }, {});
    expect([&] { leaf.SetActive(true); }, {});
    expect([&] { leaf.GetComponent<Probe>()->SetEnabled(true); }, {"leaf enable"});
    // Start was still pending through all the toggling and comes exactly once.
    Step();
    EXPECT_THAT(Calls(), ElementsAre("leaf start"));
}

TEST_F(SceneTest, ComponentsAreFoundAboveBelowAndInTheLoadedScenes) {
    Global<TemplateLibrary>().Add(R"(<node><node id="hidden" active="false" class="Probe"/></node>)", "Stage.xml");
    Global<Scenes>().LoadNow("Stage");
    Node& kept = Build(R"(<node><node id="x"/><node id="y"><node id="z" class="Marker"/></node></node>)");
    kept.KeepAcrossScenes();
    const Node& stage = *Global<Scenes>().Find("Stage")->Roots().front();

    // The upward search begins at the node itself, so z finds its own Marker, while x, a sibling
    // of y, finds none.
    EXPECT_EQ(kept.FindChild("y/z")->GetComponentInParent<Marker>(), kept.FindChild("y/z")->GetComponent<Marker>());
    EXPECT_FALSE(kept.FindChild("x")->GetComponentInParent<Marker>());
    EXPECT_TRUE(kept.GetComponentInChildren<Marker>());
    EXPECT_FALSE(stage.GetComponentInChildren<Probe>());
    EXPECT_TRUE(stage.GetComponentInChildren<Probe>(Inactive::Include));
    EXPECT_FALSE(Global<Scenes>().FindComponent<Probe>());
    EXPECT_TRUE(Global<Scenes>().FindComponent<Marker>());

    kept.FindChild("x")->SetAsLastSibling();
    EXPECT_EQ(kept.Child(1).Name(), "x");
    // The kept tree outlives the unload and is still searched, yet it does not count as a loaded
    // scene.
    Await(Global<Scenes>().Unload("Stage"));
    EXPECT_TRUE(Global<Scenes>().FindComponent<Marker>());
    EXPECT_EQ(Global<Scenes>().Loaded().size(), 0u);
}

TEST_F(SceneTest, AnchorsAndMarginsPlaceRectangles) {
    Node& root = Build(R"(<node size="400 200">
        <node margin="10 20 30 40"/>
        <node anchor="top-right" size="50 20" margin="5"/>
        <node anchor="bottom-fill" height="30" y="6"/></node>)");
    // Origins are at the centre and y points up. Margins run left, top, right, bottom: x = -200 +
    // 10, y = -100 + 40, width = 400 - 10 - 30, height = 200 - 20 - 40. The second child's right
    // edge is at 200 - 5, so its x is 195 - 50 = 145.
    EXPECT_EQ(root.Child(0).WorldRect(), (Rect{-190, -60, 360, 140}));
    EXPECT_EQ(root.Child(1).WorldRect(), (Rect{145, 75, 50, 20}));
    // Resizing the parent moves anchored children: the strip widens to 600 and its bottom becomes
    // -50 + 6 = -44.
    root.SetSize({600, 100});
    EXPECT_EQ(root.Child(2).WorldRect(), (Rect{-300, -44, 600, 30}));
}

TEST_F(SceneTest, ReparentingCanKeepTheWorldPlacement) {
    Node& parent = Build(R"(<node size="100" pos="50 20" scale="2" rotation="90"/>)");
    Node& node = Build(R"(<node size="10 30" pos="7 9"/>)");
    // The world left edge stays at 7 - 5 = 2, and the height stays 30 despite the parent's scale
    // of 2. To cancel the parent's 90 degrees the local angle becomes -90, read back as 270.
    node.SetParent(&parent, Keep::World);
    EXPECT_NEAR(node.WorldRect().X, 2, 1e-3);
    EXPECT_NEAR(node.WorldRect().Height, 30, 1e-3);
    EXPECT_NEAR(node.LocalEulerAngles().z, 270, 1e-2);
}

TEST_F(SceneTest, PiecesTakeParametersChildrenAndOverrides) {
    Global<TemplateLibrary>().Add(R"(<node class="Holder" count="$n"><param name="n" default="1"/>
        <node id="part" size="5"/><node id="inside" slot="true"/></node>)",
                                  "Piece.xml");
    // Two nodes carry the id "part": the piece's own, widened by the override from 5 to 9, and the
    // one passed in, which lands in the slot. Each Holder must bind to the one from its own
    // template.
    Node& root = Build(R"(<node class="Holder"><use template="Piece" id="piece" n="3">
        <set target="part" width="9"/><node id="part"/></use></node>)");

    const Holder& inner = *root.Child(0).GetComponent<Holder>();
    EXPECT_EQ(inner.Count, 3);
    EXPECT_EQ(inner.Part->Size(), Vec2(9, 5));
    EXPECT_EQ(root.GetComponent<Holder>()->Part->Path(), "/Built1/piece/inside/part");

    // The clone becomes the second child of root, and its reference must point to its own copy of
    // the part, not to the original's.
    const Holder& copy = *Clone(root.Child(0), &root).GetComponent<Holder>();
    EXPECT_EQ(copy.Part->Parent(), &root.Child(1));
}

TEST_F(SceneTest, MistakesAreReportedWithFileAndLine) {
    // Order matters: the self-containing case names Built7 because it is the seventh template
    // built here, so a case inserted before it changes that name.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<node class="Nobody"/>)", "unknown class 'Nobody'"},
        {R"(<node class="Holder"/>)", "Holder: the template has no node 'part'"},
        {R"(<use template="Nothing"/>)", "template 'Nothing' is unknown"},
        {R"(<node anchor="middle"/>)", "anchor=\"middle\" is not a valid value"},
        {R"(<node colour="red"/>)", "nothing reads the attribute 'colour'"},
        {R"(<node style="none"/>)", "unknown style 'none'"},
        {R"(<use template="Built7"/>)", "template 'Built7' contains itself"},
        {R"(<node class="Image" sprite="Nowhere"/>)", "sprite=\"Nowhere\" is not a valid value"},
    };
    for (const auto& [element, message] : cases) {
        Build(fmt::format("<node>\n{}</node>", element));
        EXPECT_TRUE(log.TakeError(fmt::format(".xml:2: {}", message))) << element;
    }
    Global<TemplateLibrary>().Add("<node>\n<node></nod>", "Broken.xml");
    EXPECT_TRUE(log.TakeError("Broken.xml:2"));
    EXPECT_FALSE(Template::Find("Broken"));
}

}  // namespace
}  // namespace Engine
