/*
 * Shows a short tutorial that compares sample cards over four pages. The sample cards are made
 * once at the start, and their views are then hidden, shown and moved from page to page. Advance
 * drives it all: it is called once to show the first page and then by each tap on the ok button.
 * The views come from a pool and go back to it when the popup is destroyed.
 */
#include <array>

#include "cards/model/alchemy_card.hpp"
#include "cards/views/card_ui_view.hpp"
#include "framework/pools/pool.hpp"
#include "framework/screens/screen.hpp"
#include "framework/transform_utils.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

/// Four pages on what makes onyx cards special.
class OnyxTutorialPopup : public Screen {
    static constexpr int Pages = 4;

    // These values index the views, so their order must match the card array in OnTamberUIInit.
    // SampleCount stays last because it gives the array its size.
    enum Sample { OnyxFire, PlainFire, DiamondWildfire, OnyxLava, OnyxEarth, SampleCount };

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("title", titleText);
        bind("message", messageText);
        bind("cards", cardsParent);
        bind("firstPlace", firstPagePlace);
        bind.All("place", places);
        bind("characters", characters);
        bind("twins", secondPage);
        bind("comparison", laterPages);
        bind("ok/label", okText);
        bind.OnClick("ok", &OnyxTutorialPopup::Advance);
        bind.OnClick("close", &OnyxTutorialPopup::OnBackButtonPressed);
    }

    bool SendPopupEvents() const override { return true; }

    void OnTamberUIInit() override {
        // Fire is made twice because one copy becomes onyx while the other stays plain, and page 3
        // shows them side by side.
        const std::array<CardPtr, SampleCount> cards{MakeCard("Fire"), MakeCard("Fire"), MakeCard("Wildfire"),
                                                     MakeCard("Lava"), MakeCard("Earth")};
        cards[OnyxFire]->BoostToOnyx(false);
        cards[DiamondWildfire]->BoostToDiamond();
        cards[OnyxLava]->BoostToOnyx(true);
        cards[OnyxEarth]->BoostToOnyx(false);
        for (const CardPtr& card : cards) {
            views.emplace_back(CardUIView::Take(*cardsParent));
            views.back()->Populate(card, CurrentPlayer(), BattlePlayType::None);
        }
        Advance();
    }

    void OnUIDestroy() override {
        // Place gives the views the transforms of their places. Without this reset the next user
        // of the pool would receive them moved.
        for (const auto& view : views) TransformUtils::ResetProperties(view->GetNode());
        ReturnToPool(views);
    }

    void Advance() {
        // The counter starts at 0, so the first call shows page 1. A tap on page 4 closes the
        // popup.
        if (currentStep >= Pages) return Deactivate();
        const int page = ++currentStep;
        SetTextForID(titleText, "OnyxTutorial_Title");
        SetTextForID(messageText, fmt::format("OnyxTutorial_{}", page));
        SetTextForID(okText, page == Pages ? "UI_Common_Ok" : "UI_Common_Next");
        SetActive(characters, page == 1);
        SetActive(secondPage, page == 2);
        SetActive(laterPages, page >= 3);

        // The views are shared between pages, so all are hidden before the page picks its own.
        // Page 2 shows none of them.
        for (const auto& view : views) view->SetActive(false);
        if (page == 1) Place(OnyxFire, *firstPagePlace);
        if (page == 3) PlaceRow({PlainFire, DiamondWildfire, OnyxFire});
        if (page == 4) PlaceRow({OnyxFire, OnyxLava, OnyxEarth});
    }

    void Place(Sample sample, const Node& place) {
        views[sample]->SetActive(true);
        TransformUtils::Copy(place, views[sample]->GetNode());
    }

    void PlaceRow(const std::array<Sample, 3>& samples) {
        // Samples fill the places from the first on, so the layout must supply at least three.
        for (std::size_t i = 0; i < samples.size(); ++i) Place(samples[i], *places.at(i));
    }

    Ref<Label> titleText, messageText, okText;
    Ref<Node> cardsParent, firstPagePlace, characters, secondPage, laterPages;
    std::vector<Ref<Node>> places;
    std::vector<Ref<CardUIView>> views;
    int currentStep = 0;
};

REGISTER_COMPONENT(OnyxTutorialPopup);

}  // namespace Halvery::Vantrel
