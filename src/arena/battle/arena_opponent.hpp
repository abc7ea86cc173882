#pragma once

#include <memory>
#include <string>

#include "arena/data/arena_data.hpp"
#include "battle/rules/base_opponent.hpp"
#include "battle/rules/card_play_evaluator.hpp"
#include "engine/core/json.hpp"

namespace Halvery::ThaumerCore::Models {

/// Another player's stored defence deck, or a bot that stands in for one.
class ArenaOpponent : public BaseOpponent {
public:
    /// Null, with a warning, when the record's deck holds no card.
    static std::shared_ptr<ArenaOpponent> OpponentWithDictionary(const Json& record, int logicLevel);
    static std::shared_ptr<ArenaOpponent> OpponentFromBot(const ArenaBotOpponent& bot, int logicLevel);

    Vec2 PortraitOffset{0};
    float PortraitScale = 1;
    bool IsLeftFacingPortrait = false;
    int BonusHealth = 0;
    Vantrel::ThaumerType ThaumerType{};
    int StarCount = 0;
    int Level = 0;
    /// Empty for none.
    std::string PVPPower;
    int PVPPowerLevel = 0;
    CardList ModelDeck;
    LearnedComboTable LearnedCombos;
    int AICardLogicIndex = 0;
    std::string GUIID;
    /// The record's hash was right.
    bool IsLegit = false;
    int WinStars = 0;
    int LossStars = 0;
    float DeckStrength = 0;

    int GetStartingHealth() const override;
    float GetCurrentPVPPowerValue() const override;
    PortraitData GetPortraitData() const override { return {PortraitOffset, PortraitScale, IsLeftFacingPortrait}; }
    OpponentProfile GetProfile() const override { return {ThaumerType, PVPPower, PVPPowerLevel, Level, BonusHealth}; }
    int GetStarCount() const override { return StarCount; }
    int GetVictoryCoinsReward() const;
    int GetDefeatCoinsReward() const;

private:
    void ReadClassAndPortrait(const Json& record);
    bool MatchesHash(const Json& record) const;
    void SetPortrait(const std::string& portraitKey);
    void SetDeck(CardList cards);
    void SetPower(int powerType);
};

}  // namespace Halvery::ThaumerCore::Models
