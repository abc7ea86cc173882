#pragma once

#include "cards/views/card_input.hpp"
#include "cards/views/card_thumbnail_view.hpp"
#include "framework/base_component.hpp"
#include "framework/lists/data_list.hpp"

namespace Halvery::Zelvora {

struct MiniCardEntryModel {
    CardPtr CardModel;
    CardInputCallbacks InputCallbacks;
};

/// One card of the deck being edited, as a compact row.
class MiniCardEntryView : public BaseComponent, public IDataUIElement<MiniCardEntryModel> {
public:
    static constexpr std::string_view LEVEL_TEXT_PREFIX = "Lv <size=40px>";

    void Populate(const MiniCardEntryModel& entry) override;

private:
    struct Colors {
        Color Background, ImageBackground;
    };

    void Bind(Binder& bind) override;
    void Awake() override;

    Ref<ClickTapAndHoldHandler> input;
    Ref<CardThumbnailView> cardThumbnail;
    Ref<Label> cardNameText, attackText, defenseText, levelText;
    Ref<Image> powerOrCategoryIcon, backgroundImage, characterBackgroundImage;
    /// In the order of the rarities.
    std::vector<Ref<Node>> badges;
    Colors championColors, actionColors, finalFormColors;
    MiniCardEntryModel model;
};

class MiniCardEntryList : public DataList<MiniCardEntryView, MiniCardEntryModel> {};

/// The deck's side of the editor: its list, in the area where cards are dropped.
class DeckContainer : public BaseComponent {
public:
    MiniCardEntryList& DeckEntryList() const { return *list; }
    Node& DeckAreaRect() const { return GetNode(); }

private:
    void Bind(Binder& bind) override { bind("entries", list); }

    Ref<MiniCardEntryList> list;
};

/// A message over the editor that hides itself.
class PelkOverlayMessage : public BaseComponent {
public:
    void Show(std::string message, std::string details = {});
    void HideImmediately() { SetActive(false); }
    bool IsShowing() const { return GetNode().ActiveSelf(); }

private:
    void Bind(Binder& bind) override;
    Routine HideLater();

    Ref<Label> messageText, detailsText;
    Seconds messageDuration{2.25};
};

}  // namespace Halvery::Zelvora
