/*
 * Shows one card in a popup with three parts: its details, the cards it combines with, and the
 * glossary. `ShowCardInfo` passes the card in as a parameter, `OnTamberUIInit` stores it in
 * `mainCard`, and the other methods read it from there. Choosing a partner in the scroller leads
 * through `OnCardSelected` to `ShowResult`, which fills the right and the result slot. The card
 * views are taken when first needed, filled again on later choices, and given back in
 * `OnUIDestroy`.
 */
#include "app/asset_utility.hpp"
#include "app/data/constants.hpp"
#include "app/utility.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/lists/sort_utils.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/model/card_info.hpp"
#include "cards/screens/card_info_popup_parameters.hpp"
#include "cards/views/card_scroller.hpp"
#include "cards/views/card_ui_view.hpp"
#include "cards/views/power_views.hpp"
#include "engine/core/text.hpp"
#include "framework/popups/error_popup.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/screen.hpp"
#include "framework/widgets/tab.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Zelvora::Views {
namespace {

// The tutorial shows while the stored step is at most this; one more marks it as seen.
constexpr int LastTutorialStep = 100;

/// Discovered ones first, by name; an action's heroes at the level that each combo asks for.
CardList PartnersOf(const CardPtr& card, const ComboList& combos) {
    CardList partners;
    for (const ComboInfo* combo : combos) {
        partners.push_back(MakeCard(ComboManager::PartnerName(*combo, card)));
        // `MinLevel` is asked of the hero in a combo, so only hero partners are raised. At least 1
        // is asked for, which adds no step to a new card.
        if (!card->IsChampionCard()) partners.back()->IncreaseCardToLevel(std::max(combo->MinLevel, 1));
    }
    return SortUtils::SortedBy(partners, [](const CardPtr& partner) {
        const bool discovered = CurrentPlayer().IsCardDiscovered(partner->CardName());
        // False sorts before true, so discovered cards lead: (false, "ash"), (false, "bolt"),
        // (true, ""). Undiscovered cards share one key, so the order gives nothing away about
        // their names.
        return std::pair(!discovered, discovered ? ToLower(partner->DisplayName) : "");
    });
}

}  // namespace

class GlossaryPopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("glossary", glossaryContentView);
        bind.OnClick("close", &GlossaryPopup::Close);
    }

    void OnTamberUIInit() override { glossaryContentView->Populate(); }
    void Close() { Deactivate(); }

    Ref<GlossaryContentView> glossaryContentView;
};

/// One card in detail: what it is, what it combines with, and the glossary of powers.
class CardInfoPopup : public Screen {
    void Bind(Binder& bind) override;
    void OnTamberUIInit() override;
    void OnUIDestroy() override;
    void Close() { Deactivate(); }

    void InitCardInfoContent();
    void InitGlossaryContent() { glossaryContentView->Populate(); }
    void ShowAbility(const Sprite& icon, std::string title, std::string description);
    void InitCombosInfoContent();
    void ShowComboTutorial();
    void OnCardSelected(const CardPtr& partner);
    void ShowResult(const CardPtr& partner, const ComboInfo& combo, bool unlocked);
    static void ShowCard(Ref<CardUIView>& view, Node& parent, const CardPtr& card);

    Ref<Tab> combosTab;
    Ref<Node> cardInfoParent, wenkLogo, orvyLogo, quibLogo, actionLogo;
    Ref<Label> nameText, numberText, iconText, descriptionText;
    Ref<Image> iconImage;
    Ref<Node> leftCardParent, rightCardParent, resultCardParent, needsResearch, comboMessage, powerContainer;
    Ref<CardScroller> cardScroller;
    Ref<Image> rightSlotImage, resultSlotImage, powerIcon;
    Ref<Label> recipesText, powerDescriptionText;
    Ref<GlossaryContentView> glossaryContentView;

    // Set before any content is built and not null from then on; the methods below use it without
    // a test.
    CardPtr mainCard;
    // Empty until `ShowCard` first fills them. The last two stay empty if no partner is chosen.
    Ref<CardUIView> cardInfoView, mainCardView, comboCardView, resultCardView;
};

REGISTER_COMPONENT(GlossaryPopup);
REGISTER_COMPONENT(CardInfoPopup);

void CardInfoPopup::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind("combosTab", combosTab);
    bind("infoCard", cardInfoParent);
    bind("name", nameText);
    bind("number", numberText);
    bind("abilityIcon", iconImage);
    bind("abilityName", iconText);
    bind("abilityDescription", descriptionText);
    bind("wenkLogo", wenkLogo);
    bind("orvyLogo", orvyLogo);
    bind("quibLogo", quibLogo);
    bind("actionLogo", actionLogo);
    bind("leftCard", leftCardParent);
    bind("rightCard", rightCardParent);
    bind("resultCard", resultCardParent);
    // The same two names are bound above as nodes: one reference serves as the parent for the card
    // view, the other switches the slot's own picture.
    bind("rightCard", rightSlotImage);
    bind("resultCard", resultSlotImage);
    bind("partners", cardScroller);
    bind("recipes", recipesText);
    bind("needsResearch", needsResearch);
    bind("comboMessage", comboMessage);
    bind("comboPower", powerContainer);
    bind("comboPowerIcon", powerIcon);
    bind("comboPowerDescription", powerDescriptionText);
    bind("glossary", glossaryContentView);
    bind.OnClick("close", &CardInfoPopup::Close);
}

void CardInfoPopup::OnTamberUIInit() {
    const auto parameters = GetParameters<CardInfoPopupParameters>();
    if (!parameters || !parameters->CardModel) {
        // Shown empty it would sit over the screen with nothing to close it but its button.
        Log::Error("CardInfoPopup needs a card to show");
        Close();
        return;
    }
    // Must come first, as both the details and the combos are built from it.
    mainCard = parameters->CardModel;
    InitCardInfoContent();
    InitGlossaryContent();

    SetActive(combosTab, !mainCard->IsFinalFormCard());
    // A final form is the result of a combo and not a part of one, so its tab is hidden and the
    // scroller and partner views are never set up.
    if (mainCard->IsFinalFormCard()) return;
    InitCombosInfoContent();
    combosTab->OnShowCallback = WhileAlive([this](Tab&) { ShowComboTutorial(); });
}

void CardInfoPopup::OnUIDestroy() {
    // The exchange empties each member before its view goes back, so the popup keeps no reference
    // to a view that may be handed out again. Views that were never taken pass through as empty
    // references.
    for (Ref<CardUIView>* view : {&cardInfoView, &mainCardView, &comboCardView, &resultCardView})
        ReturnToPool(std::exchange(*view, {}));
    if (cardScroller) cardScroller->ForceReturnCards();
}

void CardInfoPopup::ShowCard(Ref<CardUIView>& view, Node& parent, const CardPtr& card) {
    // One view serves each slot for the life of the popup; another partner only fills it with new
    // content.
    if (!view) view = CardUIView::Take(parent);
    view->GetNode().SetSize(parent.Size());
    view->Populate(card, BattlePlayType::None);
}

void CardInfoPopup::InitCardInfoContent() {
    const AlchemyCard& card = *mainCard;
    ShowCard(cardInfoView, *cardInfoParent, mainCard);
    SetText(nameText, card.DisplayName);
    SetTextForID(numberText, "CardInfoPopup_CardNumber", {{"number", card.CardNumber}});

    // The ability area depends on the type: a final form shows its fusion ability at the card's
    // own rank, an action its category, and a hero the same orb text whatever the card.
    if (card.IsFinalFormCard()) {
        ShowAbility(AssetUtility::LoadFusionIconSpriteForFusionType(card.FusionAbility),
                    Constants::GetTitleForFusionAbility(card.FusionAbility),
                    Constants::GetLocalizedDescriptionForFusionAbility(card.FusionAbility, card.GetFusionRank()));
    } else if (card.IsActionCard()) {
        ShowAbility(AssetUtility::LoadActionCategoryIcon(card.ActionCategory),
                    Utility::GetCardActionCategoryString(card.ActionCategory),
                    Utility::GetActionCategoryDescription(card.ActionCategory));
    } else if (card.IsChampionCard()) {
        ShowAbility(AssetUtility::LoadComboIconSprite(), Localized("UpgradeAbilityInfoPopup_Orbs"),
                    Localized("UpgradeAbilityInfoPopup_OrbDescription"));
    } else {
        // A card without a usable type is reported, but the logos below are still set.
        ErrorPopup::LogAndShow(
            fmt::format("[CardInfoPopup] Card {} does not has a CardType defined!", card.CardName()));
    }

    const bool isAction = card.IsActionCard();
    actionLogo->SetActive(isAction);
    // An action hides the franchise logos even when it has a franchise, so at most one of the four
    // logos shows.
    wenkLogo->SetActive(!isAction && card.IP == AlchemyCardIP::Wenkora);
    orvyLogo->SetActive(!isAction && card.IP == AlchemyCardIP::Orvyfin);
    quibLogo->SetActive(!isAction && card.IP == AlchemyCardIP::QUIB);
}

void CardInfoPopup::ShowAbility(const Sprite& icon, std::string title, std::string description) {
    iconImage->SetSprite(icon);
    iconText->SetText(std::move(title));
    descriptionText->SetText(std::move(description));
}

void CardInfoPopup::InitCombosInfoContent() {
    ShowCard(mainCardView, *leftCardParent, mainCard);
    // These parts speak about a chosen pair, so they stay hidden until `ShowResult` runs.
    for (const Ref<Node>& part : {needsResearch, comboMessage, powerContainer}) part->SetActive(false);

    ComboManager& manager = ComboManager::Instance();
    const ComboList& combos = manager.TryGetCombosForCard(mainCard);
    // Stopping here leaves the main card in its slot and the scroller without cards.
    if (combos.empty()) {
        Log::Error("[CardInfoPopup] There is no combo info for card {}", mainCard->CardName());
        return;
    }
    // The total counts all combos of the card, learned or not, just as the scroller lists a
    // partner for each of them.
    SetTextForID(recipesText, "GlossaryPopup_CombosDiscovered",
                 {{"current", std::to_string(manager.LearnedComboCountForCard(mainCard))},
                  {"total", std::to_string(combos.size())}});

    manager.SetCurrentComboComparableCard(mainCard);
    cardScroller->Init(CardScroller::CardType::CARD_FULL, MakeDecoration({.BackMode = CardBackMode::CardLearned,
                                                                          .Banners = {CardView::Banner::Research}}));
    // The callback holds `this`, hence the `WhileAlive` wrapper, as for the tab's callback.
    cardScroller->SetOnCardClickedCallback(
        WhileAlive([this](const CardPtr& partner, BaseCardView&) { OnCardSelected(partner); }));
    cardScroller->SetCards(PartnersOf(mainCard, combos));
}

void CardInfoPopup::ShowComboTutorial() {
    TutorialManager& tutorials = TutorialManager::Instance();
    const int step = tutorials.DeckEditComboPopupTutorialCurrentStep();
    if (step > LastTutorialStep) return;
    TutorialScreen::Show(TutorialStep{.FtueKey = TutorialManager::FTUEDeckEditComboPopup,
                                      .FtueStep = step,
                                      .ContinueCallback = [] { TutorialScreen::Hide(); }});
    // Stored as soon as the tutorial is shown, not when the player continues, so opening the tab
    // again does not repeat it.
    tutorials.SetDeckEditComboPopupTutorialCurrentStep(LastTutorialStep + 1);
}

void CardInfoPopup::OnCardSelected(const CardPtr& partner) {
    // The scroller also lists undiscovered partners. Choosing one gives only a message and leaves
    // the slots as they were.
    if (!CurrentPlayer().IsCardDiscovered(partner->CardName())) {
        ShowSmallPopup(Localized("GlossaryPopup_NotOwned"));
        return;
    }
    const ComboManager& manager = ComboManager::Instance();
    const ComboInfo* combo = manager.FindComboFromCards(mainCard, partner);
    if (!combo) return;
    const bool unlocked = manager.IsComboUnlocked(*combo);

    // The main card's view stays the same from one choice to the next, so the level mark of the
    // former partner has to go first.
    mainCardView->ClearLevelReqDecoration();
    // With a `MinLevel` of 4, a level 2 hero is marked with 4; a level 5 hero is not, as its level
    // is not what keeps the combo locked. For an action the partner is the hero, already raised to
    // that level.
    if (!unlocked && mainCard->IsChampionCard() && mainCard->CardLevel < combo->MinLevel)
        mainCardView->ShowLevelReqDecoration(combo->MinLevel);

    ShowCard(comboCardView, *rightCardParent, partner);
    // The slot's own picture gives way to the card and is not needed again, since the slot stays
    // filled from here on.
    rightSlotImage->SetEnabled(false);
    // Comes after `ShowCard`, which fills the view.
    if (!unlocked) comboCardView->ShowResearchBanner();
    ShowResult(partner, *combo, unlocked);
}

void CardInfoPopup::ShowResult(const CardPtr& partner, const ComboInfo& combo, bool unlocked) {
    const CardPtr result = ComboManager::Instance().CreateComboResultCard(mainCard, partner, combo.FinalFormCard);
    ShowCard(resultCardView, *resultCardParent, result);
    resultSlotImage->SetEnabled(false);
    needsResearch->SetActive(!unlocked);
    comboMessage->SetActive(unlocked);
    powerContainer->SetActive(unlocked);
    if (!unlocked) {
        // A locked combo shows only the back of its result, and the power text is left alone
        // because its container is hidden.
        resultCardView->SetSide(BaseCardView::Side::Back);
        return;
    }

    // The power follows the hero's level, not that of the action. If the main card is an action,
    // the partner stands at the combo's `MinLevel`, so the text describes the power at that level:
    // with fusion levels 3 and 5, a `MinLevel` of 3 gives rank 1.
    const int rank = (mainCard->IsChampionCard() ? mainCard : partner)->GetFusionRankFromLevel();
    powerIcon->SetSprite(AssetUtility::LoadFusionIconSpriteForFusionType(result->FusionAbility));
    powerDescriptionText->SetText(Constants::GetLocalizedDescriptionForFusionAbility(result->FusionAbility, rank));
}

}  // namespace Halvery::Zelvora::Views

// A null card may be passed: the popup then logs an error and closes itself.
void Halvery::Vantrel::ShowCardInfo(CardPtr card) {
    CardInfoPopupParameters parameters;
    parameters.CardModel = std::move(card);
    UI().ActivateGUI(CardInfoPopupParameters::GUIName, std::move(parameters));
}
