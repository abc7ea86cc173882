/*
 * Checks how coroutine tasks, routines, task sources and events behave over time and when their
 * owner goes away. Workers write to a shared trace as they get past each wait, and tests move time
 * on with Step, RunFor or Await before comparing it. The endings differ: a wait can finish, be
 * cancelled with an exception the coroutine can catch, or stop without either.
 */
#include "engine/scene/scenes.hpp"
#include "engine/scene/template_library.hpp"
#include "support/engine/engine_test.hpp"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using Trace = std::shared_ptr<std::vector<std::string>>;

// It is not registered for markup; tests add it in code or create it without a node.
struct Worker : Component {
    Task<> Work(Trace trace) {
        try {
            co_await Delay(1s);
            trace->push_back("granted");
            // With the node destroyed, execution ends here without reaching "touched" or the
            // Cancelled handler.
            GetNode().SetName("touched");
            trace->push_back("touched");
        } catch (const Cancelled&) {
            trace->push_back("cancelled");
        }
    }

    Routine Animate(Trace trace) {
        co_await NextFrame();
        trace->push_back("animated");
    }

    Task<> Poll() {
        // The condition counts how often it is asked and stays false, so the wait ends just by
        // cancellation.
        co_await WaitUntil([this] { return ++Polls < 0; });
    }

    int Polls = 0;
};

Task<int> Double(Task<int> value) {
    co_return 2 * co_await value;
}

Task<> FailLater() {
    // Waiting a frame first lets the caller receive the task before it fails.
    co_await NextFrame();
    throw std::runtime_error("broken");
}

struct TaskTest : EngineTest {
    Worker& MakeWorker(Node* parent = nullptr) { return Node::Create("worker", parent).AddComponent<Worker>(); }
    Trace trace = std::make_shared<Trace::element_type>();
};

TEST_F(TaskTest, RunsEagerlyAndResumesInsideSetResult) {
    EXPECT_EQ(Double(Finished(4)).Result(), 8);
    EXPECT_TRUE(WhenAll({Task<>(), Task<>()}).IsDone());

    const TaskSource<int> source;
    const auto doubled = Double(source.GetTask());
    EXPECT_FALSE(doubled.IsDone());
    // The waiting coroutine resumes within this call, without a step. The second result is
    // ignored, so the answer is 10 and not 12.
    source.SetResult(5);
    source.SetResult(6);
    EXPECT_EQ(doubled.Result(), 10);
}

TEST_F(TaskTest, GameTimeStopsWithTheTimeScaleAndRealTimeDoesNot) {
    Time().SetTimeScale(0);
    const auto game = Delay(500ms), real = RealDelay(500ms);
    // At 60 steps a second, 29 steps are about 483 ms and the 30th reaches 500 ms.
    Step(29);
    EXPECT_FALSE(real.IsDone());
    Step();
    EXPECT_TRUE(real.IsDone());
    EXPECT_FALSE(game.IsDone());
}

TEST_F(TaskTest, GoesOnAfterItsNodeIsDestroyedAndEndsQuietlyAtTheMissingNode) {
    const Ref<Worker> worker = MakeWorker();
    worker->Work(trace);
    worker->GetNode().Destroy();
    RunFor(2s);
    EXPECT_FALSE(worker);
    EXPECT_THAT(*trace, ElementsAre("granted"));
}

TEST_F(TaskTest, UnloadingASceneCancelsItsTasksEvenOfNodesDestroyedEarlier) {
    Global<TemplateLibrary>().Add("<node/>", "Stage.xml");
    Node* root = Global<Scenes>().LoadNow("Stage")->Roots().front().get();
    MakeWorker(root).Work(trace);
    Worker& closed = MakeWorker(root);
    closed.Work(trace);
    // The step completes this destruction well before the one-second delay is over, so the unload
    // has to cancel a task whose node is already gone.
    closed.GetNode().Destroy();
    Step();

    Await(Global<Scenes>().Unload("Stage"));
    EXPECT_THAT(*trace, ElementsAre("cancelled", "cancelled"));
}

TEST_F(TaskTest, AnAbandonedOwnersConditionIsNotAskedAgain) {
    const auto worker = std::make_shared<Worker>();
    const auto task = worker->Poll();
    Step(2);
    worker->Abandon();
    Step(2);
    // Asked once on starting and once in each of the first two steps, which makes 3; the steps
    // after Abandon add nothing.
    EXPECT_EQ(worker->Polls, 3);
    EXPECT_THROW(task.Result(), Cancelled);
}

TEST_F(TaskTest, ARoutineEndsForGoodWhenHiddenOrStopped) {
    Worker& worker = MakeWorker();
    worker.Animate(trace);
    // Hiding ends the first routine, and showing the node again does not revive it. The second is
    // stopped by hand, so one entry remains.
    worker.GetNode().SetActive(false);
    worker.GetNode().SetActive(true);
    worker.Animate(trace).Stop();
    worker.Animate(trace);
    Step(2);
    EXPECT_THAT(*trace, ElementsAre("animated"));
}

TEST_F(TaskTest, CancelledTokensAndForgottenSourcesEndTheWait) {
    CancellationSource cancellation;
    const auto delayed = Delay(10s, cancellation.Token());
    // The temporary source dies at the end of this statement, so no result can arrive and the
    // cancellation passes through Double.
    const auto forgotten = Double(TaskSource<int>().GetTask());
    cancellation.Cancel();
    Step();
    EXPECT_THROW(delayed.Result(), Cancelled);
    EXPECT_THROW(forgotten.Result(), Cancelled);
}

TEST_F(TaskTest, OnlyAFailureThatNobodyAwaitsIsLogged) {
    EXPECT_THROW(Await(WhenAll({FailLater()})), std::runtime_error);
    EXPECT_FALSE(log.HasErrors());
    FailLater();
    Step();
    EXPECT_TRUE(log.TakeError("broken"));
}

TEST_F(TaskTest, EventsWalkASnapshotSurviveFailuresAndEndWithTheirOwner) {
    Event<int> event;
    const auto owner = std::make_shared<Object>(), gone = std::make_shared<Object>();
    // The first handler interferes with the raise in progress: "late" was added too late for it,
    // the destroyed owner's handler is skipped, and the exception is logged while the third
    // handler still gets 7.
    event.Subscribe(owner.get(), [&] {
        event.Subscribe(owner.get(), [&] { trace->push_back("late"); });
        gone->MarkDestroyed();
        throw std::runtime_error("handler");
    });
    event.Subscribe(gone.get(), [&] { trace->push_back("gone"); });
    event.Subscribe(owner.get(), [&](int value) { trace->push_back(std::to_string(value)); });
    event.Raise(7);
    EXPECT_THAT(*trace, ElementsAre("7"));
    EXPECT_TRUE(log.TakeError("handler"));
}

}  // namespace
}  // namespace Engine
