/*
 * Splits a full card into ICardView, the interface through which battle code drives it, and
 * CardView, which implements that interface on top of BaseCardView. The Populate overloads store
 * their input in the protected fields, and the virtual InternalPopulate draws from those, so a
 * subclass can extend the drawing without repeating the storing. Decoration, side and highlight
 * can change later without populating again.
 */
#pragma once

#include <vector>

#include "battle/rules/battle_types.hpp"
#include "cards/views/base_card_view.hpp"
#include "cards/views/card_looks.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/widgets/object_scaler.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::ThaumerCore {
namespace Views {

/// A full card, as the battle scene sees it. Null settings stand for the game data's.
class ICardView {
public:
    // Virtual so that a view can be destroyed through this interface.
    virtual ~ICardView() = default;

    virtual void Populate(CardPtr card, BattlePlayType playType, CardDecorationPtr decoration = {},
                          const SettingsData* settings = nullptr) = 0;
    // Takes the ThaumerType from the player and also sets the list index; the overload without a
    // player passes -1 for it.
    virtual void Populate(CardPtr card, const Player& player, BattlePlayType playType, int index = -1,
                          CardDecorationPtr decoration = {}, const SettingsData* settings = nullptr) = 0;
    virtual void Populate(CardPtr card, ThaumerType thaumerType, BattlePlayType playType,
                          CardDecorationPtr decoration = {}, const SettingsData* settings = nullptr) = 0;
    virtual BaseCardView::Side GetSide() const = 0;
    virtual void OnAttackHit(ICardView& rival) = 0;
    virtual void UpdateStats(const CardPtr& newModel) = 0;
    virtual bool RepresentsModel(const CardPtr& card) const = 0;
    virtual void Highlight(bool on) = 0;
    virtual void SetDecorationData(CardDecorationPtr decoration) = 0;
    virtual void RefreshDecoration() = 0;
    virtual void ClearDecoration() = 0;
    virtual const Ref<Label>& DefenseText() const = 0;
};

}  // namespace Views
using namespace Views;
}  // namespace Halvery::ThaumerCore

namespace Halvery::Vantrel::Views {

/// The full card. Populating a hidden one takes effect when it is next shown.
class CardView : public BaseCardView, public ICardView {
public:
    using Banner = CardBannerType;
    // Stands directly before the number in the level label. RepresentsModel strips exactly this
    // text to read the level back, so an override of SetLevelText that writes another prefix
    // breaks that comparison.
    static constexpr std::string_view LEVEL_TEXT_PREFIX = "Lv <size=40px>";

    using BaseCardView::Populate;
    void Populate(CardPtr card, BattlePlayType type, CardDecorationPtr decoration = {},
                  const SettingsData* settings = nullptr) override;
    void Populate(CardPtr card, const Player& player, BattlePlayType type, int listIndex = -1,
                  CardDecorationPtr decoration = {}, const SettingsData* settings = nullptr) override;
    void Populate(CardPtr card, ThaumerType thaumerType, BattlePlayType type, CardDecorationPtr decoration = {},
                  const SettingsData* settings = nullptr) override;

    Side GetSide() const override { return currentSide; }
    // Hits and stat updates have no effect on this view; a subclass that shows them must override
    // both.
    void OnAttackHit(ICardView&) override {}
    void UpdateStats(const CardPtr&) override {}
    bool RepresentsModel(const CardPtr& card) const override;
    void Highlight(bool on) override;
    void SetDecorationData(CardDecorationPtr decoration) override;
    void RefreshDecoration() override;
    void ClearDecoration() override;
    const Ref<Label>& DefenseText() const override { return defenseText; }
    void OnReturn(Ostrell::Tamber::PooledObject& returned) override;

    /// Stays on the card until the next `ClearDecoration`.
    Ostrell::Tamber::PooledObject& LoadDecoration(PoolType poolType);
    // Leaves frameView and cardBackImage alone; RefreshDecoration and OnSetSide take care of
    // those.
    void ToggleFrontElements(bool show);
    bool CanActivateFusionPower() const;
    /// A copy that belongs to no pool, where this one is on the screen.
    CardView& Clone(Node* parent) const;

protected:
    void Bind(Binder& bind) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnPopulate(const CardPtr& card, int listIndex) override;
    void OnSetSide(Side side) override;

    // Needs a non-null currentModel, which it dereferences at once. Populate and OnEnable see to
    // that, and also to the node being active.
    virtual void InternalPopulate(const SettingsData* settings);
    virtual void SetLevelText(int level);
    /// Frames the art for the card's level and applies its franchise's look.
    void ApplyCardState(const SettingsData* settings);
    // The look comes from overrideModel if it is set, otherwise from the current model.
    void ApplyIPSettings(const CharacterArtState& state, const SettingsData& settings, int cardStateLevel,
                         const CardPtr& overrideModel);

    Ref<CardFrameAndBackgroundView> frameView;
    Ref<CardComboBannerView> comboBanner;
    Ref<Node> artMask;
    Ref<Image> artImage, fusionAbilityIcon, cardBackImage;
    Ref<Label> nameText, attackText, defenseText, levelText;
    Ref<Node> levelContainer, attackContainer, defenseContainer, decorationContainer, underlayContainer;
    Ref<Canvas> attackCanvas, defenseCanvas;

    // Compared with the current player's type in RepresentsModel, so a view drawn for another type
    // is not taken as a match.
    ThaumerType currentThaumerType = ThaumerType::None;
    BattlePlayType playType = BattlePlayType::None;
    // May be null, which MustShowBack treats as a card that shows its front.
    CardDecorationPtr decorationData;
    // Not owned. OnEnable can use it again long after Populate, so settings passed in must outlive
    // the view's use of them.
    const SettingsData* lastUsedSettings = nullptr;

private:
    void ShowName();
    void ShowPower();
    void FrameArt(const CharacterArtState& state);
    bool MustShowBack() const;
    bool ShowsUpgradeCard() const;

    // Objects on loan from pools, held until ClearDecoration returns them together.
    std::vector<Ref<Ostrell::Tamber::PooledObject>> decorations;
    // Kept apart from decorations so that a refresh, which clears those, does not remove the
    // highlight. Empty while the card is not highlighted.
    Ref<Ostrell::Tamber::PooledObject> highlight;
    // Kept as a field because RefreshDecoration needs it again whenever an upgrade card is
    // redrawn.
    Sprite cardArtSprite;
    // Sits on the same node as artImage; FrameArt gives it the smallest and largest scale of the
    // art.
    Ref<ObjectScaler> artScaler;
    std::vector<Ref<IPLevelObject>> ipLevelObjects;
    std::vector<Ref<IPLevelMaterial>> ipLevelMaterials;
};

}  // namespace Halvery::Vantrel::Views
