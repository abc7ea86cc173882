/*
 * Builds a fixed set of computer-made players and their decks from the game data. NameRivals gives
 * each one a name, an id and a grade, and nearly everything else, from level to rarity of cards,
 * is scaled from that grade. RivalDecks does the work lazily: Profiles and Strength both go
 * through Build, which reads the card stats, gathers a Catalogue of the deck rules and lets a
 * DeckBuilder choose cards for each rival. Randomness comes from generators with fixed seeds, so
 * the same game data gives the same result, provided the order of the draws stays as it is.
 */
#include "backend/rivals.hpp"

#include "backend/content.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"

namespace Server {

using namespace Engine;

namespace {

// Each start meets each end, so ten of each make 100 names. A change to either list changes how
// many rivals there are and which name an id gets.
constexpr std::array NameStarts{"Amber", "Frost", "Iron",  "Misty", "Night",
                                "Quick", "Storm", "Thorn", "Wild",  "Copper"};
constexpr std::array NameEnds{"Fox", "Raven", "Moth", "Wolf", "Finch", "Drake", "Otter", "Lynx", "Wren", "Newt"};
// The position in this list is the card's numeric rarity, so the order must run from the commonest
// to the rarest.
constexpr std::array<std::string_view, 4> Rarities{"Common", "Uncommon", "Rare", "Diamond"};
/// The first level of each class power with three levels that the game data describes, so that the rival's badge
/// and its popup can show it: Greed, QuickLearner and Lucky.
constexpr std::array ClassPowers{1, 4, 7};

constexpr int LowestLevel = 5;
constexpr int HighestLevel = 50;
constexpr double StrengthPerCardLevel = 0.15;

/// In a deck text, a card is its level plus this many times its number.
constexpr int CardNumberFactor = 100;
// Measure keeps only the last four digits of the card number: 20012305 gives 200123, then card 123
// at level 5.
constexpr int CardNumberLimit = 10'000;

struct Card {
    std::string Name;
    int Number = 0;
    int Rarity = 0;
};

/// The cards of one type and what the deck rules allow of them.
struct CardPool {
    std::vector<Card> Cards;
    int MaxCopies = 1;
    int MaxLevel = 1;
};

struct Combo {
    int Hero = 0;
    int Action = 0;
    int MinLevel = 0;
};

struct Catalogue {
    CardPool Heroes;
    CardPool Actions;
    CardPool FinalForms;
    std::vector<Combo> Combos;
    std::vector<int> Portraits;
    int DeckSize = 0;
    int HeroCount = 0;
    int MostFinalForms = 0;
    int MostHealthBonus = 0;
};

int Scaled(double grade, int from, int to) {
    return static_cast<int>(std::lround(std::lerp(from, to, grade)));
}

CardPool ReadPool(Content& content, std::string_view typeName, int typeNumber, std::string_view levelSetting) {
    const Json& settings = content.Data("Settings");
    const std::string copiesSetting = fmt::format("Max{}CardDuplicates", typeName);
    // At least one copy, because with none Add would note a level for a card that never enters the
    // deck.
    CardPool pool{.MaxCopies = std::max(1, AsInt(Member(Member(settings, "DeckSettings"), copiesSetting))),
                  .MaxLevel = AsInt(Member(Member(settings, "CardLevelSettings"), levelSetting), 10)};
    for (const auto& [name, info] : AsObject(content.Data("AlchemyCardData"))) {
        const Json& type = Member(info, "CardType");
        const auto rarity = std::ranges::find(Rarities, AsText(Member(info, "Rarity")));
        // A card without a display name or with a rarity outside the list is never dealt to a
        // rival.
        const bool listed = !AsText(Member(info, "DisplayName")).empty() && rarity != Rarities.end();
        if (listed && (AsInt(type) == typeNumber || AsText(type) == typeName)) {
            pool.Cards.push_back({.Name = std::string(name),
                                  .Number = AsInt(Member(info, "CardNum")),
                                  .Rarity = static_cast<int>(rarity - Rarities.begin())});
        }
    }
    return pool;
}

Catalogue ReadCatalogue(Content& content) {
    Catalogue catalogue{.Heroes = ReadPool(content, "Hero", 1, "MaxChampionCardUpgradeLevel"),
                        .Actions = ReadPool(content, "Action", 2, "MaxActionCardUpgradeLevel"),
                        .FinalForms = ReadPool(content, "FinalForm", 3, "MaxFinalFormCardUpgradeLevel")};

    // Combos name their cards, while decks and levels go by card number, so the names are
    // translated here once.
    const auto numberOf = [&](const Json& name) {
        return AsInt(Member(Member(content.Data("AlchemyCardData"), AsText(name)), "CardNum"));
    };
    for (const Json& combo : AsArray(content.Data("ComboData"))) {
        catalogue.Combos.push_back({.Hero = numberOf(Member(combo, "HeroCardName")),
                                    .Action = numberOf(Member(combo, "ActionCardName")),
                                    .MinLevel = AsInt(Member(combo, "MinLevel"))});
    }
    for (const auto& achievement : AsObject(content.Data("AchievementData"))) {
        catalogue.Portraits.push_back(AsInt(Member(achievement.value(), "achievementNumber")));
    }

    const Json& rules = Member(content.Data("Settings"), "DeckSettings");
    const int fewestHeroes = AsInt(Member(rules, "MinimumChampionsAmount"));
    const int fewestActions = AsInt(Member(rules, "MinimumActionsAmount"));
    // Never smaller than both minimums together, which keeps the lower bound of the clamp below
    // from passing its upper one. With a minimum size of 20, 12 heroes and 10 actions the deck has
    // 22 cards, 12 of them heroes.
    const int size = std::max(AsInt(Member(rules, "MinimumDeckSize")), fewestHeroes + fewestActions);
    catalogue.DeckSize = size;
    catalogue.HeroCount = std::clamp(AsInt(Member(rules, "OptimizeDeckTargetNumberOfChampions"), size / 2),
                                     fewestHeroes, size - fewestActions);
    // Final forms get only what heroes and the required actions leave: of 30 cards with 15 heroes
    // and 5 required actions, at most 10.
    catalogue.MostFinalForms = std::min(AsInt(Member(rules, "OptimizeDeckTargetNumberOfFinalForms")),
                                        size - catalogue.HeroCount - fewestActions);
    catalogue.MostHealthBonus = static_cast<int>(AsArray(Member(content.Data("Settings"), "PHVals")).size());
    return catalogue;
}

// Chooses a deck in its constructor and then only renders it as text. Heroes must come first,
// since the later picks favour cards that combine with them, and actions last, since they fill
// whatever the other two pools left open. It keeps references to the catalogue and the generator,
// so both must outlive it.
class DeckBuilder {
public:
    DeckBuilder(const Catalogue& catalogue, const Rival& rival, Random& random)
        : catalogue(catalogue), grade(rival.Grade), random(random) {
        Add(catalogue.Heroes, catalogue.HeroCount);
        Add(catalogue.FinalForms, Scaled(grade, 0, catalogue.MostFinalForms));
        Add(catalogue.Actions, catalogue.DeckSize - static_cast<int>(codes.size()));
    }

    std::string DeckText() const { return Join(codes, ","); }

    std::string CombosText() const {
        std::vector<std::string> pairs;
        for (const Combo& combo : catalogue.Combos) {
            if (!CanLearn(combo) || !levels.contains(combo.Action)) continue;
            // Both orders are written: hero 12 with action 34 gives "12_34,34_12".
            pairs.push_back(fmt::format("{0}_{1},{1}_{0}", combo.Hero, combo.Action));
        }
        return Join(pairs, ",");
    }

private:
    bool CanLearn(const Combo& combo) const {
        const auto hero = levels.find(combo.Hero);
        return hero != levels.end() && hero->second >= combo.MinLevel;
    }

    /// Takes the cards nearest to the rival's rarity, favouring those that combine with the heroes already chosen.
    void Add(const CardPool& pool, int count) {
        std::map<int, double> synergy;
        for (const Combo& combo : catalogue.Combos) {
            // The divisor is the number of different cards chosen so far, so an action that
            // combines with 3 of 5 heroes gains 0.6. It cannot be zero, as CanLearn needs a hero
            // in levels; for the heroes themselves nothing is added.
            if (CanLearn(combo)) synergy[combo.Action] += 1.0 / static_cast<double>(levels.size());
        }
        const double wantedRarity = grade * (Rarities.size() - 1);
        // Sorted with the best fit first; a multimap keeps cards whose fit is equal. Grade 0.5
        // wants rarity 1.5, so a Diamond card starts 1.5 away before the random part and the
        // synergy.
        std::multimap<double, const Card*> byFit;
        for (const Card& card : pool.Cards) {
            byFit.emplace(std::abs(card.Rarity - wantedRarity) + random.NextDouble() - synergy[card.Number], &card);
        }
        for (const Card* card : byFit | std::views::values) {
            if (count <= 0) return;
            // The clamp holds the random step inside the allowed levels. Grade 0.5 with a top
            // level of 10 gives 5.5, so 6 before that step.
            const int level = std::clamp(Scaled(grade, 1, pool.MaxLevel) + random.Range(-1, 1), 1, pool.MaxLevel);
            const int copies = std::min(count, pool.MaxCopies);
            // Card 123 at level 5 becomes 12305. All copies share one level, as levels has one
            // entry for each number.
            codes.insert(codes.end(), copies, level + CardNumberFactor * card->Number);
            levels[card->Number] = level;
            count -= copies;
        }
    }

    const Catalogue& catalogue;
    double grade;
    Random& random;
    std::vector<int> codes;
    std::map<int, int> levels;
};

Profile BuildProfile(const Catalogue& catalogue, const Rival& rival) {
    // Seeded by the id, and the deck, class, portrait and power draw from it in that order. An
    // extra draw in between changes everything after it.
    Random random(rival.Id);
    const DeckBuilder deck(catalogue, rival, random);
    // Below a grade of 1/6 this rounds to 0 and the rival has no power. Otherwise it counts up
    // from the first level: power 4 at level 3 is 6.
    const int powerLevel = Scaled(rival.Grade, 0, 3);
    return {.Id = rival.Id,
            .Name = rival.Name,
            .Level = Scaled(rival.Grade, LowestLevel, HighestLevel),
            .Class = random.Range(1, 4),
            .Portrait = catalogue.Portraits.empty() ? 0 : random.Pick(catalogue.Portraits),
            .HealthBonus = Scaled(rival.Grade, 0, catalogue.MostHealthBonus),
            .Power = powerLevel > 0 ? random.Pick(ClassPowers) + powerLevel - 1 : 0,
            .Deck = deck.DeckText(),
            .Combos = deck.CombosText()};
}

std::vector<Rival> NameRivals() {
    std::vector<std::string> names;
    for (const char* start : NameStarts) {
        for (const char* end : NameEnds) names.push_back(std::string(start) + end);
    }
    // Without the shuffle the ten weakest rivals would all be called Amber something.
    Random(FirstRivalId).Shuffle(names);

    std::vector<Rival> rivals;
    for (std::string& name : names) {
        const int index = static_cast<int>(rivals.size());
        // Runs from 0 for the first to 1 for the last. Rival 49 of 0 to 99 stands at 0.49, which
        // the power of 1.5 lowers to a grade of 0.35.
        const double place = index / static_cast<double>(names.size() - 1);
        // Most players are modest ones, so most rivals are too.
        rivals.push_back({.Id = FirstRivalId + index, .Name = std::move(name), .Grade = std::pow(place, 1.5)});
    }
    return rivals;
}

}  // namespace

double Rival::Form(int week) const {
    // The id fills the upper half of the seed and the week the lower one, so no two pairs share a
    // seed. The unsigned cast keeps a negative week out of the id's half.
    Random random((static_cast<std::uint64_t>(Id) << 32) + static_cast<std::uint32_t>(week));
    return 0.85 + 0.3 * random.NextDouble();
}

const std::vector<Rival>& AllRivals() {
    static const std::vector<Rival> rivals = NameRivals();
    return rivals;
}

const std::vector<Profile>& RivalDecks::Profiles() {
    Build();
    return profiles;
}

double RivalDecks::Strength(std::string_view deck) {
    Build();
    return Measure(deck);
}

// Averages attack plus defence over the known cards, each raised by 15% of its base for every
// level above the first: stats of 10 at level 5 count as 16. Unknown or unreadable codes are left
// out of both total and count. Build calls this rather than Strength, which would enter Build
// again while built is still false.
double RivalDecks::Measure(std::string_view deck) const {
    double total = 0;
    int count = 0;
    for (const std::string& text : Split(deck, ',')) {
        const int code = ParseInt(text).value_or(0);
        const auto stats = statsByCardNumber.find(code / CardNumberFactor % CardNumberLimit);
        if (code <= 0 || stats == statsByCardNumber.end()) continue;
        total += stats->second * (1 + StrengthPerCardLevel * (code % CardNumberFactor - 1));
        ++count;
    }
    return count > 0 ? total / count : 0;
}

// Only marks the data as stale. The old profiles stay in place until the next call of Profiles or
// Strength rebuilds them.
void RivalDecks::Forget() {
    built = false;
}

void RivalDecks::Build() {
    if (built) return;
    statsByCardNumber.clear();
    // Takes in every card, even those that ReadPool leaves out, since Strength also measures decks
    // that were not built here.
    for (const auto& card : AsObject(content.Data("AlchemyCardData"))) {
        const Json& info = card.value();
        statsByCardNumber[AsInt(Member(info, "CardNum"))] =
            AsInt(Member(info, "Attack")) + AsInt(Member(info, "Defense"));
    }

    const Catalogue catalogue = ReadCatalogue(content);
    profiles.clear();
    for (const Rival& rival : AllRivals()) {
        if (Profile profile = BuildProfile(catalogue, rival); !profile.Deck.empty()) {
            profile.Strength = Measure(profile.Deck);
            profiles.push_back(std::move(profile));
        }
    }
    // Set last, so that an exception on the way leaves the work to be done afresh by the next
    // call.
    built = true;
}

}  // namespace Server
