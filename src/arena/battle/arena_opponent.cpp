/*
 * Builds arena opponents, either from a server record or from a bot in the game data, and answers
 * what a battle asks of them. Both factories fill a new object through the same private setters,
 * so deck strength, portrait layout and PVP power are derived in one way. Only a record is checked
 * for a usable deck, a valid class and a matching hash.
 */
#include "arena/battle/arena_opponent.hpp"

#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "arena/arena_manager.hpp"
#include "engine/core/text.hpp"
#include "home/achievements/achievement.hpp"
#include "player/model/player.hpp"
#include "player/model/player_name_helper.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "protocol/signing.hpp"

namespace Halvery::Vantrel {

// Each pair is stored under both names, so a lookup works whichever card comes first: "A,B" sets
// combos[A][B] and combos[B][A]. A pair without a comma is logged and skipped, and names after the
// second are ignored.
OrderedMap<std::string, OrderedMap<std::string, bool>> ArenaBotOpponent::GetLearnedCombosForArenaOpponent() const {
    LearnedComboTable combos;
    for (const std::string& pair : LearnedCombos) {
        const std::vector<std::string> names = Split(pair, ',');
        if (names.size() < 2) {
            Log::Warning("Bot {} has the incomplete combo '{}'.", Name, pair);
            continue;
        }
        combos[names[0]][names[1]] = true;
        combos[names[1]][names[0]] = true;
    }
    return combos;
}

}  // namespace Halvery::Vantrel

namespace Halvery::ThaumerCore::Models {
namespace {

/// The number is the other player's own claim; this keeps sums of health from overflowing.
constexpr int MaxBonusHealth = 1'000'000;

}  // namespace

std::shared_ptr<ArenaOpponent> ArenaOpponent::OpponentWithDictionary(const Json& record, int logicLevel) {
    auto opponent = std::make_shared<ArenaOpponent>();
    opponent->GUIID = AsText(Member(record, "player_id"));
    opponent->Name = PlayerNameHelper::ReplaceProfanity(AsText(Member(record, "player_name")));
    opponent->SetDeck(Player::GetDeckForServerStr(AsText(Member(record, "deck"))).Cards);
    // An empty deck ends the work here, before the other fields are read, so callers have to
    // handle null.
    if (opponent->ModelDeck.empty()) {
        Log::Warning("Opponent {} (ID: {}) has no usable deck.", opponent->Name, opponent->GUIID);
        return nullptr;
    }

    opponent->ReadClassAndPortrait(record);
    // A negative bonus becomes 0 and 2,000,000 becomes 1,000,000, which leaves room for adding
    // StartingHealth in an int.
    opponent->BonusHealth = std::clamp(AsInt(Member(record, "health_bonus")), 0, MaxBonusHealth);
    opponent->LearnedCombos = Player::GetLearnedCombosForServerStr(AsText(Member(record, "combos")));
    opponent->StarCount = AsInt(Member(record, "player_stars"));
    opponent->Level = AsInt(Member(record, "thaumer_lvl"));
    opponent->WinStars = AsInt(Member(record, "winStars"));
    opponent->LossStars = AsInt(Member(record, "lossStars"));
    // Has to follow the reads of class, level and stars, since the hash is computed from those
    // members. A mismatch is only noted in IsLegit; the opponent is still returned.
    opponent->IsLegit = opponent->MatchesHash(record);
    opponent->AICardLogicIndex = logicLevel;
    opponent->SetPower(AsInt(Member(record, "pvp_power")));
    return opponent;
}

std::shared_ptr<ArenaOpponent> ArenaOpponent::OpponentFromBot(const ArenaBotOpponent& bot, int logicLevel) {
    auto opponent = std::make_shared<ArenaOpponent>();
    opponent->GUIID = std::to_string(bot.PlayerId);
    opponent->Name = bot.Name;
    opponent->ThaumerType = bot.ThaumerType;
    opponent->BonusHealth = bot.BonusHealth;
    opponent->StarCount = bot.StarCount;
    opponent->Level = bot.Level;
    // The stars at stake come from ArenaManager's newbie settings and are the same for every bot,
    // unlike a record, which brings its own.
    opponent->WinStars = ArenaManager::Instance().NewbieBotWinStars;
    opponent->LossStars = ArenaManager::Instance().NewbieBotLossStars;
    opponent->SetPortrait(bot.Portrait);

    CardList cards;
    // The level is set before SetDeck, because deck strength is measured there from the cards as
    // they stand.
    for (const std::string& name : bot.Deck) cards.emplace_back(MakeCard(name))->SetCardLevel(bot.CardLevel);
    opponent->SetDeck(std::move(cards));
    opponent->LearnedCombos = bot.GetLearnedCombosForArenaOpponent();
    opponent->SetPower(bot.PVPPowerType);
    opponent->AICardLogicIndex = logicLevel;
    opponent->IsLegit = true;
    return opponent;
}

void ArenaOpponent::ReadClassAndPortrait(const Json& record) {
    const int type = AsInt(Member(record, "thaumer_type"));
    ThaumerType = static_cast<Vantrel::ThaumerType>(type);
    // The range test relies on Healing being the first and Item the last of the valid enumerators;
    // a class added outside them would be replaced by a random one.
    if (ThaumerType < ThaumerType::Healing || ThaumerType > ThaumerType::Item) {
        Log::Warning("Opponent {} (ID: {}) invalid type '{}'.", Name, GUIID, type);
        ThaumerType = GenerateRandomThaumerType(false);
    }

    const int portrait = AsInt(Member(record, "player_portrait"));
    const std::string* key = Constants::Instance().ReversePortraitNumberLookup.Find(portrait);
    if (!key) Log::Warning("Opponent {} (ID: {}) portrait number '{}' not found.", Name, GUIID, portrait);
    // The starter portrait depends on the class, so ThaumerType must be settled before this point.
    SetPortrait(key ? *key : PlayerDataManager::GetStarterPortraitName(ThaumerType));
}

// Deck, combos and timestamp go in as the record's own text, not rebuilt from parsed values, so a
// change in how they are parsed cannot alter the hash.
bool ArenaOpponent::MatchesHash(const Json& record) const {
    return AsText(Member(record, "hash")) ==
           Protocol::OpponentHash(Protocol::SharedSecrets::FromSettings().OpponentText,
                                  {.Level = Level,
                                   .ClassName = ToString(ThaumerType),
                                   .Timestamp = AsText(Member(record, "timestamp")),
                                   .Deck = AsText(Member(record, "deck")),
                                   .Combos = AsText(Member(record, "combos")),
                                   .Stars = StarCount});
}

void ArenaOpponent::SetPortrait(const std::string& portraitKey) {
    const Achievement portrait(portraitKey);
    Portrait = portrait.Image();
    IsLeftFacingPortrait = portrait.IsLeftFacing();
    PortraitOffset = portrait.ImageOffset();
    PortraitScale = portrait.ImageScale();
}

// ModelDeck is replaced but the names are appended to Deck, so this is meant to run once per
// opponent; a second call would leave the earlier names in front.
void ArenaOpponent::SetDeck(CardList cards) {
    ModelDeck = std::move(cards);
    DeckStrength = Player::GetDeckStrength(ModelDeck);
    for (const CardPtr& card : ModelDeck) Deck.push_back(card->CardName());
}

// A power named in the settings' disabled list is dropped, while its level is stored as converted.
void ArenaOpponent::SetPower(int powerType) {
    const auto [name, level] = Constants::ConvertPVPPowerTypeToName(powerType);
    const bool isDisabled = std::ranges::count(GameSettings().ArenaOpponentDisabledPVPPowers, name) > 0;
    PVPPower = isDisabled ? "" : name;
    PVPPowerLevel = level;
}

int ArenaOpponent::GetStartingHealth() const {
    return GameSettings().StartingHealth + BonusHealth;
}

// Levels count from 1, so with three values level 3 reads index 2, while levels 0 and 4 give 0. A
// power that is not in the table gives 0 as well.
float ArenaOpponent::GetCurrentPVPPowerValue() const {
    const auto* values = GameDataManager::Instance().PVPPowersValues().Find(PVPPower);
    return values && PVPPowerLevel >= 1 && PVPPowerLevel <= std::ssize(*values) ? (*values)[PVPPowerLevel - 1] : 0;
}

int ArenaOpponent::GetVictoryCoinsReward() const {
    return GameSettings().ArenaCoinsWin;
}

int ArenaOpponent::GetDefeatCoinsReward() const {
    return GameSettings().ArenaCoinsLoss;
}

}  // namespace Halvery::ThaumerCore::Models
