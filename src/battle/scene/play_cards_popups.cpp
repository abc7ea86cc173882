/*
 * Asks the player to confirm a pressed hand card and reports the answer through callbacks in the
 * shared parameters: a play with up to two hand indices, or a cancellation. The base popup fetches
 * the parameters, holds a lock that lets one action through, and runs tutorial messages. One popup
 * builds on it with two frames and a preview of the combined card, redrawn after each accepted
 * selection from the frame indices and the marks on the hand icons. The other shows a single final
 * form with a toggle that decides whether its power is paid for. Both must run the base setup
 * first, since everything else reads the battle through the parameters.
 */
#include "app/asset_utility.hpp"
#include "app/audio/sound_id.hpp"
#include "app/data/constants.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/rules/battle_powers_handler.hpp"
#include "battle/scene/battle_popup_parameters.hpp"
#include "battle/scene/card_icon_comboable_view.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/views/card_view.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/panel.hpp"
#include "framework/screens/screen.hpp"
#include "home/tutorial/tutorial_highlight_element.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

constexpr int NoCard = CardPlay::NoCard;
// Stored as a tutorial's step once its message has been read. The checks below show a message only
// while the step is 0, or in some cases 0 or less, so this value keeps it from coming back.
constexpr int Completed = TutorialManager::FTUEStepsCompleted;

TutorialManager& Tutorials() {
    return TutorialManager::Instance();
}

}  // namespace

/// A popup that answers a pressed hand card with one action: a play, or a cancellation.
class BattleBasePlayCardsPopup : public Screen {
protected:
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("title", titleText);
        bind("cancel", cancelButton);
        bind("play", playButton);
        bind.OnClick("cancel", &BattleBasePlayCardsPopup::ClosePopup);
        bind.Attribute("allowActionDelay", allowActionDelay);
    }

    bool SendPopupEvents() const override { return true; }

    // Derived popups call this before their own setup, because GetBattle(), Hand() and
    // UsableOrbs() all dereference the parameters fetched here.
    void OnTamberUIInit() override {
        parameters = GetParameters<BattlePlayCardsParameters>();
        // Not awaited, so the rest of the setup carries on while the lock is still held.
        UnlockActionsSoon();
        // The message sets tutorialMode, which the final form popup checks afterwards so as not to
        // open a second message over this one. With 2 usable orbs nothing is shown and the step
        // stays 0, so a later popup can still show it.
        if (!GetBattle().IsTestBattle() && Tutorials().MainTutorialCompleted() &&
            Tutorials().ComboStreakTutorialCurrentStep() == 0 && UsableOrbs() >= 3) {
            ShowTutorialMessage("ComboStreakTutorial",
                                [] { Tutorials().SetComboStreakTutorialCurrentStep(Completed); });
        }
    }

    void OnBackButtonPressed() override {
        if (!tutorialMode) ClosePopup();
    }

    // Runs whether the popup ended in a play or a cancellation. The parameters are null if the
    // popup is destroyed before its setup, hence the first test.
    void OnUIDestroy() override {
        if (parameters && parameters->OnDestroyCallback) parameters->OnDestroyCallback();
    }

    virtual void ClosePopup() {
        // The exchange tests and takes the lock in one step. With a delay of 0.18 seconds, a press
        // at 0.1 finds true and is dropped; one at 0.5 finds false and goes through, and any press
        // after it finds true again.
        if (std::exchange(executingAction, true)) return;
        Deactivate();
        parameters->OnCancel();
        PlaySound(SoundId::ButtonClick);
    }

    // A card played alone comes with NoCard as the other index. allowFusion carries the final form
    // popup's toggle, and the combo popup passes false. hidesTutorial is for the popup whose Play
    // button is itself a tutorial step, so that the tutorial goes away with the press.
    void Play(int cardIndex1, int cardIndex2, bool allowFusion, bool hidesTutorial) {
        OnCallToActionClicked();
        if (std::exchange(executingAction, true)) return;
        if (hidesTutorial && tutorialMode) TutorialScreen::Hide();
        Deactivate();
        // The lock is already taken here, which matters because the callback can change the hand:
        // DisplayComboStats reads the lock to avoid drawing from indices that no longer match.
        parameters->OnPlayCards(cardIndex1, cardIndex2, allowFusion);
    }

    // Until the player continues, tutorialMode makes the popup ignore the back button, and the
    // combo popup ignore its frames. onRead runs only on that continue, so a message that was
    // never read is not recorded as done.
    void ShowTutorialMessage(std::string messageId, Action onRead) {
        tutorialMode = true;
        TutorialScreen::Show(TutorialMessage{.DialogueID = std::move(messageId),
                                             .ContinueCallback = KeepAlive([this, onRead = std::move(onRead)] {
                                                 tutorialMode = false;
                                                 onRead();
                                                 TutorialScreen::Hide();
                                             }),
                                             .CharacterVerticalPosition = CharacterVerticalPosition::Up});
    }

    // Valid only once OnTamberUIInit has set the parameters; there is no null check.
    BattleManager& GetBattle() const { return *parameters->BattleManager; }
    const CardList& Hand() const { return GetBattle().CombatPlayer.Hand; }
    int UsableOrbs() const { return GetBattle().CombatPlayer.ComboCount(); }

    Ref<Label> titleText;
    Ref<Button> cancelButton, playButton;
    std::shared_ptr<BattlePlayCardsParameters> parameters;
    /// A tutorial message is open over the popup.
    bool tutorialMode = false;
    /// At first, so that the press that opened the popup cannot act twice; and for good after an action.
    bool executingAction = true;

private:
    // The one place where the lock is released. An action can only begin after that release, so
    // nothing here reopens the popup once an action has taken the lock.
    Task<> UnlockActionsSoon() {
        executingAction = true;
        co_await Delay(allowActionDelay);
        executingAction = false;
    }

    Seconds allowActionDelay{0.18};
};

/// Plays a hero or an action, alone or with a partner from the hand.
class BattleComboablePopup : public BattleBasePlayCardsPopup {
    void Bind(Binder& bind) override {
        BattleBasePlayCardsPopup::Bind(bind);
        bind("leftCard", leftCard);
        bind("rightCard", rightCard);
        bind("resultCard", resultCard);
        bind("orbResult", comboOrbResultObject);
        bind("comboCounter", comboCounterText);
        bind("powerInfo", fusionPowerInfoContainer);
        bind("abilityIcon", fusionPowerIcon);
        bind("abilityDescription", fusionPowerDescription);
        bind("comboFeedback", comboFeedback);
        bind("hand", handStrip);
        bind.All("handIcon", handIcons);
        bind.Attribute("counterTextColorPositive", counterTextColorPositive);
        bind.Attribute("counterTextColorNegative", counterTextColorNegative);
        // With one frame empty, that frame's index goes out as NoCard.
        bind.OnClick("play", [this] { Play(leftIndex, rightIndex, false, true); });
        bind.OnClick("powerInfo", &BattleComboablePopup::ExplainPower);
    }

    void OnTamberUIInit() override {
        BattleBasePlayCardsPopup::OnTamberUIInit();
        // The handlers read leftIndex and rightIndex at the moment of the press, not now, so they
        // follow whatever card the frame holds by then.
        leftCard->SetOnClick(WhileAlive([this](const CardPtr&) { OnFrameClicked(leftIndex); }));
        rightCard->SetOnClick(WhileAlive([this](const CardPtr&) { OnFrameClicked(rightIndex); }));
        // The pressed card starts in the left frame and leads.
        leftIndex = firstIndex = parameters->CardIndex;
        rightIndex = NoCard;
        // Must come before StrongestPartner, which asks IsSelectable, which in turn reads the
        // marks set on the icons here.
        UpdateComboCards();
        DisplayComboStats(Tutorials().IsAutoComboSelectionAllowed() ? StrongestPartner() : NoCard);
    }

    // In the main tutorial a press before the popup has settled would close it ahead of the step it opens.
    void OnEnter() override { SetTakesInput(Tutorials().MainTutorialCompleted()); }

    void SetTakesInput(bool value) {
        for (const auto& panel : Root().Panels()) panel->SetTakesInput(value);
    }

    void OnEnterAnimationEnded() override {
        // Set even if the popup is already closing. Together with the lock it tells a popup whose
        // cards are played from one that is still opening, as the lock is held in both cases.
        enterAnimationEnded = true;
        // Played before it settled, the popup is on its way out: a message now would cover the battle and its hand.
        if (Root().IsClosing()) return;
        SetTakesInput(true);
        CheckNewUserFlow();
    }

    void OnBackButtonPressed() override {
        if (enterAnimationEnded) BattleBasePlayCardsPopup::OnBackButtonPressed();
    }

    // Null for any index outside the hand, so callers can pass the index of an empty frame, or of
    // an icon beyond the last card, and test the result.
    CardPtr HandCard(int index) const { return index >= 0 && index < std::ssize(Hand()) ? Hand()[index] : nullptr; }
    bool BothFramesFull() const { return leftIndex != NoCard && rightIndex != NoCard; }

    // Passing a frame's own index makes Select take its card out again. During a tutorial the
    // press is heard but changes nothing.
    void OnFrameClicked(int index) {
        PlaySound(SoundId::ButtonClick);
        if (!tutorialMode) DisplayComboStats(index);
    }

    // Icons beyond the end of the hand are hidden. The marks depend on firstIndex, so this has to
    // run again after every change to the frames.
    void UpdateComboCards() {
        for (int index = 0; index < std::ssize(handIcons); ++index) {
            CardIconComboableView& icon = *handIcons[index];
            const CardPtr card = HandCard(index);
            icon.SetActive(card != nullptr);
            if (!card) continue;
            icon.Populate(card, index);
            icon.SetOnClick(WhileAlive([this, index](const CardPtr&) {
                PlaySound(SoundId::ButtonClick);
                DisplayComboStats(index);
            }));
            MarkHandIcon(icon, index);
        }
    }

    // The first rule that applies decides the mark. A card that cannot combine at all is marked so
    // even when it sits in a frame, because that test comes before the highlight.
    void MarkHandIcon(CardIconComboableView& icon, int index) const {
        const ComboManager& combos = ComboManager::Instance();
        const CardPtr card = HandCard(index);
        const CardPtr first = HandCard(firstIndex);
        if (GetBattle().CombatPlayer.IsCardBanned(card)) return icon.MarkAsBanned();
        if (!combos.CardCanBeUsedInCombo(card)) return icon.MarkAsNoCombo();
        // With both frames empty there is nothing to match against, so every usable card stays
        // unmarked and can be picked.
        if (!first) return;
        if (index == leftIndex || index == rightIndex) return icon.Highlight(true);

        // Partners must differ in type, and final forms pair with nothing. If the leader is a
        // hero, another hero is marked as no combo, while an action is looked up in the
        // combinations.
        const bool typesMatch =
            !card->IsFinalFormCard() && !first->IsFinalFormCard() && card->CardType != first->CardType;
        if (!typesMatch || !combos.FindResultFromCombination(first, card)) return icon.MarkAsNoCombo();
        // The pair does have a result here, but the player has not learned it, so it gets its own
        // mark instead of no combo.
        if (combos.IsValidCombo(first, card) != ComboResults::LearnedCombo) icon.MarkAsResearchCombo();
    }

    // Answers from the marks of the last UpdateComboCards, so it is relative to the leader at that
    // time. The index must have an icon, since no range is checked.
    bool IsSelectable(int index) const {
        return !handIcons[index]->IsMarkedAsNoCombo() && !handIcons[index]->IsMarkedAsReasearchCombo();
    }

    /// Null unless the two make a combo that the player has learned.
    static CardPtr ComboResult(const CardPtr& first, const CardPtr& second) {
        const ComboManager& combos = ComboManager::Instance();
        const auto name = combos.FindResultFromCombination(first, second);
        if (!name || combos.IsValidCombo(first, second) != ComboResults::LearnedCombo) return nullptr;
        return combos.CreateComboResultCard(first, second, *name);
    }

    // Tries each selectable card with the leader and keeps the one whose result has the highest
    // total power. A tie goes to the lower index: totals of 12, 15 and 15 at 1, 2 and 3 give 2. A
    // result with no power above 0 is passed over, and without candidates the answer is NoCard.
    int StrongestPartner() const {
        int partner = NoCard;
        int bestScore = 0;
        for (int index = 0; index < std::ssize(Hand()); ++index) {
            const CardPtr result = index != firstIndex && IsSelectable(index)
                                       ? ComboResult(HandCard(firstIndex), HandCard(index))
                                       : nullptr;
            if (!result || result->TotalPower() <= bestScore) continue;
            bestScore = result->TotalPower();
            partner = index;
        }
        return partner;
    }

    // Applies a press on a hand card or a frame, then redraws everything that depends on it;
    // NoCard only redraws. The first call comes from the setup while the lock is still held, and
    // gets through because the enter animation has not ended.
    void DisplayComboStats(int selected) {
        // Once the cards are played the hand has changed under the closing popup.
        if (executingAction && enterAnimationEnded) return;
        SetText(titleText, "Combo Result");
        fusionPowerInfoContainer->SetActive(false);
        if (selected != NoCard) {
            // Also covers a leader that cannot combine with anything: its own icon is marked, so
            // it cannot be taken out of its frame.
            if (!IsSelectable(selected)) return;
            Select(selected);
        }
        // Select may have changed the leader, so the marks are renewed before the next press is
        // judged by them.
        UpdateComboCards();
        ShowFrames();
        ShowResult();
    }

    /// A card in a frame leaves it. Any other takes an empty frame, or else the partner's.
    void Select(int index) {
        // With 2 leading on the left and 4 on the right, pressing 2 empties the left frame and
        // makes 4 the leader without moving it. Pressing 5 next fills the left frame, and 4 still
        // leads.
        if (index == rightIndex) {
            rightIndex = NoCard;
            firstIndex = leftIndex;
        } else if (index == leftIndex) {
            leftIndex = NoCard;
            firstIndex = rightIndex;
        } else {
            // With both frames full the leader stays and its partner is replaced. If 4 leads on
            // the right and 5 is on the left, pressing 1 puts it on the left.
            const bool takesLeft = BothFramesFull() ? firstIndex != leftIndex : leftIndex == NoCard;
            (takesLeft ? leftIndex : rightIndex) = index;
            if (firstIndex == NoCard) firstIndex = index;
        }
    }

    static void ShowCard(CardView& view, const CardPtr& card, BattlePlayType playType = BattlePlayType::None) {
        view.SetActive(card != nullptr);
        view.Populate(card, playType);
    }

    void ShowFrames() {
        ShowCard(*leftCard, HandCard(leftIndex));
        ShowCard(*rightCard, HandCard(rightIndex));
        comboFeedback->SetActive(BothFramesFull());
        // Select leaves firstIndex at NoCard only when both frames are empty, so a single card in
        // either frame is enough to play.
        playButton->SetInteractable(firstIndex != NoCard);
    }

    void ShowResult() {
        const CardPtr first = HandCard(firstIndex);
        comboOrbResultObject->SetActive(first != nullptr);
        // The partner is whichever frame the leader is not in. The leader is passed first, as in
        // the lookups that marked the icons.
        if (BothFramesFull()) return ShowCombo(first, HandCard(firstIndex == leftIndex ? rightIndex : leftIndex));

        // The preview shows a copy with the card's status effects carried over, so the hand's own
        // card is not the one on display. With both frames empty the copy is null and the view is
        // hidden.
        const CardPtr copy = first ? AlchemyCard::CopyCard(first) : nullptr;
        if (copy) copy->InheritStatusEffects(first);
        ShowCard(*resultCard, copy);
        // What the play does to the orbs: an action alone spills them all, a hero alone leaves them be.
        const int spilt = first && first->IsActionCard() ? UsableOrbs() : 0;
        // An action with 4 usable orbs reads -4. A hero, or an action with no orbs to lose, reads
        // +0.
        SetText(comboCounterText, fmt::format("{}{}", spilt > 0 ? '-' : '+', spilt));
        comboCounterText->SetColor(counterTextColorNegative);
    }

    void ShowCombo(const CardPtr& first, const CardPtr& second) {
        const CardPtr result = ComboResult(first, second);
        if (!result) return;
        ShowCard(*resultCard, result, BattlePlayType::ComboCard);
        // One orb for the combo and one more for each fused card, so +1, +2 or +3.
        SetText(comboCounterText, fmt::format("+{}", 1 + first->IsFused() + second->IsFused()));
        comboCounterText->SetColor(counterTextColorPositive);

        const std::string& power = result->FusionAbility;
        // Without an active power that the handler knows, the title and the hidden power panel
        // stay as DisplayComboStats reset them.
        if (!result->CanActivateFusionPower() || !BattlePowersHandler::GetPower(power)) return;
        const std::string powerName = BattlePowersHandler::GetPowerDisplayName(power);
        fusionPowerInfoContainer->SetActive(true);
        fusionPowerIcon->SetSprite(AssetUtility::LoadFusionIconSpriteForFusionType(power));
        SetText(titleText, powerName);
        SetText(fusionPowerDescription,
                powerName + ": " + BattlePowersHandler::GetLocalizedPowerDescriptionWithCardStats(*result));
    }

    void ExplainPower() const {
        const CardPtr& card = resultCard->CurrentModel();
        if (!card) return;
        GenericSmallPopupParameters explanation;
        explanation.Message =
            BattlePowersHandler::GetLocalizedPowerDescription(card->FusionAbility, card->GetFusionRankFromLevel());
        explanation.Delay = Seconds(999);
        UI().ActivateGUI("GenericSmallPopup", explanation);
    }

    // Opens at most one message, and does nothing in a test battle. An unfinished main tutorial
    // takes precedence over both messages.
    void CheckNewUserFlow() {
        if (GetBattle().IsTestBattle()) return;
        if (!Tutorials().MainTutorialCompleted()) {
            // No message callback clears this during the main tutorial, so the back button and the
            // frames stay inert, and Play hides the tutorial.
            tutorialMode = true;
            return ProgressNextStep();
        }
        const CardPtr lone = BothFramesFull() ? nullptr : HandCard(firstIndex);
        // Warns only when the play would cost something: an action on its own while there are orbs
        // to spill.
        if (Tutorials().NoComboTutorialCurrentStep() <= 0 && UsableOrbs() > 0 && lone && lone->IsActionCard()) {
            ShowTutorialMessage("NoComboTutorial", [] { Tutorials().SetNoComboTutorialCurrentStep(Completed); });
        } else if (Tutorials().AutoComboTutorialCurrentStep() <= 0 && BothFramesFull()) {
            ShowTutorialMessage("AutoComboTutorial", [] { Tutorials().SetAutoComboTutorialCurrentStep(Completed); });
        }
    }

    void ProgressNextStep() {
        const MainTutorialStep step = Tutorials().MainTutorialCurrentStep();
        if (step != MainTutorialStep::BattleChampionCardPlay_7 && step != MainTutorialStep::BattleActionCardPlay_11)
            return;

        // Parents are lifted so that the whole frame is highlighted with its card. In the action
        // step the two card frames go in front, giving left, right, result, play, and cancelling
        // is switched off so that playing is the way on.
        std::vector<Ref<Node>> lifted{resultCard->GetNode().Parent(), playButton->GetNode()};
        if (step == MainTutorialStep::BattleActionCardPlay_11) {
            cancelButton->SetInteractable(false);
            lifted.insert(lifted.begin(), {leftCard->GetNode().Parent(), rightCard->GetNode().Parent()});
        }
        TutorialScreen::Show(
            TutorialStep{.FtueKey = TutorialManager::FTUEMainTutorial,
                         .HighlightObjectsList = std::move(lifted),
                         .ArrowPosition = playButton->GetComponent<TutorialHighlightElement>()->ArrowPosition()});
        Tutorials().AdvanceFTUEStep();
    }

    Ref<CardView> leftCard, rightCard, resultCard;
    Ref<Node> comboOrbResultObject, fusionPowerInfoContainer, comboFeedback, handStrip;
    Ref<Label> comboCounterText, fusionPowerDescription;
    Ref<Image> fusionPowerIcon;
    std::vector<Ref<CardIconComboableView>> handIcons;
    Color counterTextColorPositive, counterTextColorNegative;

    // Hand indices. The two differ unless both are NoCard, and firstIndex equals one of them
    // whenever either frame is full.
    int leftIndex = NoCard, rightIndex = NoCard;
    /// The card that was picked first, which leads the combo.
    int firstIndex = NoCard;
    bool enterAnimationEnded = false;
};

/// Plays a final form, with or without paying for its power.
class BattleFinalFormPopup : public BattleBasePlayCardsPopup {
    void Bind(Binder& bind) override {
        BattleBasePlayCardsPopup::Bind(bind);
        bind("card", cardView);
        bind("abilityIcon", powerIcon);
        bind("abilityName", powerNameText);
        bind("abilityNameShadow", powerNameTextShadow);
        bind("abilityDescription", powerDescription);
        bind("costDescription", powerCostDescription);
        bind("costIcon", powerCostIcon);
        bind("cost", powerCostText);
        bind("usePower", powerToggle);
        bind("costPanel", powerCostPanel);
        bind.Attribute("titleActiveColor", titleActiveColor);
        bind.Attribute("titleInactiveColor", titleInactiveColor);
        bind.Attribute("powerActiveColor", powerActiveColor);
        bind.Attribute("powerInactiveColor", powerInactiveColor);
        bind.OnClick("play", [this] { Play(parameters->CardIndex, NoCard, powerToggle->IsOn(), false); });
    }

    void OnAwake() override { powerToggle->OnValueChanged.Subscribe(this, &BattleFinalFormPopup::RefreshActiveState); }

    // The card must be a final form; any other is logged and leaves the popup unfilled.
    void OnTamberUIInit() override {
        BattleBasePlayCardsPopup::OnTamberUIInit();
        const CardPtr card = Hand().at(parameters->CardIndex);
        if (!card->IsFinalFormCard())
            return Log::Error("[BattleFinalFormPopup] BattleFinalFormPopup cannot be used with non Final Form Cards!");

        cardView->Populate(card, BattlePlayType::None);
        projectedOrbCost = GetBattle().CombatPlayer.GetOrbCostOfPlay(card);
        SetText(powerNameText, Constants::GetTitleForFusionAbility(card->FusionAbility));
        SetText(powerNameTextShadow, Constants::GetTitleForFusionAbility(card->FusionAbility));
        SetText(powerDescription, BattlePowersHandler::GetLocalizedPowerDescriptionWithCardStats(*card));
        powerIcon->SetSprite(AssetUtility::LoadFusionIconSpriteForFusionType(card->FusionAbility));

        // A cost of 3 with 3 orbs offers the power, switched on. With 2 orbs the toggle is hidden
        // and off, so the card can still be played but goes out with allowFusion false.
        const bool affordable = UsableOrbs() >= projectedOrbCost;
        SetActive(powerToggle, affordable);
        // Set without notifying and then refreshed by hand, so the texts are drawn even if the
        // toggle already had this value.
        powerToggle->SetIsOnWithoutNotify(affordable);
        RefreshActiveState(affordable);
        // tutorialMode is already set if the base setup opened its message.
        if (tutorialMode || GetBattle().IsTestBattle()) return;
        if (!CheckFirstFinalForm(*card)) CheckFirstFuseFF(*card);
    }

    void RefreshActiveState(bool active) {
        const std::string state = active ? "Active" : "Inactive";
        const Color powerColor = active ? powerActiveColor : powerInactiveColor;
        SetTextForID(titleText, GetStringID("FusionAbility_Title_" + state));
        titleText->SetColor(active ? titleActiveColor : titleInactiveColor);
        SetTextForID(powerCostDescription, GetStringID("FusionAbility_Cost_" + state));
        powerCostDescription->SetColor(powerColor);
        powerCostIcon->SetColor(powerColor);
        // A cost of 3 reads -3 with the power on and x3 with it off.
        SetText(powerCostText, fmt::format("{}{}", active ? '-' : 'x', projectedOrbCost));
    }

    bool CheckFirstFinalForm(const AlchemyCard& card) {
        if (!Tutorials().MainTutorialCompleted() || Tutorials().FinalFormTutorialCurrentStep() != 0 ||
            card.GetComboCount() != 0 || UsableOrbs() <= 0) {
            return false;
        }
        ShowFirstTimeMessage("FinalFormTutorial", card);
        return true;
    }

    void CheckFirstFuseFF(const AlchemyCard& card) {
        if (Tutorials().FuseFFCardTutorialCurrentStep() == 0 && card.IsFused())
            ShowFirstTimeMessage("FusedTutorial", card);
    }

    // One message can settle two tutorials. A fused final form marks both as done whichever
    // message is shown, so the player does not get the other one on the next card.
    void ShowFirstTimeMessage(std::string messageId, const AlchemyCard& card) {
        ShowTutorialMessage(std::move(messageId), [fused = card.IsFused()] {
            if (fused) Tutorials().SetFuseFFCardTutorialCurrentStep(Completed);
            Tutorials().SetFinalFormTutorialCurrentStep(Completed);
        });
        PlaySound(SoundId::PoofAppear);
    }

    Ref<CardView> cardView;
    Ref<Image> powerIcon, powerCostIcon;
    Ref<Label> powerNameText, powerNameTextShadow, powerDescription, powerCostDescription, powerCostText;
    Ref<Toggle> powerToggle;
    Ref<Node> powerCostPanel;
    Color titleActiveColor, titleInactiveColor, powerActiveColor, powerInactiveColor;
    // Kept from the setup because every flip of the toggle rewrites the cost text.
    int projectedOrbCost = 0;
};

REGISTER_COMPONENT(BattleComboablePopup);
REGISTER_COMPONENT(BattleFinalFormPopup);

}  // namespace Halvery::ThaumerCore::Battle
