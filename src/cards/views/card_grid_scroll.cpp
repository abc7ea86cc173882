#include "cards/views/card_grid_scroll.hpp"

#include "engine/render/display.hpp"
#include "framework/pools/pool_manager.hpp"

namespace Halvery::Zelvora {

REGISTER_COMPONENT(CardGridScroll);

void CardGridScroll::Bind(Binder& bind) {
    bind.Self(scroll);
    bind.Attribute("spacing", spacing);
    bind.Attribute("topMargin", topMargin);
    bind.Attribute("ultraWideTopMargin", ultraWideTopMargin);
    bind.Attribute("extraRows", extraRows);
    bind.Attribute("cardObjectsAmount", cardObjectsAmount);
    bind.Attribute("forceColumnsAmount", forceColumnsAmount);
    bind.Attribute("nonWideDevicesColumns", nonWideDevicesColumns);
    bind.Attribute("wideDevicesColumns", wideDevicesColumns);
}

void CardGridScroll::Awake() {
    scroll->OnScroll.Subscribe(this, [this] { MoveWindow(false); });
}

void CardGridScroll::OnResized() {
    if (!views.empty()) LoadCards(cards, inputCallbacks);
}

void CardGridScroll::LoadCards(CardList list, CardInputCallbacks callbacks) {
    inputCallbacks = std::move(callbacks);
    ReturnToPool(views);
    MeasureCells();
    CreateViews();
    RefreshElements(std::move(list));
}

void CardGridScroll::MeasureCells() {
    const Ref<CardUIView> sample = CardUIView::Take(scroll->Content());
    elementSize = sample->GetNode().Size();
    ReturnToPool(sample);

    const Vec2 display = Global<Display>().PixelSize();
    const float ratio = display.x / display.y;
    const Rect area = scroll->Content().LocalRect();
    if (forceColumnsAmount) {
        totalColumns = ratio < WideAspectRatio ? nonWideDevicesColumns : wideDevicesColumns;
        elementScale = ((area.Width + spacing.x) / static_cast<float>(totalColumns) - spacing.x) / elementSize.x;
        elementSize *= elementScale;
    } else {
        totalColumns = std::max(1, static_cast<int>(area.Width / Pitch().x));
    }
    const float margin = ratio >= UltraWideAspectRatio ? ultraWideTopMargin : topMargin;
    firstCentre = {area.Center().x - Pitch().x * static_cast<float>(totalColumns - 1) / 2,
                   area.Max().y - margin - elementSize.y / 2};
}

void CardGridScroll::CreateViews() {
    const int visibleRows = static_cast<int>(std::ceil(scroll->Content().Height() / Pitch().y)) + extraRows;
    for (int i = 0; i < std::min(cardObjectsAmount / totalColumns, visibleRows) * totalColumns; ++i) {
        CardUIView& view = CardUIView::Take(scroll->Content(), elementScale);
        view.SetOnClick(inputCallbacks.OnClick);
        view.EnableTapAndHoldActions(inputCallbacks);
        views.emplace_back(view);
    }
}

void CardGridScroll::RefreshElements(CardList list) {
    cards = std::move(list);
    UpdateLimits();
    scroll->ResetPositionIntoLimits();
    MoveWindow(true);
}

void CardGridScroll::UpdateLimits() {
    const Node& content = scroll->Content();
    const float lastRowBottom = firstCentre.y - Pitch().y * (static_cast<float>(TotalRows()) - 0.5f) - spacing.y / 2;
    const float top = scroll->ContentOrigPos().y;
    scroll->SetMovementLimits(top, top + std::max(0.0f, content.LocalRect().Y - lastRowBottom));
}

void CardGridScroll::MoveWindow(bool refillAll) {
    const float scrolled = scroll->Content().AnchoredPosition().y - scroll->ContentOrigPos().y;
    const int firstInView = static_cast<int>(std::floor(scrolled / Pitch().y));
    const int oldTop = std::exchange(topRowLoaded, std::max(0, firstInView - extraRows / 2));
    for (int row = topRowLoaded; row < topRowLoaded + WindowRows(); ++row) {
        if (refillAll || row < oldTop || row >= oldTop + WindowRows()) PlaceRow(row);
    }
}

void CardGridScroll::PlaceRow(int row) {
    for (int column = 0; column < totalColumns; ++column) {
        CardUIView& view = *views[row % WindowRows() * totalColumns + column];
        const int index = row * totalColumns + column;
        view.SetActive(index < std::ssize(cards));
        if (index >= std::ssize(cards)) continue;
        view.GetNode().SetLocalPosition({firstCentre + Pitch() * Vec2(column, -row), 0});
        view.Populate(cards[index], BattlePlayType::None, decoration);
    }
}

}  // namespace Halvery::Zelvora
