/*
 * Fills the rows of the deck being edited and shows a brief message over the editor. A row keeps
 * its own copy of the entry it was last given. Populate draws from that copy and the input
 * callbacks set up in Awake read it when they fire, so a row given another card needs no new
 * handlers.
 */
#include "cards/views/deck_list_views.hpp"

#include "app/asset_utility.hpp"
#include "cards/model/alchemy_card.hpp"

namespace Halvery::Zelvora {

REGISTER_COMPONENT(MiniCardEntryView);
REGISTER_COMPONENT(MiniCardEntryList);
REGISTER_COMPONENT(DeckContainer);
REGISTER_COMPONENT(PelkOverlayMessage);

void MiniCardEntryView::Bind(Binder& bind) {
    bind.Self(input);
    bind.Self(backgroundImage);
    bind("thumbnail", cardThumbnail);
    bind("thumbnailBackground", characterBackgroundImage);
    bind("name", cardNameText);
    bind("attack", attackText);
    bind("defense", defenseText);
    bind("level", levelText);
    bind("icon", powerOrCategoryIcon);
    bind.All("badge", badges);
    // Each kind of card has its own pair of attributes: champion reads championBackgroundColor and
    // championImageBackgroundColor.
    for (const auto& [type, colors] :
         {std::pair{"champion", &championColors}, {"action", &actionColors}, {"finalForm", &finalFormColors}}) {
        bind.Attribute(fmt::format("{}BackgroundColor", type), colors->Background);
        bind.Attribute(fmt::format("{}ImageBackgroundColor", type), colors->ImageBackground);
    }
}

void MiniCardEntryView::Awake() {
    // The callbacks may give this row another model, so each works on a copy.
    input->OnClickCallback = [this] {
        const MiniCardEntryModel entry = model;
        entry.InputCallbacks.OnClick(entry.CardModel);
    };
    input->OnTapAndReleasedCallback = [this](Vec2 point) {
        const MiniCardEntryModel entry = model;
        entry.InputCallbacks.OnTapAndHoldFinished(entry.CardModel, point);
    };
    input->OnTapAndHoldStartedCallback = [this](Vec2 point) {
        model.InputCallbacks.OnTapAndHoldStarted(model.CardModel, point);
    };
    input->OnTapAndHoldDragCallback = [this](Vec2 point) { model.InputCallbacks.OnTapAndHoldDrag(point); };
    input->SetDetectTapAndHold(true);
}

void MiniCardEntryView::Populate(const MiniCardEntryModel& entry) {
    model = entry;
    // An entry must carry a card, since everything below reads through it.
    const AlchemyCard& card = *model.CardModel;
    SetText(cardNameText, card.DisplayName);
    SetText(attackText, card.AttackPower);
    SetText(defenseText, card.DefensePower);
    // The prefix ends in an opening size tag, so the size applies to the number and not to the
    // letters before it.
    SetText(levelText, fmt::format("{}{}", LEVEL_TEXT_PREFIX, card.CardLevel));
    cardThumbnail->Populate(card.CardImage);
    // A badge's position is its rarity index, so index 2 lights badges[2] and turns the others
    // off. An index past the end leaves all of them off.
    for (int rarity = 0; rarity < std::ssize(badges); ++rarity) badges[rarity]->SetActive(rarity == card.RarityIndex());

    // A champion has no icon. An action card shows its category, and what is left shows its fusion
    // ability.
    SetActive(powerOrCategoryIcon, !card.IsChampionCard());
    if (card.IsActionCard()) {
        SetSprite(powerOrCategoryIcon, AssetUtility::LoadActionCategoryIcon(card.ActionCategory));
    } else if (!card.IsChampionCard()) {
        SetSprite(powerOrCategoryIcon, AssetUtility::LoadFusionIconSpriteForFusionType(card.FusionAbility));
    }
    const Colors& colors = card.IsChampionCard() ? championColors
                           : card.IsActionCard() ? actionColors
                                                 : finalFormColors;
    SetColor(backgroundImage, colors.Background);
    SetColor(characterBackgroundImage, colors.ImageBackground);
}

void PelkOverlayMessage::Bind(Binder& bind) {
    bind("text", messageText);
    bind("details", detailsText);
    bind.Attribute("messageDuration", messageDuration);
}

void PelkOverlayMessage::Show(std::string message, std::string details) {
    // Emptiness is tested before the text is moved, since a moved-from string has no dependable
    // content.
    SetActive(detailsText, !details.empty());
    SetText(detailsText, std::move(details));
    SetText(messageText, std::move(message));
    SetActive(true);
    HideLater();
}

// Show does not wait for this: it returns at the first suspension, and the hiding follows after
// messageDuration.
Routine PelkOverlayMessage::HideLater() {
    co_await Delay(messageDuration);
    HideImmediately();
}

}  // namespace Halvery::Zelvora
