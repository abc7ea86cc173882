#pragma once

#include <memory>
#include <vector>

#include "engine/scene/binder.hpp"
#include "framework/lists/custom_scroll_rect.hpp"

namespace Ostrell::Tamber {

template <class T>
struct IDataUIElement {
    virtual ~IDataUIElement() = default;
    virtual void Populate(const T& data) = 0;
};

/// The part of `DataList` that does not depend on its types: a window of views that slides over the models.
class DataListBase : public Component {
public:
    NESTED_NAMED_ENUM(Direction, Vertical, Horizontal);
    NESTED_NAMED_ENUM(Order, Ascending, Descending);

    static constexpr float MinHandleLenght = 24;
    static constexpr float ElementReuseScrollPoint = 0.4f;

    Event<> OnRefresh;

    /// Fills the live views again.
    void Refresh();
    /// Parks the live views; the models and the scroll position stay.
    void Clear();
    /// Waits until the list has been measured. A later call replaces one that is still waiting.
    Task<> ScrollTo(int index);
    int GetTopVisibleElementIdx() const;
    /// With a display limit this goes by the window's indices, not by what is in sight.
    bool IsVisibleInScrollView(int index) const;
    Ref<CustomScrollRect> Scroll() const { return scroll; }

protected:
    void Bind(Binder& bind) override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override { scrollCancellation.Cancel(); }

    virtual int ModelCount() const = 0;
    virtual void Fill(Node& view, int index) = 0;

    /// Shows the first models; false when there are none.
    bool ShowModels();
    const std::vector<Ref<Node>>& LiveViews() const { return elements; }

private:
    Axis ScrollAxis() const { return direction == Direction::Vertical ? Axis::Vertical : Axis::Horizontal; }
    int ViewCount() const { return static_cast<int>(elements.size()); }
    int LastBaseIndex() const { return std::max(ModelCount() - ViewCount(), 0); }
    bool IsMeasured() const { return std::isfinite(elementNormalizedLength) && elementNormalizedLength > 0; }
    bool HasBar() const { return fakeScrollBar && fakeScrollBarHandle; }
    /// Turns a normalised position into the distance from the first live view, and back.
    float FromStart(float position) const { return direction == Direction::Vertical ? 1 - position : position; }
    float Position() const { return Along(scroll->NormalizedPosition(), ScrollAxis()); }

    void AddView();
    void ParkViewsBeyond(int count);
    Task<> CalculateSizes();
    void SizeScrollBar(bool needed, float shareInView);
    void PlaceHandle();
    void OnScroll(Vec2 normalizedPosition);
    void Rebase(float position, bool forward);
    void OnScrollBarHandle(const PointerEvent& event);
    void JumpTo(int newBaseIndex, float position);

    Ref<Node> prototype, root, overflowDisplay, fakeScrollBar, fakeScrollBarHandle;
    Ref<CustomScrollRect> scroll;
    int maxDisplayCount = 0;
    Direction direction = Direction::Vertical;
    Order order = Order::Ascending;

    std::vector<Ref<Node>> elements;
    /// The last one parked is used first.
    std::vector<Ref<Node>> parked;
    int baseIndex = 0;
    /// One element's length as a share of the scrollable range.
    float elementNormalizedLength = 0;
    float handleSizeAdjustment = 0;
    float prevScrollPos = 0;
    bool wasScrollingDown = false;
    bool calculatingSizes = false;
    bool initialized = false;
    CancellationSource scrollCancellation;
};

/// A `DataList` as seen by code that fills it without knowing its views.
template <class TModel>
class ModelList : public DataListBase {
public:
    Event<std::vector<TModel>> OnPopulate;

    void Populate(std::vector<TModel> models) {
        PopulateShared(std::make_shared<const std::vector<TModel>>(std::move(models)));
    }

    /// For models that the caller goes on changing; `Refresh` shows the changes.
    void PopulateShared(std::shared_ptr<const std::vector<TModel>> models) {
        data = models;
        if (ShowModels()) OnPopulate.Raise(*models);
    }

    bool HasRows() const { return !LiveViews().empty(); }

protected:
    const TModel& Model(int index) const { return data->at(index); }

private:
    int ModelCount() const override { return data ? static_cast<int>(data->size()) : 0; }

    std::shared_ptr<const std::vector<TModel>> data;
};

/// Shows any number of models through copies of one view, which has `Populate(const TModel&)`.
/// Derive a class from it and register that.
template <class TView, class TModel>
class DataList : public ModelList<TModel> {
public:
    /// The live views, in display order.
    std::vector<Ref<TView>> Elements() const {
        std::vector<Ref<TView>> views;
        for (const Ref<Node>& node : this->LiveViews()) views.emplace_back(node->GetComponent<TView>());
        return views;
    }

protected:
    void Bind(Binder& bind) override {
        DataListBase::Bind(bind);
        Ref<TView> view;
        bind("template", view);
    }

private:
    void Fill(Node& view, int index) override { Ref<TView>(view.GetComponent<TView>())->Populate(this->Model(index)); }
};

}  // namespace Ostrell::Tamber
