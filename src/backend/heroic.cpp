/*
 * Runs a weekly scoring event: tells its times, stores battle reports and ranks players in
 * leagues. Boards are not stored but built for each request, from the saved scores of players and
 * from rivals whose scores follow from the week and the clock. PlayerScore moves a player's
 * attendance row on to the current week, and BattleFinished saves a report only if that row is in
 * the current week. A player with a row from an earlier week must therefore pass through
 * PlayerScore before new reports count.
 */
#include "backend/board.hpp"
#include "backend/services.hpp"

namespace Server::Heroic {

namespace {

/// How far the strongest rival gets in a day's best attempt.
constexpr int MostRivalBattles = 25;
constexpr int RivalTurnsPerBattle = 6;

int CurrentWeek(const Context& context) {
    return Calendar::HeroicWeeks.At(context.Now);
}

Time Opening(int week) {
    return Calendar::Weeks.Start(week);
}

// HeroicWeeks decides which week is current, but Calendar::Weeks decides when it opens. While the
// current week's opening still lies ahead, the event is closed: reports are not saved and rivals
// have no scores.
bool IsOpen(const Context& context) {
    return context.Now >= Opening(CurrentWeek(context));
}

std::vector<int> LeagueLimits(Context& context) {
    // The number of leagues follows the number of entries in the reward data.
    return RankLimits(static_cast<int>(AsObject(context.GameData.Data("HeroicTierRewards")).size()));
}

/// The lowest league for someone without a rank.
int LeagueOf(const std::vector<int>& limits, int rank) {
    const int lowest = std::max(1, static_cast<int>(limits.size()));
    if (rank == 0) return lowest;
    // Each limit is the last rank of its league, and the limits must ascend. With limits {10, 50,
    // 100}, rank 10 gives league 1, rank 11 gives league 2, and rank 101 would give 4 but is held
    // at 3.
    return std::min(lowest, static_cast<int>(std::ranges::lower_bound(limits, rank) - limits.begin()) + 1);
}

/// The last entry of the list is the value of every later battle.
int AttemptPoints(const JsonArray& bossPoints, std::size_t battles) {
    int points = 0;
    // Counting starts at 1, so entry 0 is skipped unless it is the only one. With [0, 10, 20],
    // four battles give 10 + 20 + 20 + 20 = 70.
    for (std::size_t battle = 1; battle <= battles && !bossPoints.empty(); ++battle) {
        points += AsInt(bossPoints[std::min(battle, bossPoints.size() - 1)]);
    }
    return points;
}

std::vector<Standing> RivalStandings(Context& context, int week) {
    if (context.Now < Opening(week)) return {};
    const JsonArray& bossPoints = AsArray(Member(context.GameData.Data("HeroicValuesData"), "BossPoints"));
    // The days of play credited to a rival grow with the week: 0.5 at its start, 3.75 halfway and
    // 7 at its end.
    const double days = std::lerp(0.5, 7.0, Calendar::HeroicWeeks.Progress(week, context.Now));

    std::vector<Standing> standings;
    for (const Rival& rival : AllRivals()) {
        // Squaring the grade keeps middling rivals well below the best: grade 0 gives 1 battle,
        // 0.5 gives 7 and 1 gives 25.
        const int battles = 1 + static_cast<int>(std::pow(rival.Grade, 2) * (MostRivalBattles - 1));
        const double attempts = days * rival.Form(week);
        // Attempts stay fractional until the final cast, which rounds down: 7 battles of 6 turns
        // over 3.75 attempts are 157.5, so 157 wins.
        standings.push_back({.Id = rival.Id,
                             .Score = static_cast<int>(AttemptPoints(bossPoints, battles) * attempts),
                             .Wins = static_cast<int>(battles * RivalTurnsPerBattle * attempts)});
    }
    return standings;
}

Board BoardOf(Context& context, int week) {
    std::vector<Standing> standings = RivalStandings(context, week);
    for (const auto& row :
         context.Db.Rows<int, int, int>("SELECT player, score, turns FROM heroic_scores JOIN players ON id = player "
                                        "WHERE week = ? AND score > 0 AND status = 0",
                                        week)) {
        // The columns fill Standing by position, so the query must keep the order id, score, wins;
        // turns serve as the wins.
        standings.push_back(std::make_from_tuple<Standing>(row));
    }
    return Board(std::move(standings));
}

// ScoreOf fills this by position, so the fields must keep the order of its columns. The defaults
// stand for a player with no row that week.
struct Score {
    int Points = 0;
    int Turns = 0;
    int Losses = 0;
    int Plays = 0;
    std::int64_t Modified = 0;
};

Score ScoreOf(Context& context, int week, int player) {
    const auto row = context.Db.Row<int, int, int, int, std::int64_t>(
        "SELECT score, turns, losses, plays, modified FROM heroic_scores WHERE week = ? AND player = ?", week, player);
    return row ? std::make_from_tuple<Score>(*row) : Score();
}

JsonObject StandingReply(Context& context, int player) {
    const int week = CurrentWeek(context);
    const int rank = BoardOf(context, week).RankOf(player);
    return {{"score", ScoreOf(context, week, player).Points},
            {"rank", rank},
            {"league", LeagueOf(LeagueLimits(context), rank)}};
}

/// The game pays a prize for any date newer than its last claim, so only a week with points has one.
void AddLastResult(Context& context, int player, JsonObject& row) {
    // This is the latest earlier week with points, not necessarily the one just before: in week
    // 12, a player who last scored in week 9 gets the result of week 9.
    const auto week = context.Db.Value<int>(
        "SELECT week FROM heroic_scores WHERE player = ? AND week < ? AND score > 0 ORDER BY week DESC LIMIT 1", player,
        CurrentWeek(context));
    const int rank = week ? BoardOf(context, *week).RankOf(player) : 0;
    row["lastScore"] = week ? ScoreOf(context, *week, player).Points : 0;
    row["lastRank"] = rank;
    row["lastLeague"] = week ? LeagueOf(LeagueLimits(context), rank) : 0;
    // The end of the week is the same on every call, so asking again yields no newer date, while a
    // later week's result does.
    row["lastModifiedDate"] = week ? RowDate(Calendar::HeroicWeeks.End(*week)) : "";
}

/// The week and day that the player's game was last told of, and its tickets.
struct Attendance {
    int Week = 0;
    int Day = 0;
    int Tickets = 0;

    static Attendance Today(Context& context) {
        return {.Week = CurrentWeek(context),
                .Day = Calendar::Days.At(context.Now),
                .Tickets = AsInt(Member(context.GameData.Data("Settings"), "MaxHeroicEnergy"))};
    }

    static Attendance Of(Context& context, int player) {
        const auto row =
            context.Db.Row<int, int, int>("SELECT week, day, tickets FROM heroic_players WHERE player = ?", player);
        // A player without a row counts as present today with full tickets. PlayerScore then
        // reports no daily reset, and BattleFinished accepts a first report.
        return row ? std::make_from_tuple<Attendance>(*row) : Today(context);
    }

    void Store(Context& context, int player) const {
        // The last condition leaves a row untouched when nothing in it would change.
        context.Db.Execute(
            "INSERT INTO heroic_players VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO UPDATE SET week = ?2, day = ?3, "
            "tickets = ?4 WHERE (week, day, tickets) != (?2, ?3, ?4)",
            player, Week, Day, Tickets);
    }
};

}  // namespace

Json LeagueRanks(Context& context, const Fields&) {
    return LeagueRankList(LeagueLimits(context));
}

Json TimeLeft(Context& context, const Fields&) {
    const int week = CurrentWeek(context);
    const int day = Calendar::Days.At(context.Now);
    // Before the opening, the event's end is the opening itself, and the round is cut off there as
    // well.
    const Time eventEnd = IsOpen(context) ? Calendar::HeroicWeeks.End(week) : Opening(week);
    // Rounds are days counted from the opening: if that is day 700, day 702 is round 3.
    return JsonObject{{"eventEnd", UnixSeconds(eventEnd)},
                      {"roundEnd", UnixSeconds(std::min(Calendar::Days.End(day), eventEnd))},
                      {"eventNumber", week},
                      {"roundNumber", day - Calendar::Days.At(Opening(week)) + 1}};
}

Json PlayerScore(Context& context, const Fields& fields) {
    const int player = Players::Require(context, fields);
    const Attendance today = Attendance::Today(context);
    Attendance attendance = Attendance::Of(context, player);
    // Must be worked out before the row is overwritten, as the reply needs it too. Only a later
    // day refills the tickets; a clock set back does not.
    const bool isNewDay = attendance.Day < today.Day;
    if (isNewDay) attendance = today;
    // The week moves on even when the day has not changed, since BattleFinished compares it with
    // the current week.
    attendance.Week = today.Week;
    attendance.Store(context, player);

    const Score score = ScoreOf(context, today.Week, player);
    JsonObject row = StandingReply(context, player);
    row["plays"] = score.Plays;
    row["wins"] = score.Turns;
    row["energy"] = attendance.Tickets;
    row["dailyReset"] = isNewDay ? 1 : 0;
    row["modifiedDate"] = score.Modified != 0 ? RowDate(FromUnixSeconds(score.Modified)) : "";
    AddLastResult(context, player, row);
    return JsonObject{
        {"row", std::move(row)}, {"tzCheck", 0}, {"heroicActive", IsOpen(context) ? 1 : 0}, {"minWins", 0}};
}

Json BattleFinished(Context& context, const Fields& fields) {
    const int player = Players::Require(context, fields);
    const int points = std::max(0, fields.Int("starTotal"));
    const int turns = fields.Int("wins");
    const int losses = AsInt(fields["losses"]);
    Attendance attendance = Attendance::Of(context, player);
    // The game's own ticket count replaces the stored one, with negative counts taken as 0.
    attendance.Tickets = std::max(0, fields.Int("energy"));

    // A report carries weekly totals. One from a game that is still in the week before must not seed this one.
    if (IsOpen(context) && attendance.Week == CurrentWeek(context)) {
        // Read before the REPLACE below, which overwrites the whole row and would lose the count
        // of plays.
        const Score before = ScoreOf(context, attendance.Week, player);
        // A repeated report must not count as another play. If 100 points, 12 turns and 1 loss are
        // stored, the same totals leave plays alone, while 130 points with an outcome add one.
        const bool isNewBattle =
            fields.Has("outcome") && (points != before.Points || turns != before.Turns || losses != before.Losses);
        attendance.Store(context, player);
        context.Db.Execute("REPLACE INTO heroic_scores VALUES (?, ?, ?, ?, ?, ?, ?)", attendance.Week, player, points,
                           turns, losses, before.Plays + isNewBattle, UnixSeconds(context.Now));
    }
    // A report that was not saved gets the stored standing as well, not an error.
    return StandingReply(context, player);
}

Json Leaderboard(Context& context, const Fields& fields) {
    // The limits are captured once, so they are not worked out again for each rank.
    const auto league = [limits = LeagueLimits(context)](int rank, int) { return LeagueOf(limits, rank); };
    const int week = CurrentWeek(context);
    const int player = AsInt(fields["playerId"]);
    const std::string type = fields.Text("type");
    if (type == "global") return BoardOf(context, week).Top(context, league);
    if (type == "personal") return BoardOf(context, week).Around(context, player, league);
    // Last week is strictly the week before, unlike in AddLastResult, which may reach further
    // back.
    if (type == "lastWeekGlobal") return BoardOf(context, week - 1).Top(context, league);
    if (type == "lastWeek") return BoardOf(context, week - 1).Around(context, player, league);
    throw Refusal("Missing or invalid type");
}

}  // namespace Server::Heroic
