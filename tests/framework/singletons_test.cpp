/*
 * Checks when four kinds of singleton are made, initialised and released, and how the logger tags
 * its lines. Helper types report their release or initialisation through one shared list of notes.
 * Reading that list also empties it, so an expectation sees only what happened since the previous
 * read. What a test logs is checked through the fixture's log.
 */
#include "framework/component_singleton.hpp"
#include "framework/logger.hpp"
#include "support/engine/engine_test.hpp"

namespace Ostrell::Tamber {
namespace {

using testing::ElementsAre;

struct Notes {
    std::vector<std::string> Calls;
};

void Note(std::string call) {
    Global<Notes>().Calls.push_back(std::move(call));
}

std::vector<std::string> Calls() {
    return std::exchange(Global<Notes>().Calls, {});
}

struct First : Singleton<First> {
    void OnRelease() override { Note("first released"); }
};

struct Second : Singleton<Second> {
    void OnRelease() override { Note("second released"); }
};

// Count starts at 0 in a new object, so a value set earlier shows whether the old object is still
// in use.
struct Faulty : Singleton<Faulty> {
    int Count = 0;
    void OnRelease() override { throw std::runtime_error("the clean-up failed"); }
};

struct Lasting : ProcessSingleton<Lasting> {
    int Count = 0;
    void OnRelease() override { Note("lasting released"); }
};

struct Registry : ComponentSingleton<Registry> {
    void Initialize() override { Note("initialized"); }
};
REGISTER_COMPONENT(Registry);

struct Director : Halvery::DEVEzaduv::SceneSingleton<Director> {};
REGISTER_COMPONENT(Director);

using SingletonsTest = EngineTest;

TEST_F(SingletonsTest, ASoftRestartReleasesPlainSingletonsInTheOrderTheyWereMade) {
    Second& second = Second::Instance();
    EXPECT_EQ(&Second::Instance(), &second);
    First::Instance();
    // Second was made before First, so it must be released first. The repeated Instance() call
    // above must not add a second entry for it.
    SingletonBase::ReleaseAll();
    EXPECT_THAT(Calls(), ElementsAre("second released", "first released"));
    EXPECT_FALSE(First::IsReady() || Second::IsReady());

    // A released singleton can be made again. Only First is remade here, so a leftover entry for
    // Second would show up as an extra note.
    First::Instance();
    SingletonBase::ReleaseAll();
    EXPECT_THAT(Calls(), ElementsAre("first released"));
    EXPECT_EQ(First::LogTag(), "[First]");
}

TEST_F(SingletonsTest, AProcessSingletonOutlivesSoftRestartsAndEndsOnlyByItsOwnRelease) {
    Lasting::Instance().Count = 3;
    First::Instance();
    SingletonBase::ReleaseAll();
    // The second restart finds no plain singleton alive: First must not be released twice, and
    // Lasting must survive both passes.
    SingletonBase::ReleaseAll();
    EXPECT_THAT(Calls(), ElementsAre("first released"));
    EXPECT_EQ(Lasting::Instance().Count, 3);

    Lasting::Release();
    EXPECT_THAT(Calls(), ElementsAre("lasting released"));
    // Instance() builds a new object after Release(), so the 3 stored above is gone.
    EXPECT_EQ(Lasting::Instance().Count, 0);
}

TEST_F(SingletonsTest, AFailedCleanUpStillLetsTheRestartReleaseEverything) {
    Faulty::Instance().Count = 7;
    // Made after Faulty, so its release comes after the throw and proves that the pass carries on.
    Second::Instance();
    SingletonBase::ReleaseAll();
    EXPECT_TRUE(log.TakeError("the clean-up failed"));
    // Kept, either would carry the old game's state into the restarted one.
    EXPECT_THAT(Calls(), ElementsAre("second released"));
    EXPECT_FALSE(Faulty::IsReady() || Second::IsReady());
    EXPECT_EQ(Faulty::Instance().Count, 0);
}

TEST_F(SingletonsTest, AComponentSingletonIsInitialisedOncePerRegistration) {
    // Unlike a scene singleton, this kind is not made on demand: Find() gives null and logs an
    // error until a node carries the component.
    EXPECT_EQ(Registry::Find(), nullptr);
    EXPECT_TRUE(log.TakeError("Missing Singleton 'Registry'"));
    EXPECT_FALSE(Registry::IsReady() || Registry::IsAvailable());

    Node& placed = Build(R"(<node class="Registry"/>)");
    EXPECT_EQ(Registry::Find(), placed.GetComponent<Registry>());
    Node& spare = Build(R"(<node class="Registry"/>)");
    // The second component is reported and the first stays registered. Only one "initialized" note
    // follows, so the spare was never initialised.
    EXPECT_TRUE(log.TakeError("Two instances of the same singleton"));
    EXPECT_EQ(Registry::Find(), placed.GetComponent<Registry>());
    EXPECT_THAT(Calls(), ElementsAre("initialized"));

    Registry::Dispose();
    EXPECT_FALSE(Registry::IsReady());
    spare.Destroy();
    Step();
    Registry::Find();
    EXPECT_EQ(log.Count("Missing Singleton"), 1);
    Build(R"(<node class="Registry"/>)");
    // The earlier note was already read, so this one belongs to the new component: Dispose() makes
    // room for another registration with its own Initialize().
    EXPECT_THAT(Calls(), ElementsAre("initialized"));
}

TEST_F(SingletonsTest, ASceneSingletonIsMadeOnceAndAnswersNothingOnceShutDown) {
    Director* made = Director::Find();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Director::Find(), made);
    EXPECT_TRUE(made->GetNode().Name().ends_with("Director (Singleton)"));
    EXPECT_TRUE(Director::IsReady());

    made->GetNode().Destroy();
    Step();
    // Two calls show that the refusal lasts: neither makes a new Director, and each logs its own
    // message, hence the count of 2.
    for (int call = 0; call < 2; ++call) EXPECT_EQ(Director::Find(), nullptr);
    EXPECT_EQ(log.Count("already destroyed. Returning null."), 2);
    EXPECT_FALSE(Director::IsReady());
}

TEST_F(SingletonsTest, LoggerLinesCarryTheirTagInBrackets) {
    Logger::LogWarning("x");
    Logger::DebugLog(5);
    Logger::LogMessage("", "bare");
    Logger::DebugLogError("failed");
    EXPECT_EQ(log.Count("[OV_WARNING] x"), 1);
    EXPECT_EQ(log.Count("[OV_DEBUG_LOG] 5"), 1);
    EXPECT_EQ(log.Count("[] bare"), 1);
    EXPECT_TRUE(log.TakeError("[OV_DEBUG_ERROR] failed"));
}

}  // namespace
}  // namespace Ostrell::Tamber
