#pragma once

#include <functional>
#include <string>

#include "framework/popups/base_popup.hpp"

namespace Engine {

class InputField;

}  // namespace Engine

namespace Halvery::Vantrel::Screens {

struct DebugPopupScreenParameters : ScreenParameters {};

/// The developers' tabbed menu. Nothing in the game opens it, and its tabs' controls are not wired in this build.
class DebugPopup : public BasePopup {
public:
    static constexpr const char* GUIName = "DebugPopup";

    // The preference keys of the developer overrides.
    static constexpr const char* RESEARCH_TIME_CHEAT_KEY = "ResearchTimeKey";
    static constexpr const char* TIME_OFFSET_CHEAT_KEY = "TimeOffsetKey";
    static constexpr const char* ARENA_CHECK_CHEAT_KEY = "ArenaCheckKey";
    static constexpr const char* MIGRATION_CODE_CHECK_CHEAT_KEY = "MigrationCodeCheckKey";
    static constexpr const char* FORCED_BATTLEGROUND_EFFECT_KEY = "DebugOverrideBattlegroundEffectConfigId";
    static constexpr const char* SHOW_ALL_SALE_SHOP_ITEMS = "ShowAllSaleShopItems";
    static constexpr const char* SHOW_COMBO_RESEARCH_SHOP_ITEMS = "ShowComboResearchShopItems";
    static constexpr const char* IGNORE_REVIEW_FEATURE_ENABLED = "IgnoreReviewFeatureEnabled";
    static constexpr const char* OVERRIDE_GOBLIN_EXPIRE_TIME = "OverrideGoblinExpireTime";
    static constexpr const char* FORCED_GOBLIN_TEST_TEMPLATE = "GoblinTestTemplate";
    static constexpr const char* FORCE_ENABLE_INBOX = "ForceEnableInbox";
    static constexpr const char* ALLOW_SHORT_INBOX_COOLDOWNS = "AllowShortInboxCooldowns";

    /// The callback runs on the button's click and when the field is submitted.
    static void SetupCallback(InputField& input, Button& button, const Action& callback);
    static void DisplayMessage(std::string message);

    // Each is empty while no debug popup is open.
    static Template SeparatorTemplateObject() { return OfOpenPopup(&DebugPopup::separatorTemplate); }
    static Template TitleTemplateObject() { return OfOpenPopup(&DebugPopup::titleTemplate); }
    static Template OptionTemplateObject() { return OfOpenPopup(&DebugPopup::optionTemplate); }

private:
    static Template OfOpenPopup(Template DebugPopup::* field);

    void Bind(Binder& bind) override;
    void OnAwake() override;

    std::vector<Ref<Node>> tabs;
    std::vector<Ref<Node>> pages;
    Template separatorTemplate;
    Template titleTemplate;
    Template optionTemplate;
};

}  // namespace Halvery::Vantrel::Screens

namespace Halvery::Zelvora {

/// An entry of the debug menu.
struct SingleClickAction {
    std::string Text;
    Engine::Action Action;

    SingleClickAction(std::string text, Engine::Action action) : Text(std::move(text)), Action(std::move(action)) {}
    virtual ~SingleClickAction() = default;

    /// Fills the node's first label and wires its first button.
    virtual void SetSceneObject(Node& entryObject) const;
};

struct SingleClickActionTitle : SingleClickAction {
    explicit SingleClickActionTitle(std::string title) : SingleClickAction(std::move(title), {}) {}
};

struct SingleClickActionSeparator : SingleClickAction {
    SingleClickActionSeparator() : SingleClickAction({}, {}) {}
};

/// Asks for its text again after each click.
struct SingleClickToggle : SingleClickAction {
    std::function<std::string()> GetText;

    SingleClickToggle(std::function<std::string()> getText, Engine::Action action)
        : SingleClickAction(getText(), std::move(action)), GetText(std::move(getText)) {}

    void SetSceneObject(Node& entryObject) const override;
};

}  // namespace Halvery::Zelvora
