#include "app/asset_utility.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/screens/internet_required_popup.hpp"
#include "arena/arena_manager.hpp"
#include "arena/battle/arena_mode.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/scene/battle_entry.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/popups/processing_popup.hpp"
#include "framework/utility/utility.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

using OpponentPtr = std::shared_ptr<ArenaOpponent>;

void StartAsyncBattle(OpponentPtr opponent) {
    ArenaManager::Instance().RemoveCachedOpponentsRow();
    ArenaManager::Instance().RemoveCachedNewbieBots();
    const auto mode = std::make_shared<ArenaMode>(std::move(opponent), ArenaMode::PVPType::RegularMatch);
    LoadBattleScene(std::make_shared<BattleManager>(mode));
}

/// The answer comes after the popup has closed. `abortBattle` tells of a maintenance that began while it was open.
Task<> InformAndWaitServerAboutBattleStarted(OpponentPtr opponent, std::shared_ptr<const bool> abortBattle) {
    ProcessingPopup::Show();
    const bool started = co_await ArenaManager::Instance().RunPVPBattleStartRequest(opponent->GUIID);
    // A maintenance that begins once the popup has closed locks the battle out as well: its result could not be sent.
    if (started && !*abortBattle && !ConnectivityManager::Instance().IsInMaintenanceMode()) StartAsyncBattle(opponent);
    PlayerDataManager::Instance().SaveGame();
    ProcessingPopup::Hide();
}

void ShowRoundOver() {
    ConfirmationPopupParameters popup;
    popup.Title = Localized("UI_AfterEndOfArenaRound_BlockStart_Title");
    popup.Message = Localized("UI_AfterEndOfArenaRound_BlockStart_Message");
    popup.ConfirmButtonText = Localized("UI_Common_Ok");
    popup.ForceConfirmation = true;
    UI().ActivateGUI("ConfirmationPopup", popup);
}

}  // namespace

class AsynchOpponentSlot : public BaseComponent {
public:
    std::function<void(OpponentPtr)> OnClick;

    /// Hidden without an opponent.
    void Populate(OpponentPtr offered) {
        opponent = std::move(offered);
        SetActive(opponent != nullptr);
        if (!opponent) return;
        thaumerNameText->SetPlainText(opponent->Name);
        SetText(thaumerHealthText, opponent->GetStartingHealth());
        SetText(thaumerStarsText, opponent->StarCount);
        AssetUtility::SetPortraitImage(portraitImage, *opponent, true, true);
        SetColor(thaumerPowerBannerImage, BannerColor());
    }

private:
    void Bind(Binder& bind) override {
        bind("banner", thaumerPowerBannerImage);
        bind("portrait", portraitImage);
        bind("name", thaumerNameText);
        bind("health", thaumerHealthText);
        bind("stars", thaumerStarsText);
        bind.Attribute("healerColor", healerColor);
        bind.Attribute("attackColor", attackColor);
        bind.Attribute("enchanterColor", enchanterColor);
        bind.OnClick("pick", [this] {
            if (OnClick) OnClick(opponent);
        });
    }

    Color BannerColor() const {
        if (opponent->ThaumerType == ThaumerType::Item) return enchanterColor;
        return opponent->ThaumerType == ThaumerType::Attack ? attackColor : healerColor;
    }

    Ref<Image> thaumerPowerBannerImage, portraitImage;
    Ref<Label> thaumerNameText, thaumerHealthText, thaumerStarsText;
    Color healerColor, attackColor, enchanterColor;
    OpponentPtr opponent;
};

/// Offers an opponent of each tier.
class AsynchOpponentPopup : public BasePopup {
private:
    using Offer = std::array<OpponentPtr, OpponentTiers.size()>;

    static constexpr Seconds SearchOpponentsTimeout{60};

    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("searching", timerContainer);
        bind("timer", timerText);
        bind("noOpponents", noOpponentsFound);
        bind("opponents", opponentsContainer);
        for (std::size_t tier = 0; tier < slots.size(); ++tier) bind(OpponentTiers[tier], slots[tier]);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        for (const auto& slot : slots)
            slot->OnClick = [this](OpponentPtr opponent) { TryToStartAsyncBattle(opponent); };
        ShowOnly(timerContainer);
        remainingTime = SearchOpponentsTimeout;
        GetOpponents();
        ConnectivityManager::Instance().BeginMaintenanceMode.Subscribe(this, [abort = abortBattle] { *abort = true; });
    }

    void OnExit() override {
        BasePopup::OnExit();
        ConnectivityManager::Instance().BeginMaintenanceMode.Unsubscribe(this);
    }

    void Update() override {
        if (remainingTime <= Seconds::zero()) return;
        remainingTime -= Seconds(Time().DeltaTime());
        if (remainingTime <= Seconds::zero()) return ShowOnly(noOpponentsFound);
        const int seconds = static_cast<int>(std::ceil(remainingTime.count()));
        SetTextForID(timerText, GetStringID("TimerCounter"), {{"time", Utility::SecondsToColonString(seconds, true)}});
    }

    void ShowOnly(const Ref<Node>& page) {
        for (const Ref<Node>& node : {timerContainer, noOpponentsFound, opponentsContainer})
            SetActive(node, node == page);
    }

    void GetOpponents() {
        ArenaManager& arena = ArenaManager::Instance();
        if (arena.IsNewbieFTUE()) return OnOpponents(OfferOf(arena.GetNewbieOpponents()));
        arena.GetAsynchOpponentsWithCallback(
            WhileAlive([this](const std::optional<JsonObject>& records, bool noErrors) {
                if (!noErrors) return InternetRequiredPopup::Show(WhileAlive([this] { GetOpponents(); }));
                OnOpponents(records ? OfferOf(*records) : Offer());
            }));
    }

    static Offer OfferOf(const ArenaManager::NewbieBots& bots) {
        Offer offer;
        for (std::size_t tier = 0; tier < offer.size(); ++tier) {
            if (const ArenaBotOpponent* bot = bots.Find(OpponentTiers[tier])) {
                offer[tier] = ArenaOpponent::OpponentFromBot(*bot, ArenaManager::Instance().GetOpponentLogicLevel());
            }
        }
        return offer;
    }

    static Offer OfferOf(const JsonObject& records) {
        ArenaManager& arena = ArenaManager::Instance();
        Offer offer;
        for (std::size_t tier = 0; tier < offer.size(); ++tier) {
            const JsonArray& list = AsArray(Member(records, OpponentTiers[tier]));
            if (!list.empty())
                offer[tier] = ArenaOpponent::OpponentWithDictionary(list[0], arena.GetOpponentLogicLevel());
        }
        // Only a battle uses an offer up, so one that holds nobody to fight would stay for hours.
        if (offer == Offer()) arena.RemoveCachedOpponentsRow();
        return offer;
    }

    void OnOpponents(const Offer& offer) {
        remainingTime = {};
        ShowOnly(offer == Offer() ? noOpponentsFound : opponentsContainer);
        for (std::size_t tier = 0; tier < slots.size(); ++tier) slots[tier]->Populate(offer[tier]);
    }

    Task<> TryToStartAsyncBattle(OpponentPtr opponent) {
        OnCallToActionClicked();
        if (ArenaManager::Instance().IsRoundOverOrPendingReset()) {
            ShowRoundOver();
        } else {
            co_await ConnectivityManager::Instance().CanContactServer();
            InformAndWaitServerAboutBattleStarted(opponent, abortBattle);
        }
        Close();
    }

    Ref<Node> timerContainer, noOpponentsFound, opponentsContainer;
    Ref<Label> timerText;
    std::array<Ref<AsynchOpponentSlot>, OpponentTiers.size()> slots;
    Seconds remainingTime{};
    std::shared_ptr<bool> abortBattle = std::make_shared<bool>(false);
};

REGISTER_COMPONENT(AsynchOpponentSlot);
REGISTER_COMPONENT(AsynchOpponentPopup);

}  // namespace Halvery::Vantrel::Screens
