/*
 * Fits a grid's cells, gaps and columns to the space at hand. Three of the components are grids
 * that size themselves; GridLayoutGroupCellSizer instead drives the grid on its own node from a
 * reference rectangle. Limits are read in Bind, and the sizing methods then work from them and the
 * grid's current state, so Bind must come first.
 */
#include "framework/widgets/grid_sizers.hpp"

#include "engine/scene/binder.hpp"

namespace Ostrell::Tamber {
namespace {

// Gaps lie only between cells: 3 cells of 100 with gaps of 10 take 320.
float LengthOf(int cells, float cell, float gap) {
    return cell * static_cast<float>(cells) + gap * static_cast<float>(cells - 1);
}

/// Lowers the value a unit at a time until it fits or has reached the floor.
float Reduced(float value, float floor, const auto& fits) {
    while (value > floor && !fits(value)) value = std::max(value - GridLayoutGroupAutoCellSizer::REDUCE_UNIT, floor);
    // The floor is returned even if it does not fit, so the content may still overflow.
    return value;
}

}  // namespace

void GridLayoutGroupAutoCellSizer::Bind(Binder& bind) {
    GridLayout::Bind(bind);
    bind.Attribute("minCellWidth", minCellWidth);
    bind.Attribute("maxCellWidth", maxCellWidth);
    bind.Attribute("maxCellHeight", maxCellHeight);
    bind.Attribute("minSpacing", minSpacing);
    bind.Attribute("maxSpacing", maxSpacing);
    bind.Attribute("fixedColumns", fixedColumns);
}

void GridLayoutGroupAutoCellSizer::UpdateCellSize() {
    SetConstraint(Constraint::FixedColumnCount);
    SetConstraintCount(fixedColumns);
    const int columns = ConstraintCount();
    const auto rowFits = [&](float cell, float gap) { return LengthOf(columns, cell, gap) <= Room(Axis::Horizontal); };
    // Gaps give way before cells: they shrink at full cell width, and only if the smallest gap is
    // still too wide do the cells narrow.
    const float gapX = Reduced(maxSpacing.x, minSpacing.x, [&](float gap) { return rowFits(maxCellWidth, gap); });
    const float width = Reduced(maxCellWidth, minCellWidth, [&](float cell) { return rowFits(cell, gapX); });
    // Keeps the proportions of the largest cell: with a maximum of 100 by 50, a width of 80 gives
    // a height of 40.
    const float height = width * maxCellHeight / maxCellWidth;

    const int rows = GetNode().ChildCount() / columns;
    const float gapY = Reduced(maxSpacing.y, minSpacing.y,
                               [&](float gap) { return LengthOf(rows, height, gap) <= Room(Axis::Vertical); });
    SetCellSize({width, height});
    SetSpacing({gapX, gapY});
}

void GridLayoutGroupAutoWidth::Bind(Binder& bind) {
    GridLayout::Bind(bind);
    bind.Attribute("minSpacing", minSpacing);
    bind.Attribute("maxSpacing", maxSpacing);
    bind.Attribute("minColumns", minColumns);
    bind.Attribute("maxColumns", maxColumns);
    SetConstraint(Constraint::FixedColumnCount);
}

void GridLayoutGroupAutoWidth::AutoWidth() {
    const float room = Room(Axis::Horizontal);
    const int fit = RoundToInt(std::floor(room / std::max(CellSize().x, 1.0f)));
    int columns = std::min(fit, maxColumns);
    float gap = 0;
    if (fit > maxColumns) {
        gap = SpaceBetweenCells(columns, room);
    } else {
        // Drops a column at a time until the gaps reach minSpacing. With room 330, cells of 100, a
        // minimum gap of 20 and minColumns 1, three columns leave gaps of 15, so two are used and
        // their gap of 130 is then capped by SetXSpacing.
        for (; columns > minColumns; --columns) {
            gap = SpaceBetweenCells(columns, room);
            if (gap >= minSpacing) break;
        }
    }
    SetConstraintCount(columns);
    SetXSpacing(gap);
    if (OnAutoWidth) OnAutoWidth();
}

void GridLayoutGroupAutoWidth::SetXSpacing(float value) {
    SetSpacing({std::max(minSpacing, std::min(value, maxSpacing)), Spacing().y});
}

float GridLayoutGroupAutoWidth::SpaceBetweenCells(int amount, float width) const {
    const float spare = width - LengthOf(amount, CellSize().x, 0);
    // A single column has no gap to divide by, so it gets 0.
    return spare > 0 && amount > 1 ? spare / static_cast<float>(amount - 1) : 0;
}

void GridLayoutGroupForceColumns::Bind(Binder& bind) {
    GridLayout::Bind(bind);
    bind.Attribute("minPaddingLeft", minPaddingLeft);
    bind.Attribute("minPaddingRight", minPaddingRight);
    bind.Attribute("minSpacing", minSpacing);
    // Taken before UpdateCellSize replaces the size, so the proportions stay the same however
    // often it runs.
    originalCellSize = CellSize();
}

void GridLayoutGroupForceColumns::Update() {
    // The frame test must come first: the exchange marks the job as done, and run too early it
    // would keep the resize from ever happening.
    if (Time().Frame() - frameCount >= FRAMES_TO_UPDATE && !std::exchange(sizeUpdated, true)) UpdateCellSize();
}

void GridLayoutGroupForceColumns::UpdateCellSize() {
    const float gaps = LengthOf(ConstraintCount(), 0, minSpacing) + minPaddingLeft + minPaddingRight;
    const float width = (GetNode().SizeDelta().x - gaps) / static_cast<float>(ConstraintCount());
    SetPadding({minPaddingLeft, Padding().Top, minPaddingRight, Padding().Bottom});
    SetSpacing({minSpacing, Spacing().y});
    SetCellSize({width, originalCellSize.x > 0 ? originalCellSize.y * width / originalCellSize.x : 0});
}

void GridLayoutGroupForceColumns::UpdateWith() {
    const Ref<Node> parent = GetNode().Parent();
    GetNode().SetSizeDelta({parent->SizeDelta().x, GetNode().SizeDelta().y});
}

void GridLayoutGroupCellSizer::Bind(Binder& bind) {
    bind.Self(grid);
    bind.Optional("rectReference", rectReference);
    bind.Attribute("matchWidth", matchWidth);
    bind.Attribute("matchHeight", matchHeight);
    bind.Attribute("paddingWidth", paddingWidth);
    bind.Attribute("paddingHeight", paddingHeight);
}

void GridLayoutGroupCellSizer::UpdateCellSize() {
    if (!rectReference || !grid) return;
    const auto cellsAlong = [&](GridLayout::Constraint fixed) {
        // A grid that does not fix this axis counts as one cell along it, which then takes the
        // full length.
        return static_cast<float>(grid->GetConstraint() == fixed ? grid->ConstraintCount() : 1);
    };
    Vec2 size = grid->CellSize();
    if (matchWidth)
        size.x = (rectReference->Width() + paddingWidth) / cellsAlong(GridLayout::Constraint::FixedColumnCount);
    if (matchHeight)
        size.y = (rectReference->Height() + paddingHeight) / cellsAlong(GridLayout::Constraint::FixedRowCount);
    grid->SetCellSize(size);
}

REGISTER_COMPONENT(GridLayoutGroupAutoCellSizer);
REGISTER_COMPONENT(GridLayoutGroupAutoWidth);
REGISTER_COMPONENT(GridLayoutGroupForceColumns);
REGISTER_COMPONENT(GridLayoutGroupCellSizer);

}  // namespace Ostrell::Tamber
