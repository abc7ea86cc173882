/*
 * Shows one of three suggestions after a battle and opens the matching screen if the player
 * accepts. The popup parameters set the type, which then picks the picture, the texts, the key for
 * the player's stored answers and the destination. Closing records a decline under that key, and
 * leaving the popup saves the opt-out toggle under the same key.
 */
#include "battle/results/post_battle_popup_parameters.hpp"
#include "cards/views/card_ui_view.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/utility/utility.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "progression/screens/research_screen_parameters.hpp"
#include "progression/screens/upgrade_recycle_screen_parameters.hpp"
#include "shop/screens/tile_shop_screen_parameters.hpp"
#include "shop/views/shop_item_parts.hpp"

namespace Halvery::Vantrel {

/// Proposes a visit to the shop, the recycler or the lab.
class PostBattlePopup : public BasePopup {
public:
    // Also runs when the action button is pressed, because OnActionClicked() calls it before
    // opening the next screen.
    void Close() override {
        CurrentPlayer().SetDeclinedPopup(KeyText());
        BasePopup::Close();
    }

private:
    // Lowest level that gets the opt-out toggle: it is hidden at 29 and shown at 30.
    static constexpr int DoNotShowMinLevel = 30;

    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("action/label", actionText);
        bind("combo", comboObject);
        bind("pack", packImage);
        bind("card", cardView);
        bind("doNotShow", doNotShowToggle);
        bind.OnClick("action", &PostBattlePopup::OnActionClicked);
    }

    bool HasStaticTitle() const override { return false; }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        const auto parameters = GetParameters<PostBattlePopupParameters>();
        // Without parameters the type keeps its default and the bound widgets stay as they were.
        if (!parameters) return;
        type = parameters->Type;
        SetActive(comboObject, type == PostBattlePopupType::Research);
        SetActive(cardView, type == PostBattlePopupType::Recycle);
        // A Shop popup can arrive without an item, and then none of the three pictures is active.
        SetActive(packImage, type == PostBattlePopupType::Shop && parameters->Item);

        switch (type) {
            case PostBattlePopupType::Research: ShowTexts("PostBattlePopup_Research"); break;
            case PostBattlePopupType::Recycle:
                ShowTexts("PostBattlePopup_Recycle");
                cardView->Populate(parameters->Card);
                break;
            case PostBattlePopupType::Shop:
                if (!parameters->Item) break;
                ShowTexts("PostBattlePopup_Shop", {{"item", Utility::AddArticleToWord(parameters->Item->DisplayName)}});
                packImage->Populate(*parameters->Item, false, false);
                break;
        }

        // Below the minimum level the toggle is forced off as well as hidden, so OnExit() stores
        // false rather than a leftover state.
        const bool mayOptOut = CurrentPlayer().Level >= DoNotShowMinLevel;
        SetActive(doNotShowToggle, mayOptOut);
        doNotShowToggle->SetIsOn(mayOptOut && CurrentPlayer().CheckIfPackDoNotShow(KeyText()));
    }

    void OnExit() override {
        CurrentPlayer().SaveDoNotShowForPack(KeyText(), doNotShowToggle->IsOn());
        BasePopup::OnExit();
    }

    // Builds the text IDs from the prefix, for example "PostBattlePopup_Shop" gives
    // "PostBattlePopup_Shop_Title". Only the message receives the replacements.
    void ShowTexts(const std::string& prefix, const StringsReplacements& replacements = {}) {
        SetTextForID(titleText, prefix + "_Title");
        SetTextForID(messageText, prefix + "_Message", replacements);
        SetTextForID(actionText, prefix + "_Action");
    }

    // Reading and saving the opt-out must use the same key, so both go through here, as does the
    // decline record.
    std::string KeyText() const {
        if (type == PostBattlePopupType::Shop) return "Purchase";
        return type == PostBattlePopupType::Recycle ? "Recycle" : "Research";
    }

    void OnActionClicked() {
        OnCallToActionClicked();
        // The type is still read after this call, so closing must leave this object alive until
        // the handler returns.
        Close();
        if (type == PostBattlePopupType::Research) {
            ResearchScreenParameters lab;
            lab.GoToResearch = true;
            UI().ActivateGUI(ResearchScreenParameters::GUIName, lab, FlowModeEnter::DISABLE_OTHERS);
        } else if (type == PostBattlePopupType::Recycle) {
            UpgradeRecycleScreenParameters recycler;
            recycler.StartingArea = UpgradeRecycleScreenParameters::Area::Recycle;
            UI().ActivateGUI(UpgradeRecycleScreenParameters::GUIName, recycler, FlowModeEnter::DISABLE_OTHERS);
        } else {
            TileShopScreenParameters shop;
            shop.JumpToSection = SectionConfig::Sections::PACKS;
            shop.OpenedFromGUI = "PostBattlePopup";
            UI().ActivateGUIWithInternet("TileShopScreen", false, shop);
        }
    }

    Ref<Label> actionText;
    Ref<Node> comboObject;
    Ref<ShopItemPicture> packImage;
    Ref<CardUIView> cardView;
    Ref<Toggle> doNotShowToggle;
    // Until parameters are read, this default makes KeyText() return "Purchase".
    PostBattlePopupType type = PostBattlePopupType::Shop;
};

REGISTER_COMPONENT(PostBattlePopup);

}  // namespace Halvery::Vantrel
