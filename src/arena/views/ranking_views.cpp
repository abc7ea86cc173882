/*
 * Fills the player's own ranking panel, the leaderboard rows and the reward ladder rows from arena
 * data. A row gets its parts in Bind and its content in Populate, which needs those parts, so
 * binding has to come first. The two ladder rows share one model but show different parts of it,
 * and both hide rewards that are not positive. Clicks go through stored state: a leaderboard row
 * keeps its entry for the challenge, a ladder row keeps the model's action. The list classes at
 * the end pair each row type with its data.
 */
#include "arena/views/ranking_views.hpp"

#include "arena/arena_manager.hpp"
#include "arena/battle/direct_challenge.hpp"
#include "arena/leaderboard.hpp"
#include "arena/tier_reward_slot_model.hpp"
#include "arena/views/arena_display.hpp"
#include "arena/views/reward_amount.hpp"
#include "engine/input/pointer.hpp"
#include "framework/assets/asset_utility.hpp"
#include "framework/lists/data_list.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Zelvora {

REGISTER_COMPONENT(PelkCurrentArenaRankingView);

void PelkCurrentArenaRankingView::Bind(Binder& bind) {
    bind("unranked", unRankedElements);
    bind("ranked", rankedElements);
    bind("league", leagueText);
    bind("rank", rankingText);
    bind("stars", starsText);
    bind("insignia", leagueImage);
    // The action is looked up at the moment of the click, so Populate may run after Bind or
    // replace the action later. Without one the click does nothing.
    bind.OnClick("info", [this] {
        if (onInfoClicked) onInfoClicked();
    });
}

// Shows exactly one of the two groups, depending on whether the player has reached the weekly
// threshold. The stars are not touched here; they change only through RefreshStars.
void PelkCurrentArenaRankingView::RefreshRanking() {
    const ArenaManager& arena = ArenaManager::Instance();
    const bool isRanked = arena.HasPlayerReachedArenaWeeklyThreshold();
    SetActive(unRankedElements, !isRanked);
    SetActive(rankedElements, isRanked);
    // An unranked player has the ranked group hidden, so its old texts can stay as they are and no
    // rank is asked for.
    if (!isRanked) return;
    SetTextForID(rankingText, "Arena_Rank", {{"rank", std::to_string(arena.ArenaRank())}});
    SetText(leagueText, arena.GetNameForLeague(arena.CurrentLeague()));
    SetSprite(leagueImage, ArenaDisplay::LeagueInsignia(arena.CurrentLeague()));
}

}  // namespace Halvery::Zelvora

namespace Halvery::Vantrel {

class LeaderboardEntryView : public BaseComponent {
public:
    // Every call sets both colours and the button anew, so a row that showed the player's own
    // entry keeps nothing of it when it is filled with someone else's.
    void Populate(const LeaderboardEntry& shown) {
        // The row keeps its own copy because the fight button and PositionText read it, the button
        // long after this call.
        entry = shown;
        SetText(positionNumberText, PositionText());
        playerNameText->SetPlainText(entry.Name);
        SetSprite(leagueIconImage, ArenaDisplay::LeagueInsignia(entry.League));
        // Wins holds the number in both cases; IsArena only decides whether it is worded as wins
        // or as turns.
        SetTextForID(winCountText, entry.IsArena ? "LeaderboardEntryView_Wins" : "LeaderboardEntryView_Turns",
                     {{"amount", std::to_string(entry.Wins)}});
        SetText(starsCountText, entry.Score);

        const bool isOwn = entry.PlayerId == CurrentPlayer().PlayerId;
        SetColor(backgroundImage, isOwn ? playerBackgroundColor : commonBackgroundColor);
        SetColor(positionNumberText, isOwn ? playerTextColor : commonTextColor);
        // Nobody can be their own opponent.
        SetActive(fightButton, !isOwn);
    }

private:
    // Inclusive: rank 100,000 is still written out, and shortening starts at 100,001.
    static constexpr int LastRankInFull = 100'000;

    void Bind(Binder& bind) override {
        bind("position", positionNumberText);
        bind("name", playerNameText);
        bind("wins", winCountText);
        bind("score", starsCountText);
        bind("league", leagueIconImage);
        bind("plate", backgroundImage);
        bind.Attribute("commonBackgroundColor", commonBackgroundColor);
        bind.Attribute("playerBackgroundColor", playerBackgroundColor);
        bind.Attribute("commonTextColor", commonTextColor);
        bind.Attribute("playerTextColor", playerTextColor);
        // A layout may leave the button out, so both the node and its click are bound as optional.
        bind.Optional("fight", fightButton);
        // The handler captures the row, not a player id, so it challenges whoever the row shows
        // when it is clicked.
        bind.OnOptionalClick("fight", [this] { DirectChallengeOpponent(entry.PlayerId, 0); });
    }

    // Picks one of three forms. Rank 123,456 is passed on as 123 thousand, rank 850 is written as
    // it is, and an entry without a positive rank shows its tier instead.
    std::string PositionText() const {
        if (entry.Rank > LastRankInFull) {
            return Localized("LeaderboardEntryView_KiloRank", {{"value", std::to_string(entry.Rank / 1000)}});
        }
        // A rank of zero or less means that there is no position to print. The tier is divided by
        // ten for the text, so 250 becomes 25.
        if (entry.Rank > 0) return std::to_string(entry.Rank);
        return Localized("LeaderboardEntryView_TierPercentaje", {{"value", std::to_string(entry.Tier / 10)}});
    }

    Ref<Label> positionNumberText, playerNameText, winCountText, starsCountText;
    Ref<Image> leagueIconImage, backgroundImage;
    Ref<Node> fightButton;
    Color commonBackgroundColor, playerBackgroundColor, commonTextColor, playerTextColor;
    LeaderboardEntry entry;
};

/// A row of the arena's and the heroic trials' reward ladders.
class LeaderboardRewardSlotView : public BaseComponent,
                                  public IPointerDownHandler,
                                  public IPointerUpHandler,
                                  public IPointerClickHandler {
public:
    // Fields left at their defaults hide their part of the row: an empty title, rank or opponent
    // name, and any amount that is not above zero. One model type can therefore serve ladders with
    // quite different rewards.
    void Populate(const TierRewardSlotModel& model) {
        SetActive(leagueNameText, !model.TitleString.empty());
        SetText(leagueNameText, model.TitleString);
        // An empty name leaves the present picture in place, whereas ArenaWeeklyRewardTierView
        // replaces it with an empty sprite.
        if (!model.InsigniaSpriteName.empty()) {
            SetSprite(leagueInsigniaImage, ArenaDisplay::Insignia(model.InsigniaSpriteName));
        }
        SetActive(highlightImage, model.Achieved);
        SetActive(rankRequiredText, !model.RankRequired.empty());
        SetTextForID(rankRequiredText, "TierRewardSlotView_RankRequired", {{"rank", model.RankRequired}});
        // The reward parts are dereferenced without a check, so all five must be bound before the
        // row is filled.
        SetupRewardInfo(*orbs, model.OrbsAmount, "x");
        SetupRewardInfo(*gems, model.GemsAmount, "x");
        SetupRewardInfo(*fragments, model.FragmentsAmount, "x");
        SetupRewardInfo(*heroicCurrency, model.HeroicCurrencyAmount, "x");
        // Coins are written as an addition, such as "+5"; the other rewards are written as a
        // multiple, such as "x5".
        SetupRewardInfo(*heroicCoins, model.HeroicCoinsAmount, "+");
        ShowHeroicOpponent(model);
        // Replaced on every call, also by an empty action, so a refilled row does not keep the
        // click of its former model.
        onClick = model.OnClick;
    }

private:
    static void SetupRewardInfo(ArenaRewardAmount& container, int amount, std::string_view symbol) {
        container.ShowIfPositive(amount, symbol);
    }

    void Bind(Binder& bind) override {
        bind("plate", rewardBackgroundImage);
        bind("highlight", highlightImage);
        bind("insignia", leagueInsigniaImage);
        bind("league", leagueNameText);
        bind("rank", rankRequiredText);
        bind("orbs", orbs);
        bind("gems", gems);
        bind("fragments", fragments);
        bind("skulls", heroicCurrency);
        bind("coins", heroicCoins);
        bind("opponent", heroicOpponentContainer);
        bind("opponentPicture", heroicOpponentImage);
        bind("defeated", heroicOpponentDefeatedImage);
        bind.Attribute("pressedColor", pressedColor);
    }

    // The name decides everything: when it is empty the container is hidden and no picture is
    // loaded, and the defeated mark is left alone because it is not set again until there is an
    // opponent.
    void ShowHeroicOpponent(const TierRewardSlotModel& model) {
        SetActive(heroicOpponentContainer, !model.HeroicOpponentName.empty());
        if (model.HeroicOpponentName.empty()) return;
        const Sprite picture = AssetUtility::LoadCardArtSprite(model.HeroicOpponentName);
        // A missing picture is only logged. The empty sprite is still set below, so the row does
        // not show a former opponent under the new state.
        if (!picture) Log::Warning("Opponent sprite {} could not be loaded", model.HeroicOpponentName);
        SetSprite(heroicOpponentImage, picture);
        SetActive(heroicOpponentDefeatedImage, model.HeroicOpponentDefeated);
    }

    void OnPointerDown(PointerEvent&) override {
        // Only a row with an action reacts to the press, so a row that cannot be clicked does not
        // look as if it could.
        if (onClick) SetColor(rewardBackgroundImage, pressedColor);
    }

    // The plate returns to plain white, not to a remembered colour, so a plate with another
    // resting colour in the layout would lose it after the first press.
    void OnPointerUp(PointerEvent&) override { SetColor(rewardBackgroundImage, Color{1, 1, 1, 1}); }

    void OnPointerClick(PointerEvent&) override {
        if (onClick) onClick();
    }

    Ref<Image> rewardBackgroundImage, leagueInsigniaImage, heroicOpponentImage;
    Ref<Node> highlightImage, heroicOpponentContainer, heroicOpponentDefeatedImage;
    Ref<Label> leagueNameText, rankRequiredText;
    Ref<ArenaRewardAmount> orbs, gems, fragments, heroicCurrency, heroicCoins;
    Color pressedColor;
    Action onClick;
};

/// A row of the league ladder on the arena screen.
class ArenaWeeklyRewardTierView : public BaseComponent {
public:
    // Of the amounts in the model only orbs and fragments appear here. Achieved drives the label
    // and both colours together, and each colour is set in either case, so a refill can also turn
    // an achieved row back.
    void Populate(const TierRewardSlotModel& model) {
        SetText(leagueNameText, model.TitleString);
        SetupRewardInfo(*orbs, model.OrbsAmount);
        SetupRewardInfo(*fragments, model.FragmentsAmount);
        SetActive(achievedTextObject, model.Achieved);
        SetColor(leagueNameText, model.Achieved ? leagueTextAchievedColor : leagueTextCommonColor);
        SetColor(backgroundImage, model.Achieved ? backgroundAchievedColor : backgroundCommonColor);
        SetSprite(leagueBadgeImage, ArenaDisplay::Insignia(model.InsigniaSpriteName));
    }

private:
    // No symbol is passed, so the bare number is shown, "5" where the other ladder has "x5".
    static void SetupRewardInfo(ArenaRewardAmount& container, int amount) { container.ShowIfPositive(amount); }

    void Bind(Binder& bind) override {
        bind("league", leagueNameText);
        bind("achieved", achievedTextObject);
        bind("plate", backgroundImage);
        bind("insignia", leagueBadgeImage);
        bind("orbs", orbs);
        bind("fragments", fragments);
        bind.Attribute("backgroundCommonColor", backgroundCommonColor);
        bind.Attribute("backgroundAchievedColor", backgroundAchievedColor);
        bind.Attribute("leagueTextCommonColor", leagueTextCommonColor);
        bind.Attribute("leagueTextAchievedColor", leagueTextAchievedColor);
    }

    Ref<Label> leagueNameText;
    Ref<Node> achievedTextObject;
    Ref<Image> backgroundImage, leagueBadgeImage;
    Ref<ArenaRewardAmount> orbs, fragments;
    Color backgroundCommonColor, backgroundAchievedColor, leagueTextCommonColor, leagueTextAchievedColor;
};

// Each list gets a class name of its own because a macro would split the template's argument list
// at its comma; REGISTER_COMPONENT below can take these plain names.
class LeaderboardEntryList : public DataList<LeaderboardEntryView, LeaderboardEntry> {};
class LeaderboardRewardsList : public DataList<LeaderboardRewardSlotView, TierRewardSlotModel> {};
class ArenaRewardsList : public DataList<ArenaWeeklyRewardTierView, TierRewardSlotModel> {};

REGISTER_COMPONENT(LeaderboardEntryView);
REGISTER_COMPONENT(LeaderboardRewardSlotView);
REGISTER_COMPONENT(ArenaWeeklyRewardTierView);
REGISTER_COMPONENT(LeaderboardEntryList);
REGISTER_COMPONENT(LeaderboardRewardsList);
REGISTER_COMPONENT(ArenaRewardsList);

}  // namespace Halvery::Vantrel
