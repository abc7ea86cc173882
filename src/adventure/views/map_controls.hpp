#pragma once

#include <functional>
#include <string>
#include <vector>

#include "adventure/data/adventure_data.hpp"
#include "cards/views/base_card_view.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/ordered_map.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/base_component.hpp"
#include "framework/widgets/pelk_level_lock_view.hpp"

namespace Halvery::Zelvora::Views {

/// A world's tab. The tab of the world on show cannot be pressed, and shows its node "whenSelected".
class PelkAdventureWorldToggle : public Selectable, public IPointerClickHandler {
public:
    using ClickCallback = std::function<void(PelkAdventureWorldToggle&)>;

    /// A world whose level has been reached since the last visit opens now, and counts as clicked.
    void Populate(std::string key, ClickCallback clickedCallback,
                  PelkLevelLockView::UnlockCallback finishUnlockCallback);
    void Refresh(const std::string& selectedWorldKey);
    const std::string& WorldKey() const { return worldKey; }

    void OnPointerClick(PointerEvent& event) override;

private:
    void Bind(Binder& bind) override;
    void RefreshLock(PelkLevelLockView::UnlockCallback finishUnlockCallback);

    Ref<PelkLevelLockView> lockView;
    Ref<Node> goblinBeacon;
    Ref<Node> whenSelected;
    /// Hidden while the world is locked.
    Ref<Node> nameText;
    std::string worldKey;
    ClickCallback clicked;
};

/// The row of world tabs, followed by the events button.
class PelkAdventureWorldTogglesContainer : public BaseComponent {
public:
    using LoadWorldCallback = std::function<bool(const std::string& worldKey, int mapIndex)>;

    void InitializeAndSortToggles(const OrderedMap<std::string, PelkAdventureWorldData>& worldsData,
                                  LoadWorldCallback tryLoadWorldCallback,
                                  const PelkLevelLockView::UnlockCallback& finishUnlockCallback);
    void HighlightWorldToggle(const std::string& worldKey);

private:
    void Bind(Binder& bind) override;
    void ToggleClicked(PelkAdventureWorldToggle& toggle);

    Ref<Node> eventsButton;
    std::vector<Ref<PelkAdventureWorldToggle>> worldToggles;
    LoadWorldCallback tryLoadWorld;
};

/// One map's number in the pager.
class MapToggleController : public BaseComponent {
public:
    static constexpr const char* ON_STATE = "MapPagerToggle_Active";
    static constexpr const char* OFF_STATE = "MapPagerToggle_InActive";
    static constexpr const char* LOCKED_STATE = "MapPagerToggle_Locked";

    void Initialize(std::string key, int index);
    Event<bool>& OnValueChanged() { return toggle->OnValueChanged; }
    void SetInteractable(bool value);
    /// A change runs the toggle's value-change actions.
    void SetIsOn(bool value);

private:
    void Bind(Binder& bind) override;
    void UpdateAnimationState(bool selected);
    void UpdateGoblinBeacon();

    Ref<Toggle> toggle;
    Ref<Animator> animator;
    std::vector<Ref<Label>> numberTexts;
    Ref<Node> goblinBeacon;
    std::string worldKey;
    int mapIndex = 0;
};

/// The next prize of the map on show; hidden when none is left.
class PelkAdventureCardRewardButton : public BaseComponent {
public:
    void Populate(const PelkAdventureWorldData* worldData, int mapIndex);

private:
    void Bind(Binder& bind) override;
    void ShowRewardInfoPopup();

    Ref<BaseCardView> cardIcon;
    const PelkAdventureMapRewardData* rewardData = nullptr;
};

}  // namespace Halvery::Zelvora::Views
