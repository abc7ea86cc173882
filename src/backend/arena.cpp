/*
 * Runs the weekly arena: it offers opponents, books battles with their stars, and reports ranks,
 * runes and season times. A fight passes through the database in steps: Matches stores an offer
 * with its stakes, BattleStarted spends a rune and copies those stakes into the player's open
 * battle, and BattleFinished settles that battle into the week's score. An open battle that is
 * replaced by another, or found by BattleStatus, is settled as a loss. Rival standings are
 * computed from the week and the time instead of being stored, and BoardOf merges them with the
 * players' stored scores.
 */
#include "backend/board.hpp"
#include "backend/services.hpp"
#include "engine/core/random.hpp"

namespace Server::Arena {

namespace {

constexpr int MaxRunes = 5;
constexpr std::chrono::seconds RuneRechargeTime = std::chrono::minutes(20);
constexpr int PlaysToBeRanked = 5;
// Indexed by a profile's class minus one, so classes run from 1 to 3.
constexpr std::array<std::string_view, 3> ClassNames{"Healing", "Attack", "Item"};

struct Stakes {
    int Win = 0;
    int Loss = 0;
};

// One entry per tier of an offer, weakest opponents first. The number of entries also sets how
// many opponents an offer can hold, and the first entry serves for opponents that were not
// offered.
constexpr std::array TierStakes{Stakes{10, 4}, Stakes{15, 6}, Stakes{20, 8}};
constexpr Stakes NewbieBotStakes{10, 2};
/// Each tier of an offer is drawn from this many neighbours in order of strength.
constexpr int TierWidth = 4;
// Caps how far a streak moves the offer, counted in places along the order of strength.
constexpr int LongestCountedStreak = 10;

enum class Outcome { Win, Tie, Loss };
// The numbers go out as the "status" of BattleStatus, so they are part of the protocol.
enum class BattleState { Ready = 1, PreviousBattle = 2 };

int CurrentWeek(const Context& context) {
    return Calendar::Weeks.At(context.Now);
}

// A player's runes as of the request's time. Changed is the moment from which the next rune's
// recharge counts, not the time of the last visit.
struct Runes {
    int Count = MaxRunes;
    Time Changed;

    // Recharging happens on reading: nothing is written until a rune is spent. A player without a
    // row has full runes. With 2 stored runes changed 50 minutes ago, 2 whole periods have passed,
    // so the result is 4 runes and Changed moves on by 40 minutes, which keeps the remaining 10
    // minutes towards the next rune.
    static Runes Of(Context& context, int player) {
        const auto row = context.Db.Row<int, std::int64_t>("SELECT count, changed FROM runes WHERE player = ?", player);
        if (!row) return {MaxRunes, context.Now};
        // A stored time later than the present one would otherwise make the gain negative and take
        // runes away.
        const Time changed = std::min(FromUnixSeconds(std::get<1>(*row)), context.Now);
        const auto gained = (context.Now - changed) / RuneRechargeTime;
        const auto count = std::get<0>(*row) + gained;
        // At the cap the waiting time is dropped, so that the recharge of the next rune spent
        // starts at the moment of spending.
        if (count >= MaxRunes) return {MaxRunes, context.Now};
        return {static_cast<int>(count), changed + gained * RuneRechargeTime};
    }

    JsonObject Reply() const { return {{"energy", Count}, {"energyTime", UnixSeconds(Changed)}}; }
};

void SpendRune(Context& context, int player) {
    const Runes runes = Runes::Of(context, player);
    if (runes.Count < 1) throw Refusal("No runes left");
    // Stores the recharged count along with its Changed, so spending a rune does not restart a
    // recharge that is already under way.
    context.Db.Execute("REPLACE INTO runes VALUES (?, ?, ?)", player, runes.Count - 1, UnixSeconds(runes.Changed));
}

/// The stars that each league needs, from league 1.
std::vector<int> LeagueStars(Context& context) {
    std::vector<int> stars;
    // The first entry of the table is skipped, so element 0 of the result belongs to league 1.
    for (const Json& league : AsArray(context.GameData.Data("ArenaTierData")) | std::views::drop(1)) {
        stars.push_back(AsInt(Member(league, "Stars Req")));
    }
    return stars;
}

int LeagueOf(const std::vector<int>& leagueStars, int stars) {
    // The league is the number of thresholds reached, which relies on them rising from league to
    // league. With thresholds 0, 50 and 120, 60 stars reach two of them and give league 2. Someone
    // below the first threshold, or an empty table, still gives league 1.
    return std::max(1, static_cast<int>(std::ranges::count_if(leagueStars, [&](int need) { return stars >= need; })));
}

/// Rivals gain through the week, and are spread so that every league has some from its first day.
std::vector<Standing> RivalStandings(Context& context, int week) {
    const std::vector<int> leagueStars = LeagueStars(context);
    // The top of the scale is twice what the highest league needs, so that strong rivals can get
    // well into it. Without league data it is 0 and rivals are left with about one usual win.
    const double best = 2.0 * (leagueStars.empty() ? 0 : leagueStars.back());
    const double share = std::lerp(0.6, 1.0, Calendar::Weeks.Progress(week, context.Now));
    const int usualWin = TierStakes[1].Win;

    std::vector<Standing> standings;
    for (const Rival& rival : AllRivals()) {
        // Squaring the grade keeps middling rivals far below the best. If the last league needs
        // 500 stars, best is 1000 and a grade of 0.5 gives 15 + 250 = 265 stars, of which 0.6
        // count as the week begins, before the rival's form for the week is applied.
        const double full = usualWin + best * std::pow(rival.Grade, 2);
        const int stars = static_cast<int>(full * share * rival.Form(week));
        // Wins are made up to fit the stars, at one for every 12 stars plus one: 120 stars give
        // 600 / 60 + 1 = 11 wins.
        standings.push_back({.Id = rival.Id, .Score = stars, .Wins = stars * 5 / (4 * usualWin) + 1});
    }
    return standings;
}

struct Score {
    int Stars = 0;
    int Plays = 0;
    int Wins = 0;
};

Score ScoreOf(Context& context, int week, int player) {
    // The columns are passed on by position, so their order must stay that of the fields of Score.
    // A player without a row for the week has zeros.
    const auto row = context.Db.Row<int, int, int>(
        "SELECT stars, plays, wins FROM arena_scores WHERE week = ? AND player = ?", week, player);
    return row ? std::make_from_tuple<Score>(*row) : Score();
}

/// A `guest` is shown where they would stand even when they have played too little to be ranked.
Board BoardOf(Context& context, int week, int guest = 0) {
    // Players count only with enough plays in the week and an active account. The guest is left
    // out of the query because they are added below, whatever their plays; otherwise a ranked
    // guest would stand on the board twice.
    std::vector<Standing> standings = RivalStandings(context, week);
    for (const auto& row :
         context.Db.Rows<int, int, int>("SELECT player, stars, wins FROM arena_scores JOIN players ON id = player "
                                        "WHERE week = ? AND plays >= ? AND status = 0 AND player != ?",
                                        week, PlaysToBeRanked, guest)) {
        standings.push_back(std::make_from_tuple<Standing>(row));
    }
    if (guest != 0) {
        const Score score = ScoreOf(context, week, guest);
        standings.push_back({.Id = guest, .Score = score.Stars, .Wins = score.Wins});
    }
    return Board(std::move(standings));
}

JsonObject StandingReply(Context& context, int player) {
    const int week = CurrentWeek(context);
    const Score score = ScoreOf(context, week, player);
    // The board is built without a guest here, so a player with too few plays gets rank 0, and
    // with it league 1 whatever their stars.
    const int rank = BoardOf(context, week).RankOf(player);
    const int earlierPlays =
        context.Db.Value<int>("SELECT sum(plays) FROM arena_scores WHERE player = ? AND week < ?", player, week)
            .value();
    // "plays" runs over all weeks up to now and "lastPlays" stops before the current one, so their
    // difference is the number of plays this week.
    return {{"score", score.Stars},
            {"rank", rank},
            {"league", rank > 0 ? LeagueOf(LeagueStars(context), score.Stars) : 1},
            {"plays", earlierPlays + score.Plays},
            {"lastPlays", earlierPlays}};
}

/// The game pays for any date newer than its last claim, so only a week in which the player was ranked has one.
void AddLastResult(Context& context, int player, JsonObject& row) {
    // Finds the latest earlier week in which the player was ranked, which need not be the one just
    // past. Without one, the numbers below are 0 and the dates empty.
    const auto week = context.Db.Value<int>(
        "SELECT week FROM arena_scores WHERE player = ? AND week < ? AND plays >= ? ORDER BY week DESC LIMIT 1", player,
        CurrentWeek(context), PlaysToBeRanked);
    const int stars = week ? ScoreOf(context, *week, player).Stars : 0;
    const Time end = Calendar::Weeks.End(week.value_or(0));
    // True when the week ends at the very moment a season starts, which makes it the last week of
    // the season before. Only then does the row get a "lastClaimDate".
    const bool endedSeason = Calendar::Seasons.Start(Calendar::Seasons.At(end)) == end;

    row["lastScore"] = stars;
    row["lastRank"] = week ? BoardOf(context, *week).RankOf(player) : 0;
    row["lastLeague"] = week ? LeagueOf(LeagueStars(context), stars) : 0;
    row["lastModifiedDate"] = week ? RowDate(end) : "";
    row["lastClaimDate"] = week && endedSeason ? RowDate(end) : "";
}

/// A battle left open at the end of its week is dropped, as the game never reports it.
std::optional<int> OpenOpponent(Context& context, int player) {
    return context.Db.Value<int>("SELECT opponent FROM open_battles WHERE player = ? AND week = ?", player,
                                 CurrentWeek(context));
}

/// False when no battle is open.
bool SettleOpenBattle(Context& context, int player, Outcome outcome) {
    const int week = CurrentWeek(context);
    // Deleting and reading the stakes in one statement means that a battle can be settled only
    // once: a second call finds no row and changes nothing.
    const auto row = context.Db.Row<int, int>(
        "DELETE FROM open_battles WHERE player = ? AND week = ? RETURNING win_stars, loss_stars", player, week);
    if (!row) return false;

    const auto [win, loss] = *row;
    // A tie moves no stars but still counts as a play below, and so helps the player to be ranked.
    const int change = outcome == Outcome::Win ? win : outcome == Outcome::Loss ? -loss : 0;
    const Score score = ScoreOf(context, week, player);
    // Stars stop at zero: a player with 3 stars who loses a battle at a stake of 6 ends with 0.
    context.Db.Execute("REPLACE INTO arena_scores VALUES (?, ?, ?, ?, ?)", week, player,
                       std::max(0, score.Stars + change), score.Plays + 1, score.Wins + (outcome == Outcome::Win));
    return true;
}

Outcome ParseOutcome(std::string_view text) {
    if (text == "win") return Outcome::Win;
    if (text == "tie") return Outcome::Tie;
    if (text == "loss") return Outcome::Loss;
    throw Refusal("Missing or invalid outcome");
}

Stakes StakesAgainst(Context& context, int player, int opponent) {
    // Negative ids stand for the newbie bots, whose stakes are also announced by Values.
    if (opponent < 0) return NewbieBotStakes;
    const auto offered = context.Db.Row<int, int>(
        "SELECT win_stars, loss_stars FROM offers WHERE player = ? AND opponent = ?", player, opponent);
    // An opponent for whom no offer is stored, such as one fetched through DirectOpponent alone,
    // is fought for the stakes of the lowest tier.
    return offered ? std::make_from_tuple<Stakes>(*offered) : TierStakes.front();
}

/// Everyone who can be fought.
std::vector<Profile> Defenders(Context& context) {
    std::vector<Profile> profiles = context.Rivals.Profiles();
    // The columns fill Profile by position, so the two orders must change together. The name in
    // the players table wins over the one sent with the profile.
    for (const auto& row : context.Db.Rows<int, std::string, int, int, int, int, int, std::string, std::string>(
             "SELECT player, coalesce(players.name, profiles.name), level, class, portrait, health_bonus, power, deck, "
             "combos FROM profiles JOIN players ON id = player WHERE status = 0")) {
        auto profile = std::make_from_tuple<Profile>(row);
        profile.Strength = context.Rivals.Strength(profile.Deck);
        // Profiles whose deck has no strength are left out, so they are neither offered nor found
        // as direct opponents.
        if (profile.Strength > 0) profiles.push_back(std::move(profile));
    }
    return profiles;
}

// Rivals have no row in the scores table, so they are looked up in their computed standings first.
// An id found in neither place, such as a newbie bot's, has 0 stars.
int StarsOf(Context& context, int id) {
    const int week = CurrentWeek(context);
    const std::vector<Standing> rivals = RivalStandings(context, week);
    const auto rival = std::ranges::find(rivals, id, &Standing::Id);
    return rival != rivals.end() ? rival->Score : ScoreOf(context, week, id).Stars;
}

JsonObject OpponentRecord(Context& context, const Profile& profile, Stakes stakes) {
    const int stars = StarsOf(context, profile.Id);
    const std::string timestamp = std::to_string(UnixSeconds(context.Now));
    // The hash covers the level, class name, time, deck, combos and stars, so the reply below must
    // send the same values. The class must be from 1 to 3, or the lookup of its name throws.
    const Protocol::OpponentHashFields hashed{.Level = profile.Level,
                                              .ClassName = ClassNames.at(profile.Class - 1),
                                              .Timestamp = timestamp,
                                              .Deck = profile.Deck,
                                              .Combos = profile.Combos,
                                              .Stars = stars};
    return {{"player_id", std::to_string(profile.Id)},
            {"player_name", profile.Name},
            {"thaumer_type", profile.Class},
            {"player_portrait", profile.Portrait},
            {"health_bonus", profile.HealthBonus},
            {"deck", profile.Deck},
            {"combos", profile.Combos},
            {"player_stars", stars},
            {"thaumer_lvl", profile.Level},
            {"winStars", stakes.Win},
            {"lossStars", stakes.Loss},
            {"hash", Protocol::OpponentHash(context.Secrets.OpponentText, hashed)},
            {"timestamp", timestamp},
            {"pvp_power", profile.Power}};
}

/// One opponent per tier, weakest first, from around the player's own strength. A win streak moves the offer up.
std::vector<Profile> ChooseOpponents(Context& context, int player, int winStreak) {
    // Stays 0 when the player is not among the defenders, for instance before a profile is saved.
    // They are then placed at the weak end.
    double ownStrength = 0;
    std::multimap<double, Profile> others;
    for (Profile& profile : Defenders(context)) {
        const double strength = profile.Strength;
        if (profile.Id == player) {
            ownStrength = strength;
        } else {
            others.emplace(strength, std::move(profile));
        }
    }

    // With fewer than three others there is one tier for each of them. Leaving early when there is
    // nobody also avoids dividing by zero below.
    const int tiers = std::min<int>(TierStakes.size(), others.size());
    if (tiers == 0) return {};
    const int count = static_cast<int>(others.size());
    const int width = std::min(TierWidth, count / tiers);
    // The place is the number of weaker opponents plus the streak, and the window of all tiers is
    // centred on it. With 20 others, 8 of them weaker, and a streak of 2, the place is 10 and the
    // width 4, so the window starts at 10 - 6 = 4 and the tiers at 4, 8 and 12.
    const int place = static_cast<int>(std::distance(others.begin(), others.lower_bound(ownStrength))) +
                      std::clamp(winStreak, 0, LongestCountedStreak);
    // Near either end the window is pushed back inside the list, so each tier keeps its full
    // width.
    const int first = std::clamp(place - tiers * width / 2, 0, count - tiers * width);

    Random random(context.RandomSeed());
    std::vector<Profile> chosen;
    for (int tier = 0; tier < tiers; ++tier) {
        chosen.push_back(std::next(others.begin(), first + tier * width + random.Range(0, width))->second);
    }
    return chosen;
}

}  // namespace

Json SaveProfile(Context& context, const Fields& fields) {
    const int player = Players::Require(context, fields);
    // Other accounts get the same answer, but nothing of theirs is stored.
    if (Players::StatusOf(context, player) == AccountStatus::Active) {
        // A player who has not chosen a class yet has none that the game could show.
        const int playerClass = std::clamp<int>(AsInt(fields["thaumerType"]), 1, ClassNames.size());
        context.Db.Execute("REPLACE INTO profiles VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", player,
                           fields.OptionalText("playerName"), fields.Int("playerLevel"), playerClass,
                           AsInt(fields["playerPortrait"]), AsInt(fields["healthBonus"]), AsInt(fields["pvpPower"]),
                           fields.OptionalText("deckStr"), fields.OptionalText("comboStr"));
    }
    return JsonObject{{"success", 1}};
}

Json Values(Context& context, const Fields&) {
    JsonObject values{{"nonAggressive", true},
                      {"rvr", true},
                      {"energyRechargeTime", RuneRechargeTime.count()},
                      {"maxEnergy", MaxRunes},
                      {"newbieBotWinStars", NewbieBotStakes.Win},
                      {"newbieBotLossStars", NewbieBotStakes.Loss}};
    JsonArray aiLogic;
    // Unlike LeagueStars, this keeps the first entry of the table. Negative values are sent as 0,
    // and an empty table leaves the key out.
    for (const Json& league : AsArray(context.GameData.Data("ArenaTierData"))) {
        aiLogic.push_back(std::max(0, AsInt(Member(league, "AI"))));
    }
    if (!aiLogic.empty()) values["aiLogic"] = std::move(aiLogic);
    return values;
}

Json PlayerData(Context& context, const Fields& fields) {
    return Runes::Of(context, Players::Require(context, fields)).Reply();
}

Json RefillRunes(Context& context, const Fields& fields) {
    // Having no row means having full runes, so deleting it is the whole refill.
    context.Db.Execute("DELETE FROM runes WHERE player = ?", Players::Require(context, fields));
    return PlayerData(context, fields);
}

Json TimeLeft(Context& context, const Fields&) {
    return JsonObject{{"roundEnd", UnixSeconds(Calendar::Weeks.End(CurrentWeek(context)))}};
}

Json Season(Context& context, const Fields&) {
    const int season = Calendar::Seasons.At(context.Now);
    return JsonObject{{"num", season}, {"seasonEnd", UnixSeconds(Calendar::Seasons.End(season))}};
}

Json LeagueRanks(Context& context, const Fields&) {
    // Leagues go by stars, so a league's rank is that of its last member.
    const Board board = BoardOf(context, CurrentWeek(context));
    std::vector<int> ranks;
    // If 40 standings reach a league's stars, the last of them has rank 40. A league that nobody
    // has reached yet gets rank 1 instead of 0.
    for (const int stars : LeagueStars(context)) ranks.push_back(std::max(1, board.CountReaching(stars)));
    return LeagueRankList(ranks);
}

Json SeasonRanks(Context& context, const Fields&) {
    return LeagueRankList(RankLimits(static_cast<int>(AsObject(context.GameData.Data("SeasonData")).size())));
}

Json PlayerScore(Context& context, const Fields& fields) {
    const int player = Players::Require(context, fields);
    JsonObject row = StandingReply(context, player);
    row["playerId"] = player;
    AddLastResult(context, player, row);
    return JsonObject{{"minPlays", PlaysToBeRanked}, {"row", std::move(row)}};
}

Json Matches(Context& context, const Fields& fields) {
    const int player = Players::Require(context, fields);
    JsonArray offer;
    // The request's "bucket" serves as the win streak, and ChooseOpponents limits it to the range
    // from 0 to 10.
    for (const Profile& opponent : ChooseOpponents(context, player, AsInt(fields["bucket"]))) {
        // The size before the push is the tier of this opponent. ChooseOpponents returns no more
        // opponents than there are tiers, so the lookup stays in range.
        const Stakes stakes = TierStakes.at(offer.size());
        // BattleStarted takes the stakes from this row, not from the request, so the game cannot
        // name its own.
        context.Db.Execute("REPLACE INTO offers VALUES (?, ?, ?, ?)", player, opponent.Id, stakes.Win, stakes.Loss);
        offer.push_back(OpponentRecord(context, opponent, stakes));
    }
    return offer;
}

Json DirectOpponent(Context& context, const Fields& fields) {
    const std::vector<Profile> defenders = Defenders(context);
    const auto target = std::ranges::find(defenders, fields.Int("targetId"), &Profile::Id);
    if (target == defenders.end()) throw Refusal("No such opponent");
    return JsonArray(1, OpponentRecord(context, *target, Stakes()));
}

Json BattleStarted(Context& context, const Fields& fields) {
    const int player = Players::Require(context, fields);
    const int opponent = fields.Int("opponentId");
    // A repeated start against the same opponent costs no second rune. With no battle open the
    // comparison is also unequal, and the settling below then does nothing.
    if (OpenOpponent(context, player) != opponent) {
        SettleOpenBattle(context, player, Outcome::Loss);
        SpendRune(context, player);
        const Stakes stakes = StakesAgainst(context, player, opponent);
        // The stakes are fixed here, so an offer made during the battle does not change what it is
        // worth.
        context.Db.Execute("REPLACE INTO open_battles VALUES (?, ?, ?, ?, ?)", player, CurrentWeek(context), opponent,
                           stakes.Win, stakes.Loss);
    }

    const std::vector<int> leagueStars = LeagueStars(context);
    JsonObject reply = Runes::Of(context, player).Reply();
    reply["playerBucket"] = LeagueOf(leagueStars, StarsOf(context, player));
    reply["opponentBucket"] = LeagueOf(leagueStars, StarsOf(context, opponent));
    reply["opponentRank"] = BoardOf(context, CurrentWeek(context)).RankOf(opponent);
    return reply;
}

Json BattleFinished(Context& context, const Fields& fields) {
    const int player = Players::Require(context, fields);
    const Outcome outcome = ParseOutcome(fields.OptionalText("outcome"));
    // A report that does not match the open battle, such as one sent twice or after the week has
    // changed, books nothing but still gets the current standing.
    if (OpenOpponent(context, player) == fields.Int("opponentId")) SettleOpenBattle(context, player, outcome);
    return StandingReply(context, player);
}

Json BattleStatus(Context& context, const Fields& fields) {
    // Asking has an effect: a battle still open is lost, so asking again at once answers Ready.
    const bool wasOpen = SettleOpenBattle(context, Players::Require(context, fields), Outcome::Loss);
    return JsonObject{{"status", static_cast<int>(wasOpen ? BattleState::PreviousBattle : BattleState::Ready)}};
}

Json Leaderboard(Context& context, const Fields& fields) {
    // The thresholds are read once and held by the rule, which is called for each row. The rank is
    // ignored, as arena leagues go by stars.
    const auto league = [leagueStars = LeagueStars(context)](int, int stars) { return LeagueOf(leagueStars, stars); };
    const std::string type = fields.Text("type");
    if (type == "global") return BoardOf(context, CurrentWeek(context)).Top(context, league);
    if (type != "personal") throw Refusal("Missing or invalid type");

    const int player = Players::Require(context, fields);
    // The player is passed as the guest, so they find themselves on the board before they have
    // enough plays to be ranked.
    return BoardOf(context, CurrentWeek(context), player).Around(context, player, league);
}

}  // namespace Server::Arena
