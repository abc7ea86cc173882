#pragma once

#include <span>

#include "cards/views/card_ui_view.hpp"
#include "cards/views/vertical_scroll.hpp"

namespace Halvery::Zelvora {

/// Shows any number of cards through a fixed window of pooled views, which are reused row by row as it scrolls.
class CardGridScroll : public BaseComponent {
public:
    static constexpr float WideAspectRatio = 1.7f;
    static constexpr float UltraWideAspectRatio = 2.37f;

    void SetDecorationData(CardDecorationPtr data) { decoration = std::move(data); }
    void LoadCards(CardList list, CardInputCallbacks callbacks);
    /// Shows another list with the same views.
    void RefreshElements(CardList list);
    bool IsEmpty() const { return cards.empty(); }

private:
    void Bind(Binder& bind) override;
    void Awake() override;
    void OnResized() override;
    void OnDestroy() override { ReturnToPool(views); }

    void MeasureCells();
    void CreateViews();
    void UpdateLimits();
    void OnScroll();
    /// Moves one row of views from one end of the loaded window to the other, if the rows in view ask for it.
    bool RecycleRow(bool downwards);
    void PlaceRow(int row, std::span<const int> viewNumbers);
    void Fill(CardUIView& view, int index);
    int TotalRows() const { return (static_cast<int>(cards.size()) + totalColumns - 1) / totalColumns; }
    int FirstRowInView() const;
    Vec2 Pitch() const { return elementSize + spacing; }

    Ref<VerticalScroll> scroll;
    Vec2 spacing{};
    float topMargin = 0;
    float ultraWideTopMargin = 0;
    int extraRows = 2;
    int cardObjectsAmount = 30;
    bool forceColumnsAmount = false;
    int nonWideDevicesColumns = 4;
    int wideDevicesColumns = 5;

    CardList cards;
    CardInputCallbacks inputCallbacks;
    CardDecorationPtr decoration;
    std::vector<Ref<CardUIView>> views;
    /// Position k holds the number of the view shown in the k-th slot of the loaded window.
    std::vector<int> viewOrder;
    Vec2 elementSize{};
    Vec2 firstCentre{};
    float elementScale = 1;
    int totalColumns = 1;
    int totalRows = 0;
    int visibleRows = 0;
    int topRowLoaded = 0;
    int bottomRowLoaded = 0;
};

}  // namespace Halvery::Zelvora
