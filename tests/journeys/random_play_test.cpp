/*
 * Plays the game with random input in rounds, from a new install and from a veteran save, and
 * checks after each round that no balance has gone below zero and no deck holds a card missing
 * from the library. One seed feeds both the game and the test's own draws, so a failing run can be
 * asked for again.
 */
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/game_test.hpp"
#include "support/game/long_runs.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;

struct RandomPlay : GameTest {
    static int Seed() { return LongRunSetting("VANTREL_SOAK_SEED", 1); }

    // Random inputs move on before a GUI has come to rest, so they leave the GUIs' pictures to the tests that show
    // them as a player meets them.
    RandomPlay() : GameTest({.Seed = static_cast<std::uint64_t>(Seed())}) { game.LeaveGallery(); }

    static void ExpectSoundPlayer() {
        const Player& player = CurrentPlayer();
        EXPECT_THAT((std::array{player.CurrencyBalance, player.PremiumBalance, player.DustBalance,
                                player.PVPCurrencyBalance, player.HeroicCurrencyBalance, player.CurrentEnergy}),
                    testing::Each(testing::Ge(0)));
        for (const CardList& deck : player.SavedDecks) {
            for (const CardPtr& card : deck) EXPECT_THAT(player.Library, testing::Contains(card)) << card->CardName();
        }
    }

    void Play() {
        Random random(Seed());
        for (int round = 0; round < LongRunSetting("VANTREL_SOAK_ROUNDS", 3); ++round) {
            game.Monkey(100, random.NextBits());
            ExpectSoundPlayer();
            // Rounds 0, 3 and 6 end with an absence of one minute to about 56 hours, rounds 1, 4
            // and 7 with a restart; the rest run straight on.
            if (round % 3 == 0) game.Away(Seconds(random.Range(60.0f, 200'000.0f)));
            if (round % 3 == 1) RestartToMenu();
        }
        game.Run(Seconds(1));
        ExpectSoundPlayer();
    }
};

TEST_F(RandomPlay, FromAFreshInstall) {
    StartFresh();
    Play();
}

TEST_F(RandomPlay, FromAVeteransSave) {
    StartVeteran();
    Play();
}

}  // namespace
}  // namespace Halvery::Vantrel
