#pragma once

#include <memory>
#include <vector>

#include "cards/views/card_input.hpp"
#include "framework/base_component.hpp"
#include "framework/pools/pool.hpp"

namespace Halvery::Vantrel::Views {

/// The last two show the back until the card is discovered, or discovered or learned as a combo's result.
NAMED_ENUM(CardBackMode, Never, Always, CardLearned, ComboLearned);
NAMED_ENUM(CardBannerType, None, Deck, Learned, Starter, NoCombo, New, FinalForm, FusionLevel, Research);

struct CardViewDecorationData {
    CardBackMode BackMode = CardBackMode::Never;
    bool ShowFusionAvailable = false;
    bool ShowUnowned = false;
    bool ShowNewOnUnowned = false;
    bool ShowObtained = false;
    bool ShowFragmentBar = false;
    bool ShowLevelRequirement = false;
    /// The first that applies is shown.
    std::vector<CardBannerType> Banners;
    /// The card that the shown one is compared with.
    CardPtr ReferenceModel;
};

/// Shared with the owner, whose changes show at the next `RefreshDecoration`.
using CardDecorationPtr = std::shared_ptr<const CardViewDecorationData>;

inline std::shared_ptr<CardViewDecorationData> MakeDecoration(CardViewDecorationData data = {}) {
    return std::make_shared<CardViewDecorationData>(std::move(data));
}

/// The view of one card. Its node "face", if it has one, is scaled to fit whatever size the view is given.
class BaseCardView : public BaseComponent, public PooledObjectListener {
public:
    enum class Side { Front, Back };
    using ClickCallback = std::function<void(const CardPtr&)>;

    void Populate(CardPtr card, int listIndex = -1, CardDecorationPtr decoration = {});
    virtual void SetDecorationData(CardDecorationPtr) {}
    /// Whether populating with that card can be skipped.
    virtual bool RepresentsModel(const CardPtr& card) const;

    void SetSide(Side side);
    virtual Side GetSide() const { return currentSide; }
    int GetIndex() const { return index; }
    const CardPtr& CurrentModel() const { return currentModel; }
    const Ref<Ostrell::Tamber::PooledObject>& PooledObject() const { return pooledObject; }

    void OnGet(Ostrell::Tamber::PooledObject&) override {}
    void OnReturn(Ostrell::Tamber::PooledObject&) override { SetDefaultValues(); }
    void SetDefaultValues();

    virtual void SetOnClick(ClickCallback callback, bool showClickFeedback = true);
    void SetOnPointerDown(Action callback) { inputCallbacks.OnPointerDown = std::move(callback); }
    /// Takes the three tap-and-hold members only.
    void EnableTapAndHoldActions(const CardInputCallbacks& callbacks);

protected:
    void Bind(Binder& bind) override;
    void OnEnable() override { FitFace(); }
    void OnResized() override { FitFace(); }
    void OnDestroy() override;

    virtual void OnPopulate(const CardPtr& card, int listIndex) = 0;
    virtual void OnSetSide(Side side) = 0;

    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnClick();
    virtual void OnTapAndHoldStarted(Vec2 position);
    virtual void OnTapAndHoldDrag(Vec2 position);
    virtual void OnTapAndHoldFinished(Vec2 position);

    CardPtr currentModel;
    CardInputCallbacks inputCallbacks;
    Side currentSide = Side::Front;
    int index = -1;
    bool populateOnEnable = false;

private:
    void WireInput();
    void FitFace();

    Ref<Ostrell::Tamber::PooledObject> pooledObject;
    Ref<ClickTapAndHoldHandler> cardInputHandler;
    Ref<Node> face;
};

}  // namespace Halvery::Vantrel::Views
