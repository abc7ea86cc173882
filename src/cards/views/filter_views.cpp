/*
 * Builds the groups of toggles and the two-handled slider with which cards are filtered. Each
 * group's Populate adds one toggle per option, in the order of the options, and ends in
 * InternalPopulate, which stores the callback and so marks the group as complete. A tap runs from
 * the toggle through BaseToggleView to OnToggleChanged, which corrects the group before it calls
 * back. The callback carries no values, so the owner reads the toggles through ReadSelection. The
 * slider works likewise, raising its event after the handles have been put right.
 */
#include "cards/views/filter_views.hpp"

#include "app/asset_utility.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/utility.hpp"
#include "battle/rules/power_info.hpp"
#include "framework/popups/error_popup.hpp"
#include "framework/utility/utility.hpp"

namespace Halvery::Vantrel {
namespace {

template <class Option>
bool Holds(const std::vector<Option>& selected, const Option& option) {
    return std::ranges::find(selected, option) != selected.end();
}

/// A toggle whose text takes another colour while it is on.
class TextToggleView : public BaseToggleView {
protected:
    void Bind(Binder& bind) override {
        BaseToggleView::Bind(bind);
        bind("text", text);
        bind("whenOff", backgroundImage);
        bind("whenOn", checkMarkImage);
        bind.Attribute("onTextColor", onTextColor);
        bind.Attribute("offTextColor", offTextColor);
    }

    void Refresh(bool isOn) override { SetColor(text, isOn ? onTextColor : offTextColor); }

    // The lower-cased option becomes part of the sprite's name: a rarity called Rare gives
    // Filter/pelk_filter_rarity_rareOff and Filter/pelk_filter_rarity_rareOn.
    void SetSprites(std::string_view prefix, std::string_view option) {
        backgroundImage->SetSprite(fmt::format("Filter/{}{}Off", prefix, ToLower(option)));
        checkMarkImage->SetSprite(fmt::format("Filter/{}{}On", prefix, ToLower(option)));
    }

    Ref<Label> text;

private:
    Ref<Image> backgroundImage, checkMarkImage;
    Color onTextColor, offTextColor;
};

struct CardTypeToggleView : TextToggleView {
    void Populate(AlchemyCardType type) {
        SetSprites("pelk_filter_cardType_", ToString(type));
        // Only the first letter is shown, cut by character because a cut by bytes could split a
        // letter that takes several.
        SetText(text, std::string(Utf8Substring(Utility::GetCardTypeString(type), 0, 1)));
    }
};

struct RarityToggleView : TextToggleView {
    void Populate(const std::string& rarity) {
        SetSprites("pelk_filter_rarity_", rarity);
        SetText(text, Utility::GetRarityInitial(rarity));
    }
};

struct LevelToggleView : TextToggleView {
    void Populate(int level) { SetText(text, level); }
};

class PowerToggleView : public BaseToggleView {
public:
    void Populate(const PowerInfo& power) {
        SetSprite(iconImage, AssetUtility::LoadFusionIconSpriteForFusionType(power.Id));
    }

private:
    void Bind(Binder& bind) override {
        BaseToggleView::Bind(bind);
        bind("icon", iconImage);
    }

    Ref<Image> iconImage;
};

struct ShowToggleView : BaseToggleView {};

REGISTER_COMPONENT(CardTypeToggleView);
REGISTER_COMPONENT(RarityToggleView);
REGISTER_COMPONENT(LevelToggleView);
REGISTER_COMPONENT(PowerToggleView);
REGISTER_COMPONENT(ShowToggleView);

}  // namespace

REGISTER_COMPONENT(CardTypesFilterView);
REGISTER_COMPONENT(LevelsFilterView);
REGISTER_COMPONENT(PowersFilterView);
REGISTER_COMPONENT(RaritiesFilterView);
REGISTER_COMPONENT(ShowsFilterView);
REGISTER_COMPONENT(RangedSliderView);

void BaseToggleView::Awake() {
    toggle->OnValueChanged.Subscribe(this, [this](bool isOn) {
        // The look changes before the callback runs. When the group takes a tap back, its own
        // refresh therefore comes last and the view ends up showing the corrected state.
        Refresh(isOn);
        if (changed) changed(isOn, index);
    });
}

// Replaces the earlier callback and index, which matters for pooled views: one that served another
// group must not go on calling it.
void BaseToggleView::SetCallbackAndIndex(std::function<void(bool, int)> onChanged, int optionIndex) {
    changed = std::move(onChanged);
    index = optionIndex;
}

void BaseToggleView::SetIsOnWithoutNotify(bool isOn) {
    toggle->SetIsOnWithoutNotify(isOn);
    Refresh(isOn);
}

void BaseToggleFilterView::Bind(Binder& bind) {
    bind("summary", toggleSelectedText);
    bind("toggles", togglesParent);
}

void BaseToggleFilterView::OnDestroy() {
    // InternalPopulate locks a lone toggle. The lock must be lifted before the view goes back to
    // the pool, or its next group could get a toggle that cannot be tapped.
    if (toggleViews.size() == 1 && toggleViews.front()) toggleViews.front()->GetToggle().SetInteractable(true);
    ReturnToPool(pooledViews);
}

void BaseToggleFilterView::AddToggleView(BaseToggleView& view, bool isOn) {
    view.GetToggle().SetIsOnWithoutNotify(isOn);
    // The index is taken before the view is added, so the first view gets 0 and each index matches
    // the option's position.
    view.SetCallbackAndIndex(WhileAlive([this](bool on, int index) { OnToggleChanged(on, index); }),
                             static_cast<int>(toggleViews.size()));
    toggleViews.emplace_back(view);
}

void BaseToggleFilterView::InternalPopulate(Action onChanged) {
    changed = std::move(onChanged);
    // A lone toggle is locked, since switching it off could only bring it straight back on.
    if (toggleViews.size() == 1) toggleViews.front()->GetToggle().SetInteractable(false);
}

void BaseToggleFilterView::OnToggleChanged(bool isOn, int index) {
    const auto off = std::ranges::count_if(toggleViews, [](const auto& view) { return !view->GetToggle().IsOn(); });
    // Only switching off needs care. With three toggles on, tapping the second leaves one off, so
    // the second alone is turned on. Tapping it again leaves all three off, so it is turned back
    // on. With two of three on, tapping one of those leaves two off and the tap stands.
    if (!isOn && (off == 1 || off == std::ssize(toggleViews))) {
        // The silent setter keeps these corrections from coming back into this method, so the
        // owner hears of one change per tap.
        for (int i = 0; i < std::ssize(toggleViews); ++i) toggleViews[i]->SetIsOnWithoutNotify(i == index);
    }
    if (changed) changed();
}

// The callback is not run, so the caller has to act on the reset itself.
void BaseToggleFilterView::Reset() {
    for (const auto& view : toggleViews) view->SetIsOnWithoutNotify(true);
    SetSelectedText(Localized("Filter_ToggleAll"));
}

void CardTypesFilterView::Populate(const std::vector<AlchemyCardType>& options,
                                   const std::vector<AlchemyCardType>& selected, Action onChanged) {
    for (const AlchemyCardType type : options) {
        auto& view = TakeView<CardTypeToggleView>(PoolType::CardTypeToggleView);
        view.Populate(type);
        AddToggleView(view, Holds(selected, type));
    }
    InternalPopulate(std::move(onChanged));
}

void LevelsFilterView::Populate(const std::vector<int>& options, const std::vector<int>& selected, Action onChanged) {
    for (const int level : options) {
        auto& view = TakeView<LevelToggleView>(PoolType::LevelToggleView);
        view.Populate(level);
        AddToggleView(view, Holds(selected, level));
    }
    InternalPopulate(std::move(onChanged));
}

void RaritiesFilterView::Populate(const std::vector<std::string>& options, const std::vector<std::string>& selected,
                                  Action onChanged) {
    for (const std::string& rarity : options) {
        auto& view = TakeView<RarityToggleView>(PoolType::RarityToggleView);
        view.Populate(rarity);
        AddToggleView(view, Holds(selected, rarity));
    }
    InternalPopulate(std::move(onChanged));
}

void PowersFilterView::Populate(const std::vector<std::string>& options, const std::vector<std::string>& selected,
                                Action onChanged) {
    SetActive(!options.empty());
    const auto powers = GameDataManager::Instance().GetPowersListSortedByAlpha();
    for (const std::string& id : options) {
        // A power kept out of the glossary counts as missing, even if its id matches.
        const auto power =
            std::ranges::find_if(powers, [&](const PowerInfo& info) { return info.ShowInGlossary && info.Id == id; });
        if (power == powers.end()) {
            // Leaving before InternalPopulate keeps a new group's callback unset, and
            // ReadSelection then leaves the selection untouched instead of reading half a group.
            return ErrorPopup::LogAndShow("[PowersFilterView] There is no data for power " + id +
                                          ". Power filter will fail");
        }
        auto& view = TakeView<PowerToggleView>(PoolType::PowerToggleView);
        view.Populate(*power);
        AddToggleView(view, Holds(selected, id));
    }
    InternalPopulate(std::move(onChanged));
}

void ShowsFilterView::Bind(Binder& bind) {
    BaseToggleFilterView::Bind(bind);
    // Indexing the map creates the entry that the binding then fills, so these names are the only
    // shows Populate accepts.
    for (const char* show : {"wenk", "orvy", "quib", "core"}) bind(show, showToggles[show]);
}

void ShowsFilterView::Populate(const std::vector<std::string>& options, const std::vector<std::string>& selected,
                               Action onChanged) {
    for (const auto& [show, view] : showToggles) view->SetActive(false);
    for (const std::string& show : options) {
        const auto placed = showToggles.find(show);
        if (placed == showToggles.end()) {
            return ErrorPopup::LogAndShow("[ShowsFilterView] There is no toggle for the show " + show +
                                          ". Shows filter will fail");
        }
        placed->second->SetActive(true);
        // The index follows the options and not the map's alphabetical order: with quib offered
        // before core, quib is 0.
        AddToggleView(*placed->second, Holds(selected, show));
    }
    InternalPopulate(std::move(onChanged));
}

void RangedSliderView::Bind(Binder& bind) {
    bind("lower", minSlider);
    bind("upper", maxSlider);
    bind("lower/value", minHandleText);
    bind("upper/value", maxHandleText);
    bind("summary", rangeText);
    bind("minLabel", minLabel);
    bind("middleLabel", middleLabel);
    bind("maxLabel", maxLabel);
    bind("largeTick", largeTick);
    bind("smallTick", smallTick);
    bind.Attribute("minSliderRange", minSliderRange);
    bind.Attribute("bigTickCount", bigTickCount);
    bind.Attribute("smallTickCount", smallTickCount);
}

void RangedSliderView::Awake() {
    minSlider->OnValueChanged.Subscribe(this, [this] { OnSliderChanged(true); });
    maxSlider->OnValueChanged.Subscribe(this, [this] { OnSliderChanged(false); });
}

void RangedSliderView::Populate(StatRange range) {
    sliderRange = range;
    minSlider->SetRange(range.Min, range.Max);
    maxSlider->SetRange(range.Min, range.Max);
    minSlider->SetValueWithoutNotify(range.Min);
    maxSlider->SetValueWithoutNotify(range.Max);
    SetText(minLabel, fmt::format("{}", range.Min));
    SetText(middleLabel, fmt::format("{}", std::ceil((range.Min + range.Max) / 2)));
    SetText(maxLabel, fmt::format("{}", range.Max));
    AddSliderTicks();
    UpdateSliderRange();
}

void RangedSliderView::AddSliderTicks() {
    const float bigStep = (sliderRange.Min + sliderRange.Max) / static_cast<float>(bigTickCount + 1);
    const float smallStep = bigStep / static_cast<float>(smallTickCount + 1);
    for (int big = 0; big < bigTickCount + 2; ++big) {
        const float value = bigStep * static_cast<float>(big);
        AddTick(*largeTick, value);
        // Small ticks fill the gaps, so the last big tick has none after it: three big ticks with
        // 4 small ones per gap make 8 small ticks.
        for (int small = 1; big <= bigTickCount && small <= smallTickCount; ++small) {
            AddTick(*smallTick, value + smallStep * static_cast<float>(small));
        }
    }
}

void RangedSliderView::AddTick(const Node& prototype, float value) const {
    const float fraction = InverseLerp(sliderRange.Min, sliderRange.Max, value);
    Node& tick = Clone(prototype, prototype.Parent());
    // Equal horizontal anchors pin the tick to its share of the width, over the full height: 25 in
    // a range of 0 to 100 gives 0.25.
    tick.SetAnchors({fraction, 0}, {fraction, 1});
    tick.SetActive(true);
}

// These setters notify, unlike those in Populate, so OnSliderChanged can run and listeners hear of
// the change.
void RangedSliderView::SetSliders(StatRange range) {
    minSlider->SetValue(range.Min);
    maxSlider->SetValue(range.Max);
}

void RangedSliderView::OnSliderChanged(bool lowerMoved) {
    // Take a range of 0 to 10 and a least distance of 2. Moving the lower handle to 9 asks for 11
    // above, which is held at 10, and the lower one then becomes 8. Moving the upper handle to 1
    // asks for -1 below, which is held at 0, and the last step lifts the upper one to 2.
    if (maxSlider->Value() - minSlider->Value() < minSliderRange) {
        // The other handle gives way, and at the end of the range the moved one stops short.
        if (lowerMoved) maxSlider->SetValueWithoutNotify(minSlider->Value() + minSliderRange);
        minSlider->SetValueWithoutNotify(maxSlider->Value() - minSliderRange);
        maxSlider->SetValueWithoutNotify(minSlider->Value() + minSliderRange);
    }
    UpdateSliderRange();
    RangedSliderChanged.Raise();
}

void RangedSliderView::UpdateSliderRange() {
    const auto [lower, upper] = CurrentRange();
    SetText(rangeText, fmt::format("{} - {}", lower, upper));
    SetText(minHandleText, fmt::format("{}", lower));
    SetText(maxHandleText, fmt::format("{}", upper));
}

}  // namespace Halvery::Vantrel
