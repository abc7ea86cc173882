/*
 * Provides debug components that edit a battle's cards, combatant stats and status effects, along
 * with an optional battle configuration override. The list views create one row per item and
 * spread the work over several frames. Card rows send clicks back to their list view, which
 * changes the caller's card list, while status rows change the effect or combatant directly. After
 * an edit, events or a callback let other views refresh. The test battle setter only reports that
 * it cannot be used here.
 */
#include "app/debug/battle_editors.hpp"

#include "app/data/constants.hpp"
#include "battle/rules/battle_powers_handler.hpp"
#include "battle/rules/combatant.hpp"
#include "battle/rules/effects/status_effect_interfaces.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/views/card_ui_view.hpp"
#include "engine/core/text.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/pools/extendable_pool.hpp"
#include "framework/popups/popup_parameters.hpp"

namespace Halvery::Zelvora {
namespace {

// In seconds, about two frames at 60 frames per second.
constexpr Seconds LongestWorkPerFrame{0.032};
constexpr const char* NotOutsideEditor = "Test battle not intended outside of editor";

/// A frame's pause once the budget is used up, else nothing.
Task<> Breathe(FillBudget& budget) {
    if (budget.Elapsed() <= LongestWorkPerFrame) return {};
    // Without the restart the elapsed time would stay above the limit, and each further row would
    // cost a whole frame.
    budget.Restart();
    return NextFrame();
}

/// None when the field holds no number; otherwise the field shows what was taken.
std::optional<int> TakeClamped(InputField& input, int maximum) {
    const auto typed = ParseInt(input.Text());
    if (!typed) return std::nullopt;
    // With a maximum of 30, 45 becomes 30 and -4 becomes 0. The lower bound is applied last, so
    // even a negative maximum gives 0.
    const int value = std::max(0, std::min(*typed, maximum));
    input.SetText(std::to_string(value));
    return value;
}

}  // namespace

// Displays one card and uses it as the key when telling the list view what was clicked. The row
// never edits the card list itself, so the list view can keep cards and rows in step.
class DebugCardRow : public BaseComponent {
public:
    using ContentType = DebugCardListView::ContentType;

    // Must run before a click arrives, because the button handlers use the listener without
    // testing it. A content type other than the two tested here shows neither set of controls.
    void Setup(const CardPtr& card, ContentType contentType, DebugCardListView& list) {
        listener = list;
        SetActive(listControls, contentType == ContentType::ListControls);
        SetActive(playNextTurn, contentType == ContentType::HandControls);
        RefreshModel(card);
    }

    // Also called when two cards swap places, so a row may show different cards during its life. A
    // null card hides the view and leaves a placeholder text.
    void RefreshModel(const CardPtr& card) {
        cardModel = card;
        SetActive(cardView, card != nullptr);
        if (card) cardView->Populate(card);
        SetText(nameText, card ? fmt::format("Lv {} - {}", card->CardLevel, card->DisplayName) : "No Card Data");
    }

private:
    void Bind(Binder& bind) override {
        bind("card", cardView);
        bind("cardSummary", nameText);
        bind("listControls", listControls);
        bind("playNextTurn", playNextTurn);
        bind.OnClick("powerInfo", &DebugCardRow::ShowPowerInfo);
        // The handlers read cardModel at the time of the click, so after a swap they act on the
        // card now shown.
        bind.OnClick("up", [this] { listener->ReorderCardUp(cardModel); });
        bind.OnClick("down", [this] { listener->ReorderCardDown(cardModel); });
        bind.OnClick("remove", [this] { listener->RemoveCardFromList(cardModel); });
    }

    void Awake() override {
        playNextTurn->OnValueChanged.Subscribe(
            this, [this](bool isOn) { listener->PlayNextTurnToggleChanged(cardModel, isOn); });
    }

    void ShowPowerInfo() const {
        // Tests the card first, since the power lookup reads from it.
        if (!cardModel || !BattlePowersHandler::GetPower(cardModel->FusionAbility)) return;
        ShowSmallPopup(
            Constants::GetLocalizedDescriptionForFusionAbility(cardModel->FusionAbility, cardModel->GetFusionRank()));
    }

    Ref<CardUIView> cardView;
    Ref<Label> nameText;
    Ref<Node> listControls;
    Ref<Toggle> playNextTurn;
    Ref<DebugCardListView> listener;
    CardPtr cardModel;
};

REGISTER_COMPONENT(DebugCardRow);
REGISTER_COMPONENT(DebugCardListView);

void DebugCardListView::Bind(Binder& bind) {
    bind.Attribute("cardRowTemplate", cardRowTemplate);
}

// Shares the list with the caller, so later moves and removals change the caller's cards and not a
// copy.
Task<std::vector<Ref<DebugCardRow>>> DebugCardListView::SetupAsync(std::shared_ptr<CardList> cards, ContentType type) {
    cardListSource = cards;
    contentType = type;
    // The old references go before their nodes are destroyed, so rows never points at destroyed
    // rows.
    rows.clear();
    GetNode().DestroyChildren();
    FillBudget budget;
    // Walks a copy: a click during a pause can change the list, which would invalidate iterators
    // into the original.
    for (const CardPtr& card : CardList(*cards)) {
        InsertCardRow(card, -1);
        co_await Breathe(budget);
    }
    co_return rows;
}

// A negative index, or one past the last row, appends.
void DebugCardListView::InsertCardRow(const CardPtr& card, int index) {
    auto& row = cardRowTemplate.Instantiate<DebugCardRow>(&GetNode());
    row.Setup(card, contentType, *this);
    const bool isLast = index < 0 || index >= std::ssize(rows);
    // Must come before the emplace, while rows[index] is still the old row. Inserting at 1 into A,
    // B, C takes B's place and gives A, new, B, C.
    if (!isLast) row.GetNode().SetSiblingIndex(rows[index]->GetNode().SiblingIndex());
    rows.emplace(isLast ? rows.end() : rows.begin() + index, row);
}

// Takes the card by value because the caller passes a row's own cardModel, which RefreshModel
// overwrites here.
void DebugCardListView::Move(CardPtr card, int step) {
    CardList& cards = *cardListSource;
    const auto from = std::ranges::find(cards, card) - cards.begin();
    const auto to = from + step;
    // Also catches a card that is not in the list, since from then equals the size. Moving the
    // first card up gives to = -1 and stops as well.
    if (std::min(from, to) < 0 || std::max(from, to) >= std::ssize(cards)) return;
    std::swap(cards[from], cards[to]);
    // The rows stay where they are and only exchange their contents.
    for (const auto index : {from, to}) rows.at(index)->RefreshModel(cards[index]);
}

// The card is a copy, so it does not depend on the row that is destroyed below.
void DebugCardListView::RemoveCardFromList(CardPtr card) {
    CardList& cards = *cardListSource;
    const auto index = std::ranges::find(cards, card) - cards.begin();
    if (index == std::ssize(cards)) return;
    // The node is reached through rows, so it has to be destroyed before the entry is erased. Both
    // lists then lose the same index, which keeps row n showing card n.
    rows.at(index)->GetNode().Destroy();
    rows.erase(rows.begin() + index);
    cards.erase(cards.begin() + index);
    OnCardRemovedFromSource.Raise();
}

void DebugCardListView::PlayNextTurnToggleChanged(const CardPtr& card, bool isOn) {
    if (contentType != ContentType::HandControls) return;
    if (isOn) {
        selectedCards.insert(card);
    } else {
        selectedCards.erase(card);
    }
    // Sends the whole selection, not just the card that changed.
    OnSelectedCardsChanged.Raise(selectedCards);
}

REGISTER_COMPONENT(DebugCombatantStats);

void DebugCombatantStats::Bind(Binder& bind) {
    bind("health", healthText);
    bind("comboPoints", comboPointsText);
    bind("healthInput", healthInput);
    bind("comboPointsInput", comboPointsInput);
    bind.OnClick("update", &DebugCombatantStats::Apply);
}

// The combatant has to be set first, because the refresh and the update button both use it
// untested.
void DebugCombatantStats::Setup(Ref<Combatant> edited) {
    combatant = std::move(edited);
    RefreshStats();
}

void DebugCombatantStats::RefreshStats() {
    SetText(healthText, fmt::format("{}/{} HP", combatant->Health(), combatant->MaxHealth));
    SetText(comboPointsText, fmt::format("{}/{} Combo Points", combatant->ComboCount(), combatant->MaxComboMeter));
}

// The two fields are independent: one without a number leaves its stat alone while the other is
// still applied. The labels are then read back from the combatant, and the event is raised even if
// neither field held a number.
void DebugCombatantStats::Apply() {
    if (const auto health = TakeClamped(*healthInput, combatant->MaxHealth)) combatant->SetHealth(*health);
    if (const auto points = TakeClamped(*comboPointsInput, combatant->MaxComboMeter)) combatant->SetComboCount(*points);
    RefreshStats();
    OnStatsUpdated.Raise();
}

class DebugStatusEffectRow : public BaseComponent {
public:
    void Setup(StatusEffectPtr shown, Ref<Combatant> owner, Action onEdited) {
        refreshHud = std::move(onEdited);
        effect = std::move(shown);
        combatant = std::move(owner);
        Refresh();
    }

private:
    void Bind(Binder& bind) override {
        bind("effectIcon", icon);
        bind("effectName", nameText);
        bind("duration", durationText);
        bind.OnClick("up", [this] { ChangeDuration(1); });
        bind.OnClick("down", [this] { ChangeDuration(-1); });
        bind.OnClick("remove", &DebugStatusEffectRow::Remove);
    }

    void Refresh() {
        SetSprite(icon, effect->GetIcon());
        SetText(nameText, fmt::format("{} - Rank[{}]", effect->PowerEffectName(), effect->ParentPowerRank()));
        SetText(durationText, fmt::format("Duration [{}]", effect->TurnsRemaining()));
    }

    void ChangeDuration(int change) {
        // The last turn cannot be taken away here: at 1, a step down would give 0 and is ignored.
        // Ending an effect is left to Remove.
        if (effect->TurnsRemaining() + change <= 0) return;
        effect->SetTurnsRemaining(effect->TurnsRemaining() + change);
        Refresh();
        refreshHud();
    }

    void Remove() {
        // Nothing erased means the effect has already left the combatant, so there is no change to
        // report.
        if (std::erase(combatant->StatusEffects, effect) == 0) return;
        // Runs before the node is destroyed, since the callback is a member of this row.
        refreshHud();
        GetNode().Destroy();
    }

    Ref<Image> icon;
    Ref<Label> nameText;
    Ref<Label> durationText;
    StatusEffectPtr effect;
    Action refreshHud;
    Ref<Combatant> combatant;
};

REGISTER_COMPONENT(DebugStatusEffectRow);
REGISTER_COMPONENT(DebugStatusEffectListView);

void DebugStatusEffectListView::Bind(Binder& bind) {
    bind.Attribute("rowTemplate", rowTemplate);
}

Task<> DebugStatusEffectListView::SetupAsync(Ref<Combatant> combatant, Action refreshHud) {
    GetNode().DestroyChildren();
    FillBudget budget;
    // Iterates a copy because Remove can erase from the combatant's effects while this loop is
    // paused.
    for (const StatusEffectPtr& effect : std::vector(combatant->StatusEffects)) {
        rowTemplate.Instantiate<DebugStatusEffectRow>(&GetNode()).Setup(effect, combatant, refreshHud);
        co_await Breathe(budget);
    }
}

REGISTER_COMPONENT(TestBattleModeSetter);

Task<std::shared_ptr<BattleMode>> TestBattleModeSetter::CreateTestBattleMode() const {
    const TaskSource<std::shared_ptr<BattleMode>> refusal;
    // Reports the refusal through the task, so it reaches the caller on awaiting instead of as an
    // exception from the call itself.
    refusal.SetFailure(std::make_exception_ptr(std::logic_error(NotOutsideEditor)));
    return refusal.GetTask();
}

JsonObject TestBattleModeSetter::GetPreseededRewards() const {
    throw std::logic_error(NotOutsideEditor);
}

REGISTER_COMPONENT(BattleEffectConfigDebug);

void BattleEffectConfigDebug::Bind(Binder& bind) {
    bind.Attribute("overrideBattleConfigEnabled", OverrideBattleConfigEnabled);
    bind.Attribute("battleEffectConfigJson", BattleEffectConfigJson);
}

std::optional<BattleEffectConfig> BattleEffectConfigDebug::GetBattleEffectConfig() const {
    if (!OverrideBattleConfigEnabled) return std::nullopt;
    // Text that does not parse is replaced by a default Json, which leaves the outcome to
    // TryFromJson.
    return TryFromJson<BattleEffectConfig>(ParseJson(BattleEffectConfigJson).value_or(Json()));
}

}  // namespace Halvery::Zelvora
