/*
 * Lays cards out in a grid and scrolls through them with a limited set of pooled views. LoadCards
 * measures a cell, creates whole rows of views and sets the scroll limits; after that OnScroll
 * moves one row at a time from one end of the loaded window to the other. The views stay put in
 * the views vector, while viewOrder records which view fills which slot. That order, topRowLoaded
 * and bottomRowLoaded have to change together, since RefreshElements derives card indices from
 * them.
 */
#include "cards/views/card_grid_scroll.hpp"

#include <algorithm>
#include <cmath>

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
    scroll->OnScroll.Subscribe(this, &CardGridScroll::OnScroll);
}

void CardGridScroll::OnResized() {
    if (views.empty()) return;
    // The new layout starts from the first row, where its views are.
    scroll->Content().SetAnchoredPosition(scroll->ContentOrigPos());
    // The by-value parameters copy both members before LoadCards assigns to them, so passing the
    // members themselves works.
    LoadCards(cards, inputCallbacks);
}

void CardGridScroll::LoadCards(CardList list, CardInputCallbacks callbacks) {
    cards = std::move(list);
    inputCallbacks = std::move(callbacks);
    ReturnToPool(views);
    viewOrder.clear();
    // Has to come before TotalRows and Pitch are used, as it sets the column count and cell size
    // they depend on.
    MeasureCells();
    totalRows = TotalRows();
    topRowLoaded = bottomRowLoaded = 0;
    // With a content height of 1000, a pitch of 300 and 2 extra rows, this is 4 + 2 = 6.
    visibleRows = static_cast<int>(std::ceil(scroll->Content().Height() / Pitch().y)) + extraRows;
    CreateViews();
    UpdateLimits();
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
        // Solves for the scale at which the columns and the gaps between them fill the width. For
        // a width of 1000, 4 columns and a spacing of 10, a cell becomes 1010 / 4 - 10 = 242.5
        // wide.
        elementScale = ((area.Width + spacing.x) / static_cast<float>(totalColumns) - spacing.x) / elementSize.x;
        elementSize *= elementScale;
    } else {
        // At least one column, because the column count is a divisor in TotalRows and CreateViews.
        totalColumns = std::max(1, static_cast<int>(area.Width / Pitch().x));
    }
    const float margin = ratio >= UltraWideAspectRatio ? ultraWideTopMargin : topMargin;
    firstCentre = {area.Center().x - Pitch().x * static_cast<float>(totalColumns - 1) / 2,
                   area.Max().y - margin - elementSize.y / 2};
}

void CardGridScroll::CreateViews() {
    // Rounds down to whole rows, which RecycleRow relies on: 30 objects in 4 columns give 28 views
    // in 7 rows.
    const int amount = cardObjectsAmount / totalColumns * totalColumns;
    for (int i = 0; i < amount; ++i) {
        CardUIView& view = CardUIView::Take(scroll->Content(), elementScale);
        view.GetNode().SetLocalPosition({firstCentre + Pitch() * Vec2(i % totalColumns, -(i / totalColumns)), 0});
        view.SetOnClick(inputCallbacks.OnClick);
        view.EnableTapAndHoldActions(inputCallbacks);
        Fill(view, i);
        views.emplace_back(view);
        viewOrder.push_back(i);
        bottomRowLoaded = i / totalColumns;
    }
}

void CardGridScroll::UpdateLimits() {
    const float top = scroll->ContentOrigPos().y;
    // Compares with the rows needed to cover the height, without the extra ones. From that count
    // upwards the rows are at least as tall as the content, so the lower limit cannot fall before
    // the top one.
    const bool fits = totalRows < visibleRows - extraRows;
    const float rows = static_cast<float>(totalRows);
    scroll->SetMovementLimits(top, fits ? top : top + rows * Pitch().y - scroll->Content().Height());
}

int CardGridScroll::FirstRowInView() const {
    const float scrolled = scroll->Content().AnchoredPosition().y - scroll->ContentOrigPos().y;
    // Pulling the list past its top gives a negative offset, which counts as row 0.
    return std::max(0, static_cast<int>(std::floor(scrolled / Pitch().y)));
}

void CardGridScroll::OnScroll() {
    if (totalRows == 1 || cards.empty()) return;
    RecycleRow(scroll->CurrentVelocity() > 0);
}

bool CardGridScroll::RecycleRow(bool downwards) {
    if (views.empty()) return false;
    const int firstInView = FirstRowInView();
    const auto columns = static_cast<std::ptrdiff_t>(totalColumns);
    // Moves a row down only once extraRows rows lie above the view. The bottom row may reach
    // totalRows, one past the last card row, and Fill hides its views.
    if (downwards && firstInView - topRowLoaded >= extraRows && bottomRowLoaded != totalRows) {
        ++topRowLoaded;
        ++bottomRowLoaded;
        // With 2 columns, an order of 0 1 2 3 4 5 becomes 2 3 4 5 0 1, and views 0 and 1 are then
        // placed as the new bottom row.
        std::ranges::rotate(viewOrder, viewOrder.begin() + columns);
        PlaceRow(bottomRowLoaded, std::span(viewOrder).last(columns));
        return true;
    }
    if (!downwards && topRowLoaded > 0 && firstInView - topRowLoaded < extraRows) {
        --topRowLoaded;
        --bottomRowLoaded;
        std::ranges::rotate(viewOrder, viewOrder.end() - columns);
        PlaceRow(topRowLoaded, std::span(viewOrder).first(columns));
        return true;
    }
    return false;
}

void CardGridScroll::RefreshElements(CardList list) {
    cards = std::move(list);
    if (const int rows = TotalRows(); rows != totalRows) {
        const bool grew = rows > totalRows;
        totalRows = rows;
        UpdateLimits();
        scroll->ResetPositionIntoLimits();
        // One row at a time would leave the rows now in view empty when the list shrank under a scrolled grid.
        while (RecycleRow(grew)) {
        }
    }
    // Refills each slot, not just the recycled rows, since the new list may differ anywhere.
    for (std::size_t k = 0; k < viewOrder.size(); ++k)
        Fill(*views[viewOrder[k]], totalColumns * topRowLoaded + static_cast<int>(k));
}

void CardGridScroll::PlaceRow(int row, std::span<const int> viewNumbers) {
    for (int column = 0; column < std::ssize(viewNumbers); ++column) {
        CardUIView& view = *views[viewNumbers[column]];
        view.GetNode().SetLocalPosition({firstCentre + Pitch() * Vec2(column, -row), 0});
        Fill(view, row * totalColumns + column);
    }
}

void CardGridScroll::Fill(CardUIView& view, int index) {
    // Slots past the end of the list are hidden but stay in the window, ready for a longer list.
    const bool shown = index < std::ssize(cards);
    view.SetActive(shown);
    if (shown) view.Populate(cards[index], BattlePlayType::None, decoration);
}

}  // namespace Halvery::Zelvora
