/*
 * Tests the driver that the other journeys rely on: which faults must stop a run, and which
 * consequences of random input must not. The first tests build a driver by hand, with a data
 * directory or back end of their own where they need one, and the last two use the game fixture.
 * Errors surface as a DriverError, thrown by the constructor or by a step, so each test puts the
 * call that should or should not throw inside the expectation.
 */
#include "driver/driver.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backend/loopback_server.hpp"
#include "engine/platform/crash_reports.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/services.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/shop_manager.hpp"
#include "support/engine/engine_test.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;

TEST(Driver, RefusesADamagedClockInsteadOfGoingBackInTime) {
    const TemporaryDirectory data;
    Files::Replace(data.Path() / "driver_clock", "soon");
    EXPECT_THAT([&] { const Driver driver({.DataDirectory = data.Path()}); },
                testing::ThrowsMessage<DriverError>(testing::HasSubstr("driver_clock is damaged")));
}

TEST(Driver, FailsTheRunOnASoundThatNoSoundIsNamed) {
    Driver game({});
    game.SetGalleryWriter(RunningTestName());
    game.Start();
    game.Step();
    ASSERT_TRUE(Global<FrameworkServices>().Sounds);
    // A sound that exists comes first, to show that the step after it passes and that the name
    // alone makes the difference.
    Global<FrameworkServices>().Sounds->Play("ButtonClick");
    game.Step();
    // Playing the sound does not throw by itself. The failure comes out at the next step, which is
    // why only that is expected to throw.
    Global<FrameworkServices>().Sounds->Play("ButtonClik");
    EXPECT_THAT([&] { game.Step(); }, testing::ThrowsMessage<DriverError>(testing::HasSubstr("ButtonClik")));
}

// The second run installs the save over one that has been played on, which the back end has kept.
TEST(Driver, ASaveInstalledAgainLeavesNoChoiceOfCopiesWithABackEndElsewhere) {
    // The back end and the data directory outlive both runs, so the second one meets the save and
    // the back end's copy that the first has left.
    Server::Backend backend;
    const Server::LoopbackServer server(backend);
    const TemporaryDirectory data;
    const JsonObject veteran = Driver::ReadSave(Files::InstallDirectory() / "saves/veteran.json");
    const int installedPlayTime = AsInt(Member(veteran, "totalPlayTime"));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(fmt::format("run {}", run));
        Driver game({.DataDirectory = data.Path(), .ServerUrl = server.Url(), .ServerKey = server.AccessKey()});
        game.SetGalleryWriter(RunningTestName());
        game.StartFrom(veteran);
        game.RunUntil("the main menu", [] { return Driver::IsShown("MainMenuScreen"); }, 600s);
        EXPECT_FALSE(Driver::IsShown("ChooseAccountPopup"));
        // The allowance equals the 600 seconds that the start may take at most, since play time
        // may already run on the way to the menu.
        EXPECT_LT(CurrentPlayer().TotalPlayTime, installedPlayTime + 600) << "the played-on copy was kept";
        const int playerId = CurrentPlayer().PlayerId;

        game.Run(10s);
        game.Away(1h);
        game.Run(10s);
        // Quits in an orderly way instead of being killed, and only then looks at what the back
        // end holds.
        game.Quit();
        const auto kept = ParseJson(backend.Save(playerId).value_or("{}"));
        ASSERT_TRUE(kept);
        // This is also what gives the second run its meaning: the back end now has a copy played
        // for longer than the save about to be installed.
        EXPECT_GT(AsInt(Member(*kept, "totalPlayTime")), installedPlayTime);
    }
}

using RandomInput = GameTest;

// Random input types anything into the migration form, which the server then refuses as any mistyped code.
TEST_F(RandomInput, GoesOnPastAMigrationCodeThatTheServerRefuses) {
    StartVeteran();
    UI().ActivateGUI("MigrationPopup");
    game.Run(1s);
    game.Tap("MigrationPopup/continue");
    game.Run(1s);
    game.Tap("MigrationPopup/code");
    game.Type("WREN123");
    game.Tap("MigrationPopup/sendCode");
    EXPECT_NO_THROW(game.Monkey(1, 1));
    // Shows that the code really reached the server and was refused. Otherwise a tap that missed
    // would let the test pass without trying anything.
    EXPECT_EQ(CrashReports().Tag("migration.error"), "invalidCode");
}

// Random input buys, and a kill can come before the purchase is closed: the next start offers it, and claiming it logs
// that it had no transaction of its own.
TEST_F(RandomInput, GoesOnPastTheClaimOfAPurchaseThatAKillLeftOpen) {
    StartVeteran();
    // Holds back one reply for three seconds, which leaves a gap between sending the request and
    // closing the purchase.
    Link().Inject(Server::Fault::DelayReply, "Purchase/Finalize", 1, 3s);
    ShopManager::Instance().PurchaseItem(ShopManager::Instance().GetShopItemWithKey("GemBag"), "Shop", false, true,
                                         "paid", "shop_card_packs");
    // Waits for the request to be sent, not answered, so that the kill falls into that gap and the
    // purchase stays open.
    game.RunUntil("finalising", [&] { return !Link().Sent("Purchase/Finalize").empty(); });
    game.Kill();
    game.Start();
    WaitForStartup();
    game.Tap("ConfirmFulfillmentPopup/confirm");
    EXPECT_NO_THROW(game.Monkey(1, 1));
}

}  // namespace
}  // namespace Halvery::Vantrel
