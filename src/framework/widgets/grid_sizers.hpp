#pragma once

#include "engine/ui/layout.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

/// Fits a fixed number of columns by giving up spacing first and cell size after, once, when it starts.
class GridLayoutGroupAutoCellSizer : public GridLayout {
public:
    static constexpr float REDUCE_UNIT = 1;

    void UpdateCellSize();

protected:
    void Bind(Binder& bind) override;
    void Start() override { UpdateCellSize(); }

private:
    float minCellWidth = 100;
    float maxCellWidth = 150;
    float maxCellHeight = 150;
    Vec2 minSpacing{0};
    Vec2 maxSpacing{0};
    int fixedColumns = 1;
};

/// Chooses the number of columns, and the gap between them, for its width.
class GridLayoutGroupAutoWidth : public GridLayout {
public:
    Action OnAutoWidth;

    void AutoWidth();
    void SetXSpacing(float value);
    float SpaceBetweenCells(int amount, float width) const;

protected:
    void Bind(Binder& bind) override;
    void Start() override { AutoWidth(); }

private:
    float minSpacing = 35;
    float maxSpacing = 70;
    int minColumns = 3;
    int maxColumns = 5;
};

/// Scales its cells so that its columns fill its width, once, when layout has had time to settle.
class GridLayoutGroupForceColumns : public GridLayout {
public:
    static constexpr int FRAMES_TO_UPDATE = 2;

    void UpdateCellSize();
    /// Takes the parent's width.
    void UpdateWith();

protected:
    void Bind(Binder& bind) override;
    void Start() override { frameCount = Time().Frame(); }

private:
    void Update() override;

    float minPaddingLeft = 0;
    float minPaddingRight = 0;
    float minSpacing = 0;
    Vec2 originalCellSize{0};
    std::int64_t frameCount = 0;
    bool sizeUpdated = false;
};

/// Keeps the cells of the grid on its node matched to the size of `rectReference="#id"`.
class GridLayoutGroupCellSizer : public Component {
public:
    void UpdateCellSize();

protected:
    void Bind(Binder& bind) override;
    void Start() override { UpdateCellSize(); }

private:
    void Update() override { UpdateCellSize(); }

    Ref<GridLayout> grid;
    Ref<Node> rectReference;
    bool matchWidth = false;
    bool matchHeight = false;
    float paddingWidth = 0;
    float paddingHeight = 0;
};

}  // namespace Ostrell::Tamber
