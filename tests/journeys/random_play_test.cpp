#include <cstdlib>

#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;

/// tools/soak plays other seeds, and for longer.
int Setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

struct RandomPlay : GameTest {
    static int Seed() { return Setting("VANTREL_SOAK_SEED", 1); }

    RandomPlay() : GameTest({.Seed = static_cast<std::uint64_t>(Seed())}) {}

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
        for (int round = 0; round < Setting("VANTREL_SOAK_ROUNDS", 3); ++round) {
            game.Monkey(100, random.NextBits());
            ExpectSoundPlayer();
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
