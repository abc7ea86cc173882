#pragma once

#include <memory>

#include "cards/screens/pelk_edit_deck_screen_parameters.hpp"
#include "framework/screens/screen.hpp"
#include "home/data/ftue_step_data.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Zelvora::Views {

class PelkLevelLockView;

}  // namespace Halvery::Zelvora::Views

namespace Halvery::Vantrel {

class InboxButton;
class MainMenuApprentice;
class PelkPlayerHomeProfileView;
class PortalsButton;
class TutorialHighlightElement;
struct CardPackShopItem;
enum class PopupTypes;

/// The home screen. Each entry runs the main tutorial or else shows at most one prize, offer or prompt.
class MainMenuScreen : public Screen {
public:
    static constexpr char GUIName[] = "MainMenuScreen";
    /// The preference that holds when the last entry popup was shown.
    static constexpr char LastPopupShownTimeKey[] = "LastPopupTime";

    /// A button of the menu and the GUI that a tap on it opens.
    struct OpenedScreen {
        const char* Button;
        const char* Gui;
    };
    /// Every button of the menu that opens a screen or a popup when tapped, and what it opens.
    static constexpr OpenedScreen OpenedScreens[] = {
        {"adventure", "PelkAdventureWorldsScreen"},
        {"arena", "ArenaScreen"},
        {"research", "ResearchScreen"},
        {"shop", "TileShopScreen"},
        {"events", "PortalLobbyPopup"},
        {"upgrade", "UpgradeRecycleScreen"},
        {"deck", PelkEditDeckScreenParameters::GUIName},
        {"profile", "ProfileScreen"},
        {"goals", "AchievementScreen"},
        {"options", "OptionsPopup"},
        {"inbox", "InboxPopup"},
        // The cauldron's own component opens its popup.
        {"daily", "DailyLoginRewardsPopup"},
    };

    void RefreshProfileInfo();
    /// Shows the player who has replaced the one it was opened with.
    void OnMigrationCompleted();
    void OnTutorialSkip() { OnMigrationCompleted(); }
    void OnFTUERevealPackPopupClosed();
    void ProgressNextStep(CharacterStatus characterStatusOverride = CharacterStatus::Ignore);

private:
    using LevelLock = Ref<Zelvora::Views::PelkLevelLockView>;
    using SaleItem = std::shared_ptr<CardPackShopItem>;

    void Bind(Binder& bind) override;
    void OnTamberUIInit() override;
    void OnEnter() override;
    void OnExit() override;
    void OnBackButtonPressed() override;
    void OnAppPaused(bool paused);
    void Update() override;

    void RefreshExtraButtons();
    void RefreshLevelLocks();

    void OpenAdventure();
    Task<> OpenArena();
    void OpenResearch();
    Task<> OpenShop();

    bool CheckMainTutorial();
    void OnThaumerTypeSelected(ThaumerType type);

    void RunEntryChain();
    void ShowStartupPopups();
    bool TryShowStartupPopup(PopupTypes type);
    bool AddStarterPackPopup();
    void ShowOffer(const SaleItem& item);
    void CheckSalePopup();
    void OnGachaBuyClick(SaleItem item);
    Task<> OnBundleBuyClick(SaleItem item, std::string targetGUIName);
    Task<> Purchase(SaleItem itemData, std::string context, std::string feature);

    Ref<PelkPlayerHomeProfileView> profileView;
    Ref<TutorialHighlightElement> adventureHighlight;
    Ref<PortalsButton> eventsButton;
    Ref<InboxButton> inboxButton;
    Ref<Node> salePackButton, cauldron, goblinAlert;
    LevelLock researchLock, arenaLock, dailyLock;
    Ref<MainMenuApprentice> apprentice;

    bool tutorialMode = false;
    /// From an entry to the next exit; entering again meanwhile finds the popups above it still in place.
    /// Lasts for the one entry that it came with.
    bool blockEntryPopups = false;
    SaleItem lastShownSalePack;
};

}  // namespace Halvery::Vantrel
