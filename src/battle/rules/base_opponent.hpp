#pragma once

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "framework/namespaces.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

struct PortraitData {
    Vec2 Offset{0};
    float Scale = 1;
    bool IsLeftFacing = false;
};

/// An opponent's class. Only another player also has a class power, a level and bonus health.
struct OpponentProfile {
    Vantrel::ThaumerType ThaumerType{};
    std::string PVPPower;
    int PVPPowerLevel = 0;
    int Level = 0;
    int BonusHealth = 0;
};

/// What a battle reads of its opponent. Each game mode overrides what it needs.
class BaseOpponent {
public:
    static constexpr int BaseMaxComboMeter = 5;

    std::string Name;
    std::string Nickname;
    std::string Description;
    std::string Portrait;
    std::string DefeatText;
    std::vector<int> BossHealth;
    std::vector<int> CardChoice;
    std::vector<int> CardLevel;
    std::vector<int> ComboChance;
    std::vector<std::string> Deck;
    int MaxComboMeter = BaseMaxComboMeter;
    std::string OpponentKey;

    virtual ~BaseOpponent() = default;

    virtual int GetStartingHealth() const = 0;
    virtual int GetOnyxChance() const { return 0; }
    virtual int GetCardLevel() const { return 1; }
    virtual int GetComboChance() const { return 0; }
    virtual int GetExpReward() const { return 0; }
    virtual int GetGoldReward() const { return 0; }
    virtual int GetCardChoice() const { return 0; }
    virtual int GetEnergyCost() const { return 0; }
    virtual int GetFusionChance() const { return 0; }
    virtual int GetStatsPerLevel() const { return 1; }
    virtual float GetCurrentPVPPowerValue() const { return 0; }
    /// Only another player has arena stars.
    virtual int GetStarCount() const { return 0; }
    virtual PortraitData GetPortraitData() const;
    /// Asked once for each battle. Unless overridden, the class is drawn at random.
    virtual OpponentProfile GetProfile() const { return {.ThaumerType = GenerateRandomThaumerType(false)}; }

    static ThaumerType GenerateRandomThaumerType(bool excludeHealingType);

    void Fields(auto& field) {
        field("Name", Name);
        field("Nickname", Nickname);
        field("Description", Description);
        field("Portrait", Portrait);
        field("DefeatText", DefeatText);
        field("BossHealth", BossHealth);
        field("CardChoice", CardChoice);
        field("CardLevel", CardLevel);
        field("ComboChance", ComboChance);
        field("Deck", Deck);
        field("MaxComboMeter", MaxComboMeter);
        field("OpponentKey", OpponentKey);
    }

protected:
    static int EntryOr(const std::vector<int>& values, int index, int fallback) {
        return index >= 0 && index < std::ssize(values) ? values[index] : fallback;
    }
};

}  // namespace Halvery::Vantrel
