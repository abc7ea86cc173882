/*
 * Fills a popup from the parameters it was opened with: a title, a message and an optional
 * picture. The parameters are copied into the popup during initialisation, and the HUD question is
 * answered from that same copy.
 */
#include "app/messages/server_message_popup_parameters.hpp"
#include "engine/core/text.hpp"
#include "framework/assets/asset_utility.hpp"
#include "framework/popups/base_popup.hpp"
#include "player/views/currency_hud.hpp"

namespace Halvery::Vantrel::Screens {

class ServerMessagePopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("picture", image);
        bind.OnClick("ok", &BasePopup::Close);
    }

    void OnTamberUIInit() override {
        // Without parameters of this type the defaults stay, which gives empty texts and a hidden
        // picture.
        if (const auto given = GetParameters<ServerMessagePopupParameters>()) parameters = *given;
        BasePopup::OnTamberUIInit();
        SetText(titleText, parameters.Title);
        SetText(messageText, TrimEnd(parameters.Message));
        // Sprites are looked up in the art library, so the server's name cannot reach a file outside it.
        const Sprite sprite =
            parameters.Image.empty() ? Sprite() : AssetUtility::LoadSpriteFromResources(parameters.Image);
        SetSprite(image, sprite);
        SetActive(image, static_cast<bool>(sprite));
        SetPopupEventRewardParameters(parameters.AnalyticsMessage, 0, parameters.Title);
    }

    // One visible currency among the modified ones is enough; an empty set gives false.
    bool ShowHudOnTop() const override {
        return std::ranges::any_of(parameters.ModifiedCurrencies, CurrencyHUD::IsCurrencyVisible);
    }

    Ref<Image> image;
    ServerMessagePopupParameters parameters;
};

REGISTER_COMPONENT(ServerMessagePopup);

}  // namespace Halvery::Vantrel::Screens
