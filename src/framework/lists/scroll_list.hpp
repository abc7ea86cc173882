/*
 * Defines lists that borrow their rows from a pool and return them when hidden. `Show` calls
 * `AddItems`; in a `ScrollList` this takes an item from the pool for each index, initialises it
 * and puts it under the grid. Hiding runs the other way, through `ReturnItems` and the typed
 * `ReturnItem`. `ScrollListData` supplies the count and contents from a vector, and
 * `ScrollListItem` keeps its own copy of one entry and passes clicks to the callback. All of them
 * share `itemNodes`, whose order is the order of adding.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/binder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_view.hpp"
#include "framework/pools/pool.hpp"

namespace Ostrell::Tamber {

/// What `ScrollList` and `Scrollview` share: a scroll view filled from a pool, and scrolled smoothly from code.
class PooledScroller : public Component {
public:
    bool Visible() const { return visible; }
    void Show();
    void Hide();
    void Refresh();
    // Called by `Show` and `Refresh` once the earlier items have gone back. Nodes have to be added
    // through `AddNode`, or they will be neither returned nor found when scrolling.
    virtual void AddItems() = 0;
    virtual void ReturnItems();

    /// Moves a row by that much; any other layout stays where it is.
    void Scroll(float amount);
    // A positive amount moves the row to the right and so reveals what lies to the left: with 50,
    // a row at -120 goes to -70, and `ScrollRight` takes it to -170.
    void ScrollLeft() { Scroll(scrollAmount); }
    void ScrollRight() { Scroll(-scrollAmount); }
    void ResetScroll() { gridObject->SetAnchoredPosition({}); }
    void SetHorizontalScrollNormalizedPosition(float position);
    void SetScrollNormalizedPosition(Vec2 position);

protected:
    void Bind(Binder& bind) override;
    void OnDisable() override;
    void Update() override;

    virtual void ReportError(const std::string& problem) const = 0;
    // Lets `ReturnItems` reach the derived class's `ReturnItem`, which may be overridden there.
    virtual void ReturnItemNode(Node& item) = 0;

    /// False, after reporting it, when a part that the list cannot do without is missing.
    bool FindParts();
    void CheckParts();
    void AddNode(Node& item);
    void ReturnNode(Node& item);
    void ScrollToNode(const Node& item, bool smooth, Seconds smoothDuration);

    Ref<Node> maskObject;
    PoolType poolType = PoolType::Unset;
    // Stays null when loading fails; `ScrollList::GetItem` then yields null.
    Ref<Pool> pool;
    // In the order of adding. A node's index decides its line in a grid, and the last node marks
    // the end of a row or column.
    std::vector<Ref<Node>> itemNodes;

private:
    // Holds no starting point, because `Update` moves on from wherever the content is.
    struct SmoothScroll {
        Vec2 Target;
        Seconds Duration;
        Seconds Elapsed{};
    };

    void CheckGrid(const GridLayout& grid) const;
    Vec2 PositionShowing(const Node& item, int index) const;
    Vec2 PositionInGrid(const GridLayout& grid, int index) const;
    float ClampedToRow(float x) const;

    Ref<Node> viewObject, gridObject, noItemsFeedbackContainer;
    Ref<ScrollView> scrollRect;
    Ref<LayoutGroup> layoutGroup;
    Ref<SizeFitter> contentSizeFitter;
    float scrollAmount = 50;
    // Set by `CheckParts`, from the scroll view's own setting.
    bool vertical = false;
    bool visible = false;
    // Empty while nothing is moving.
    std::optional<SmoothScroll> smoothScroll;
};

/// A pooled list of plain nodes, shown as soon as it wakes.
class Scrollview : public PooledScroller {
public:
    void LoadPool();
    // Refers to the live list, which changes whenever items are added or returned.
    const std::vector<Ref<Node>>& Items() const { return itemNodes; }
    void AddItem(Node& item) { AddNode(item); }
    // Does not take the node out of `itemNodes`; `ReturnItems` has emptied the list before it gets
    // here.
    virtual void ReturnItem(Node& item) { ReturnNode(item); }
    void ScrollTo(const Node& item, bool smooth, Seconds smoothDuration) { ScrollToNode(item, smooth, smoothDuration); }

protected:
    void Awake() override;

private:
    void ReportError(const std::string& problem) const override;
    void ReturnItemNode(Node& item) override { ReturnItem(item); }
};

/// The part of `ScrollList` that does not depend on its item type.
class ScrollListBase : public PooledScroller {
public:
    /// The list has no pages.
    void ScrollPage(int) {}

protected:
    void Bind(Binder& bind) override;
    void Awake() override;
    void OnEnable() override { ShowButtons(true); }
    void OnDisable() override;
    void ReportError(const std::string& problem) const override;

    // Asked about a sample from the pool when the list wakes.
    virtual bool IsItem(const Node& node) const = 0;
    virtual std::string ItemTypeName() const = 0;

private:
    void LoadPool();
    void ShowButtons(bool shown);

    Ref<Button> scrollBackButton, scrollNextButton;
};

template <class T>
class ScrollList : public ScrollListBase {
public:
    // Looks up every component again and builds a new vector on each call, so keep the result when
    // it is needed repeatedly.
    std::vector<Ref<T>> Items() const {
        std::vector<Ref<T>> items;
        for (const Ref<Node>& node : itemNodes) items.emplace_back(node->GetComponent<T>());
        return items;
    }

    void AddItems() override {
        // The count is asked for again on each pass, so a change made while an item is initialised
        // takes effect.
        for (int n = 0; n < GetItemsCount(); ++n) AddNewItem(n);
    }
    void AddItem(T& item) { AddNode(item.GetNode()); }
    virtual void ReturnItem(T& item) { ReturnNode(item.GetNode()); }
    void ScrollTo(const T& item, bool smooth, Seconds smoothDuration) {
        ScrollToNode(item.GetNode(), smooth, smoothDuration);
    }

    virtual Ref<T> GetItem(int n) {
        const Ref<T> item = pool ? pool->template Get<T>(nullptr, Keep::World) : nullptr;
        // The item is initialised before it joins the grid, and so is not yet in `Items()` here.
        if (item) InitItemFromPool(n, *item);
        return item;
    }
    virtual int GetItemsCount() const = 0;
    virtual void InitItemFromPool(int n, T& item) = 0;

protected:
    void AddNewItem(int n) {
        if (const Ref<T> item = GetItem(n)) return AddItem(*item);
        ReportError("GetItem() returned null instead of an item");
    }

private:
    void ReturnItemNode(Node& item) override { ReturnItem(*Ref<T>(item.GetComponent<T>())); }
    bool IsItem(const Node& node) const override { return node.GetComponent<T>(); }
    std::string ItemTypeName() const override { return SimpleTypeName(typeid(T)); }
};

// One row of a list, with its own copy of the data it shows. Pooled rows are used again, so `Init`
// may run many times on one object, and `OnInit` has to overwrite whatever the earlier data left
// behind.
template <class T>
class ScrollListItem : public Component {
public:
    using Clicked = std::function<void(const T&)>;

    const T& DataItem() const { return dataItem; }
    void Init(T data, Clicked callback) {
        dataItem = std::move(data);
        onClicked = std::move(callback);
        // Comes last, so that an override can already read `DataItem()`.
        OnInit();
    }
    virtual void OnButtonClick() {
        // Copies, because the handler may well give this item other data.
        if (const Clicked callback = onClicked) callback(T(dataItem));
    }
    virtual void OnInit() {}

protected:
    void Bind(Binder& bind) override { bind.Optional("button", button); }
    void Awake() override {
        // Subscribes on waking and not in `Init`, which would add another handler with each reuse.
        // An override of `Awake` has to call this one for clicks to arrive.
        if (button) button->OnClick.Subscribe(this, &ScrollListItem::OnButtonClick);
    }

private:
    Ref<Button> button;
    T dataItem{};
    Clicked onClicked;
};

/// A `ScrollList` with one `ScrollListItem<TData>` for each of its data.
template <class TItem, class TData>
class ScrollListData : public ScrollList<TItem> {
public:
    using ScrollList<TItem>::AddItem;

    const std::vector<TData>& DataItems() const { return dataItems; }

    void Init(std::vector<TData> data, std::function<void(const TData&)> callback) {
        dataItems = std::move(data);
        onClicked = std::move(callback);
        // `Show` does nothing on a visible list, so it is hidden first. Unlike `Refresh`, this
        // also updates the display for an empty list.
        if (this->Visible()) this->Hide();
        this->Show();
    }

    void AddItem(TData data) {
        dataItems.push_back(std::move(data));
        // Adds one node at the end and leaves the others alone.
        this->AddNewItem(GetItemsCount() - 1);
    }

    void SetDataItem(int index, TData data) {
        // Stored first, because `InitItemFromPool` reads the new value from `dataItems`. The index
        // must also exist among the live items, so the list has to be showing; otherwise the
        // second `at` throws.
        dataItems.at(index) = std::move(data);
        InitItemFromPool(index, *this->Items().at(index));
    }

    /// Data that have an identity are held by pointer, and so compare by it.
    Ref<TItem> GetItemFromDataItem(const TData& data) const {
        // With equal data in several rows, the first row is found.
        for (const Ref<TItem>& item : this->Items()) {
            if (item->DataItem() == data) return item;
        }
        return nullptr;
    }

    int GetItemsCount() const override { return static_cast<int>(dataItems.size()); }
    void InitItemFromPool(int n, TItem& item) override { item.Init(dataItems.at(n), onClicked); }

private:
    std::vector<TData> dataItems;
    std::function<void(const TData&)> onClicked;
};

}  // namespace Ostrell::Tamber
