#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Server {

class Content;

/// What the arena shows of a player or a rival.
struct Profile {
    int Id = 0;
    std::string Name;
    int Level = 1;
    int Class = 1;
    int Portrait = 0;
    int HealthBonus = 0;
    int Power = 0;
    std::string Deck;
    std::string Combos;
    /// See `RivalDecks::Strength`.
    double Strength = 0;
};

/// A computer-made player who fills the matches and boards. The same on every install, and stored nowhere.
struct Rival {
    int Id = 0;
    std::string Name;
    /// From 0 for the weakest to 1 for the strongest.
    double Grade = 0;

    /// How well the rival does in one week, around 1.
    double Form(int week) const;
};

/// Players' ids stay below it.
inline constexpr int FirstRivalId = 2'000'000'001;

/// Weakest first.
const std::vector<Rival>& AllRivals();

/// The rivals' decks, built from the game data under its deck rules when they are first needed.
class RivalDecks {
public:
    explicit RivalDecks(Content& content) : content(content) {}

    /// Empty when the game data has no cards.
    const std::vector<Profile>& Profiles();
    /// A measure of a deck text, for matching; 0 when it holds no known card.
    double Strength(std::string_view deck);
    /// Call when the game data has changed.
    void Forget();

private:
    void Build();
    double Measure(std::string_view deck) const;

    Content& content;
    bool built = false;
    std::vector<Profile> profiles;
    std::map<int, int> statsByCardNumber;
};

}  // namespace Server
