/*
 * Fills and closes the popups that show a won card, a won currency amount or an opponent's
 * details. Each one binds its scene nodes in Bind and fills them in OnTamberUIInit from the
 * parameters it was activated with. The base class's version runs first in both. When the
 * parameters or their main content are missing, filling stops early and the popup stays open with
 * those nodes as they were.
 */
#include "adventure/screens/opponent_info_popup_parameters.hpp"
#include "adventure/screens/prize_popup_parameters.hpp"
#include "app/audio/sound_id.hpp"
#include "battle/rules/base_opponent.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/screens/card_info_popup_parameters.hpp"
#include "cards/views/base_card_view.hpp"
#include "engine/scene/binder.hpp"
#include "framework/assets/asset_utility.hpp"
#include "framework/popups/base_popup.hpp"

namespace Halvery::Vantrel::Screens {

/// A popup around one card, which a tap anywhere on its body closes.
class PrizeCardPopup : public BasePopup {
protected:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("card", cardView);
        bind.OnClick("bodyButton", &PrizeCardPopup::Close);
    }

    Ref<BaseCardView> cardView;
};

class AdventureMapPrizePopup : public PrizeCardPopup {
    // The title is the card's own name, set in OnTamberUIInit.
    bool HasStaticTitle() const override { return false; }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        const auto parameters = GetParameters<AdventureMapPrizePopupParameters>();
        if (!parameters || !parameters->Card) return;
        SetText(titleText, parameters->Card->DisplayName);
        cardView->Populate(parameters->Card);
        // The card takes its own taps, so it gets the same closing action as the body around it.
        cardView->SetOnClick([this](const CardPtr&) { Close(); }, false);
    }
};

class PrizePoolCardPopup : public PrizeCardPopup {
    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        SetTextForID(messageText, "PrizePoolCardPopup_Message");
        const auto parameters = GetParameters<PrizePoolCardPopupParameters>();
        if (!parameters || !parameters->Card) return;
        cardView->Populate(parameters->Card);
        // Here a tap on the card opens its details instead of closing the popup. Upgrade cards are
        // left out and do not react, not even with the sound.
        cardView->SetOnClick([](const CardPtr& card) {
            if (card->IsUpgrade()) return;
            PlaySound(SoundId::Card);
            ShowCardInfo(card);
        });
    }
};

class PrizePoolCurrencyPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("currency", currencyImage);
        bind("quantity", quantityText);
        bind.Attribute("dustSprite", dustSprite);
        bind.OnClick("ok", &PrizePoolCurrencyPopup::Close);
    }

    bool HasStaticTitle() const override { return false; }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        SetTextForID(titleText, "UI_PrizePoolCardPopup_Title");
        SetTextForID(messageText, "PrizePoolCurrencyPopup_Message");
        const auto parameters = GetParameters<PrizePoolCurrencyPopupParameters>();
        // The reward arrives as a name, so it is parsed back into the enum. Missing parameters and
        // an unknown name both end as an empty optional, which the next check turns into an early
        // return.
        const auto type = parameters ? ParseEnum<RewardTypes>(parameters->RewardType) : std::nullopt;
        if (!type) return;
        // Dust is the one type that swaps the sprite; for other types the image keeps the one it
        // already has. A quantity of 25 is then shown as "x25".
        if (type == RewardTypes::Dust) currencyImage->SetSprite(dustSprite);
        SetText(quantityText, fmt::format("x{}", parameters->Quantity));
    }

    Ref<Image> currencyImage;
    Ref<Label> quantityText;
    Sprite dustSprite;
};

class OpponentInfoPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("portrait", portrait);
        bind("nickname", nicknameText);
        bind("story", storyText);
    }

    bool HasStaticTitle() const override { return false; }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        const auto parameters = GetParameters<OpponentInfoPopupParameters>();
        // A null opponent ends the filling here, but OnExit still runs the exit callback, because
        // it checks the parameters and the callback alone.
        if (!parameters || !parameters->Opponent) return;
        const BaseOpponent& opponent = *parameters->Opponent;
        SetText(titleText, opponent.Name);
        SetText(nicknameText, opponent.Nickname);
        SetText(storyText, opponent.Description);
        portrait->SetSprite(AssetUtility::LoadCardArtSprite(opponent.Portrait));
    }

    // The callback runs before the base class's exit handling, and the parameters are fetched
    // again because the popup keeps no copy of its own. An absent callback is skipped.
    void OnExit() override {
        const auto parameters = GetParameters<OpponentInfoPopupParameters>();
        if (parameters && parameters->OnExitCallback) parameters->OnExitCallback();
        BasePopup::OnExit();
    }

    Ref<Image> portrait;
    Ref<Label> nicknameText, storyText;
};

// Registration ties each class to its name for the scene templates. PrizeCardPopup is a shared
// base and is not registered.
REGISTER_COMPONENT(AdventureMapPrizePopup);
REGISTER_COMPONENT(PrizePoolCardPopup);
REGISTER_COMPONENT(PrizePoolCurrencyPopup);
REGISTER_COMPONENT(OpponentInfoPopup);

// The parameters share ownership of the boss, so the popup does not depend on the caller keeping
// it alive. OnTamberUIInit accepts a null boss and leaves the texts and portrait unfilled.
void ShowBossInfo(std::shared_ptr<BaseOpponent> boss) {
    OpponentInfoPopupParameters parameters;
    parameters.Opponent = std::move(boss);
    parameters.IsBoss = true;
    UI().ActivateGUI("OpponentInfoPopup", parameters);
}

}  // namespace Halvery::Vantrel::Screens
