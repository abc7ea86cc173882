/*
 * Declares the toggle groups and the range slider of a filter. A group keeps its toggles in
 * toggleViews, where a position stands for the option at the same position in the list given to
 * Populate. ReadSelection turns positions back into options, so it needs the same list in the same
 * order. The current choice lives in the toggles and not in a second copy.
 */
#pragma once

#include "cards/lists/list_settings.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/base_component.hpp"
#include "framework/pools/pool_manager.hpp"

namespace Halvery::Vantrel {

/// One option of a filter group.
class BaseToggleView : public BaseComponent {
public:
    Toggle& GetToggle() const { return *toggle; }
    void SetCallbackAndIndex(std::function<void(bool isOn, int index)> onChanged, int optionIndex);
    void SetIsOnWithoutNotify(bool isOn);

protected:
    void Bind(Binder& bind) override { bind.Self(toggle); }
    void Awake() override;
    // Lets a view adapt its look to the state. A view with nothing to adapt leaves it empty.
    virtual void Refresh(bool isOn) {}

private:
    Ref<Toggle> toggle;
    std::function<void(bool, int)> changed;
    int index = 0;
};

/// A group of options that never becomes empty by tapping. A tap on one of a fully selected group selects it alone.
class BaseToggleFilterView : public BaseComponent {
public:
    void Reset();
    void SetSelectedText(std::string text) { SetText(toggleSelectedText, std::move(text)); }

    /// Sets `selected` to the options whose toggles are on. A group that could not be built leaves it alone.
    template <class Option>
    void ReadSelection(const std::vector<Option>& options, std::vector<Option>& selected) const {
        // The callback doubles as the sign that Populate came to its end, so a group populated
        // with an empty one is not read either.
        if (!changed) return;
        selected.clear();
        // Walks the toggles in order, so the result keeps the order of the options: on, off, on
        // over levels 1, 2, 3 gives 1, 3.
        for (std::size_t i = 0; i < toggleViews.size(); ++i) {
            if (toggleViews[i]->GetToggle().IsOn()) selected.push_back(options[i]);
        }
    }

protected:
    void Bind(Binder& bind) override;
    void OnDestroy() override;

    template <class View>
    View& TakeView(PoolType type) {
        const Ref<View> view = TakeFromPool<View>(type, togglesParent.Get());
        pooledViews.push_back(view);
        return *view;
    }
    void AddToggleView(BaseToggleView& view, bool isOn);
    // Must be the last step of a Populate, once the toggles have been added, because it counts
    // them.
    void InternalPopulate(Action onChanged);

private:
    void OnToggleChanged(bool isOn, int index);

    Ref<Label> toggleSelectedText;
    Ref<Node> togglesParent;
    // toggleViews holds the group's toggles in option order, while pooledViews holds just those
    // that were borrowed and have to go back.
    std::vector<Ref<BaseToggleView>> toggleViews, pooledViews;
    Action changed;
};

class CardTypesFilterView : public BaseToggleFilterView {
public:
    void Populate(const std::vector<AlchemyCardType>& options, const std::vector<AlchemyCardType>& selected,
                  Action onChanged);
};

class LevelsFilterView : public BaseToggleFilterView {
public:
    void Populate(const std::vector<int>& options, const std::vector<int>& selected, Action onChanged);
};

class PowersFilterView : public BaseToggleFilterView {
public:
    void Populate(const std::vector<std::string>& options, const std::vector<std::string>& selected, Action onChanged);
};

class RaritiesFilterView : public BaseToggleFilterView {
public:
    void Populate(const std::vector<std::string>& options, const std::vector<std::string>& selected, Action onChanged);
};

class ShowsFilterView : public BaseToggleFilterView {
public:
    void Populate(const std::vector<std::string>& options, const std::vector<std::string>& selected, Action onChanged);

private:
    void Bind(Binder& bind) override;

    // Keyed by show. The layout brings these toggles, so none of them comes from the pool.
    std::map<std::string, Ref<BaseToggleView>> showToggles;
};

/// Two handles over one range, which keep a least distance.
class RangedSliderView : public BaseComponent {
public:
    Event<> RangedSliderChanged;

    void Populate(StatRange range);
    StatRange CurrentRange() const { return {minSlider->Value(), maxSlider->Value()}; }
    void SetSliders(StatRange range);
    // Goes back to the range given to Populate, and notifies as SetSliders does.
    void ResetSliders() { SetSliders(sliderRange); }

private:
    void Bind(Binder& bind) override;
    void Awake() override;
    void AddSliderTicks();
    void AddTick(const Node& prototype, float value) const;
    void OnSliderChanged(bool lowerMoved);
    void UpdateSliderRange();

    Ref<Slider> minSlider, maxSlider;
    Ref<Label> rangeText, minHandleText, maxHandleText, minLabel, middleLabel, maxLabel;
    Ref<Node> largeTick, smallTick;
    StatRange sliderRange;
    // Least distance between the handles. At 0 they may meet but not cross.
    float minSliderRange = 0;
    // Big ticks between the two ends, which get one each besides.
    int bigTickCount = 1;
    // Small ticks in each gap between two big ones.
    int smallTickCount = 0;
};

}  // namespace Halvery::Vantrel
