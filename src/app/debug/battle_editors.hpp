/*
 * Declares components that let a developer edit card lists, a combatant's stats and status
 * effects, and two more that hold the settings of a trial battle and of a battle effect override.
 * The three views receive their target through Setup or SetupAsync, while the two settings
 * components expose public fields and const methods. The views pass word of an edit to their owner
 * through events or, for status effects, a callback.
 */
#pragma once

#include <optional>
#include <set>

#include "adventure/adventure_progress.hpp"
#include "battle/rules/battle_effect_config.hpp"
#include "battle/rules/battle_fwd.hpp"
#include "cards/model/card_fwd.hpp"
#include "framework/base_component.hpp"

namespace Engine {

class InputField;

}  // namespace Engine

namespace Halvery::Zelvora {

class DebugCardRow;

/// Edits a list of cards in place.
class DebugCardListView : public BaseComponent {
public:
    enum class ContentType { Simple, ListControls, HandControls };

    Event<std::set<CardPtr>> OnSelectedCardsChanged;
    Event<> OnCardRemovedFromSource;

    /// To edit a list that another object holds, pass a pointer that shares that object's ownership.
    Task<std::vector<Ref<DebugCardRow>>> SetupAsync(std::shared_ptr<CardList> cards, ContentType type);
    /// A negative index puts it last.
    void InsertCardRow(const CardPtr& card, int index);
    // Both directions share Move: up is a step of -1 towards the front of the list, down is a step
    // of +1.
    void ReorderCardUp(const CardPtr& card) { Move(card, -1); }
    void ReorderCardDown(const CardPtr& card) { Move(card, 1); }
    // Takes its own copy of the pointer, so an argument that refers to an element of the list
    // stays usable while that element is erased.
    void RemoveCardFromList(CardPtr card);
    void PlayNextTurnToggleChanged(const CardPtr& card, bool isOn);

private:
    void Bind(Binder& bind) override;
    void Move(CardPtr card, int step);

    Template cardRowTemplate;
    // Shared, not copied, so edits land in the list that the caller holds.
    std::shared_ptr<CardList> cardListSource;
    ContentType contentType = ContentType::Simple;
    std::vector<Ref<DebugCardRow>> rows;
    std::set<CardPtr> selectedCards;
};

class DebugCombatantStats : public BaseComponent {
public:
    Event<> OnStatsUpdated;

    void Setup(Ref<Combatant> edited);
    void RefreshStats();

private:
    void Bind(Binder& bind) override;
    void Apply();

    Ref<Label> healthText;
    Ref<Label> comboPointsText;
    Ref<InputField> healthInput;
    Ref<InputField> comboPointsInput;
    // A Ref turns empty when its object is destroyed, so test it before use once the battle may
    // have ended.
    Ref<Combatant> combatant;
};

class DebugStatusEffectListView : public BaseComponent {
public:
    /// `refreshHud` redraws the combatant's HUD after each edit.
    Task<> SetupAsync(Ref<Combatant> combatant, Action refreshHud);

private:
    void Bind(Binder& bind) override;

    Template rowTemplate;
};

NAMED_ENUM(TestBattleMode, Adventure, Goblin, Arena, LTE, Heroic);

/// Describes a battle to try out. It runs only inside an editor, which this build lacks.
class TestBattleModeSetter : public Component {
public:
    bool IsActive = false;
    TestBattleMode Mode = TestBattleMode::Adventure;
    std::string GoblinId = "ORVY_0";
    int GoblinDifficulty = 0;
    PelkAdventureProgressIdentifier ProgressIdentifier;
    std::string PortalEventKey;
    int PortalDifficulty = 0;
    bool MuteRewardsOnLoss = false;

    int Gold = 0;
    int Dust = 0;
    int Gems = 0;
    std::string Card;
    std::vector<std::string> Cards;
    std::string UpgradeCard;
    int CardFragments = 0;
    int Exp = 0;
    int Level = 0;
    bool SimulateMaxLevel = false;

    bool IsRankedInArena = false;
    int StarGainOrLoss = 0;
    int OldArenaRank = 0;
    int NewArenaRank = 0;
    int CurrentArenaLeagueIndex = 0;
    bool PromoteToNextLeague = false;

    Task<std::shared_ptr<BattleMode>> CreateTestBattleMode() const;
    JsonObject GetPreseededRewards() const;
};

class BattleEffectConfigDebug : public Component {
public:
    bool OverrideBattleConfigEnabled = false;
    std::string BattleEffectConfigJson;

    // An empty result differs from a config with default values, so callers must test for it.
    std::optional<BattleEffectConfig> GetBattleEffectConfig() const;

private:
    void Bind(Binder& bind) override;
};

}  // namespace Halvery::Zelvora
