/*
 * Shows the player an arena opponent per tier and starts the battle against the one that is
 * picked. The popup asks ArenaManager for an offer, turns its records into opponents keyed by
 * tier, and has each card look up its own key in that map. A countdown runs until an answer
 * arrives or the time is up. A pick first checks that the round is still open, then leaves the
 * start request to a free coroutine that outlives the popup and loads the battle scene once the
 * server agrees. The two share only the opponent and a maintenance flag, both held by shared
 * pointers.
 */
#include <map>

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

// The flag comes by reference and is read only after the server has answered, so a maintenance
// noted during the wait still counts.
void StartAsyncBattle(OpponentPtr opponent, const bool& abortBattle) {
    // A maintenance that begins once the popup has closed locks the battle out as well: its result could not be sent.
    if (abortBattle || ConnectivityManager::Instance().IsInMaintenanceMode()) return;
    // Both caches go only here, when the battle really starts. A refused or aborted start keeps
    // the offer, so the player meets the same opponents on the next visit.
    ArenaManager::Instance().RemoveCachedOpponentsRow();
    ArenaManager::Instance().RemoveCachedNewbieBots();
    const auto mode = std::make_shared<ArenaMode>(std::move(opponent), ArenaMode::PVPType::RegularMatch);
    LoadBattleScene(std::make_shared<BattleManager>(mode));
}

/// The answer comes after the popup has closed. `abortBattle` tells of a maintenance that began while it was open.
Task<> InformAndWaitServerAboutBattleStarted(OpponentPtr opponent, std::shared_ptr<const bool> abortBattle) {
    ProcessingPopup::Show();
    // The coroutine holds its own pointer to the opponent, which therefore survives the wait even
    // though the popup and its map may be gone by the time the answer arrives.
    if (co_await ArenaManager::Instance().RunPVPBattleStartRequest(opponent->GUIID)) {
        StartAsyncBattle(opponent, *abortBattle);
    }
    // Saving and hiding the processing popup follow either answer, so a refused start does not
    // leave the player behind the waiting screen.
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

using Opponents = std::map<std::string, OpponentPtr, std::less<>>;

// One opponent card. It knows nothing of the tiers: the popup hands it a key to look up and a
// click handler, so the same component serves all three places.
class AsynchOpponentSlot : public BaseComponent {
public:
    Action OnClick;

    /// Hidden when nobody is offered for the key.
    void Populate(const Opponents& opponents, std::string_view key) {
        // The map compares with std::less<>, so a string_view can be looked up without building a
        // std::string first.
        const auto offered = opponents.find(key);
        SetActive(offered != opponents.end());
        if (offered == opponents.end()) return;
        const ArenaOpponent& opponent = *offered->second;
        SetText(thaumerHealthText, opponent.GetStartingHealth());
        SetText(thaumerStarsText, opponent.StarCount);
        AssetUtility::SetPortraitImage(portraitImage, opponent, true, true);
        const bool isEnchanter = opponent.ThaumerType == ThaumerType::Item;
        const bool isAttacker = opponent.ThaumerType == ThaumerType::Attack;
        // Item gives the enchanter's colour, Attack the attacker's, and whatever is left counts as
        // a healer. The name label below is chosen by the same order of tests, so the two must
        // change together.
        SetColor(thaumerPowerBannerImage, isEnchanter ? enchanterColor : isAttacker ? attackColor : healerColor);
        const Ref<Label>& named = isEnchanter  ? thaumerEnchanterNameText
                                  : isAttacker ? thaumerAttackNameText
                                               : thaumerHealerNameText;
        // Each type has a label of its own, and the two that do not apply are switched off. Doing
        // this on each call lets a card be filled again with an opponent of another type.
        for (const Ref<Label>& name : {thaumerAttackNameText, thaumerEnchanterNameText, thaumerHealerNameText})
            SetActive(name, name == named);
        named->SetPlainText(opponent.Name);
    }

private:
    void Bind(Binder& bind) override {
        bind("banner", thaumerPowerBannerImage);
        bind("portrait", portraitImage);
        bind("attackName", thaumerAttackNameText);
        bind("enchanterName", thaumerEnchanterNameText);
        bind("healerName", thaumerHealerNameText);
        bind("health", thaumerHealthText);
        bind("stars", thaumerStarsText);
        bind.Attribute("healerColor", healerColor);
        bind.Attribute("attackColor", attackColor);
        bind.Attribute("enchanterColor", enchanterColor);
        bind.OnClick("pick", &AsynchOpponentSlot::OnButtonClicked);
    }

    void OnButtonClicked() {
        if (OnClick) OnClick();
    }

    Ref<Image> thaumerPowerBannerImage, portraitImage;
    Ref<Label> thaumerAttackNameText, thaumerEnchanterNameText, thaumerHealerNameText;
    Ref<Label> thaumerHealthText, thaumerStarsText;
    Color healerColor, attackColor, enchanterColor;
};

/// Offers an opponent of each tier.
class AsynchOpponentPopup : public BasePopup {
private:
    static constexpr Seconds SearchOpponentsTimeout{60};

    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("searching", timerContainer);
        bind("timer", timerText);
        bind("noOpponents", noOpponentsFoundText);
        bind("opponents", opponentsContainer);
        bind("low", lowOpponentSlot);
        bind("med", medOpponentSlot);
        bind("high", highOpponentSlot);
    }

    // The keys double as the keys of arenaOpponents. A card can show somebody only if its key is
    // also one of the OpponentTiers that UpdateOpponents goes through.
    auto Slots() const {
        return std::array<std::pair<const char*, Ref<AsynchOpponentSlot>>, 3>{
            {{"low", lowOpponentSlot}, {"med", medOpponentSlot}, {"high", highOpponentSlot}}};
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        // The search state is set up before GetOpponents is called, because newbie opponents are
        // delivered inside that very call. Resetting afterwards would hide the cards again and
        // restart the countdown.
        SetActive(timerContainer, true);
        SetActive(opponentsContainer, false);
        SetActive(noOpponentsFoundText, false);
        remainingTime = SearchOpponentsTimeout;
        arenaOpponents.clear();
        // The key is a pointer to a string literal, so the copy in the handler stays valid after
        // the temporary array from Slots() is gone.
        for (const auto& [key, slot] : Slots()) slot->OnClick = [this, key] { OnOpponentSlotClicked(key); };
        GetOpponents();
        // The handler captures the shared flag instead of the popup. The battle coroutine reads
        // the same flag, which is why it lives on the heap and not as a plain member.
        ConnectivityManager::Instance().BeginMaintenanceMode.Subscribe(this, [abort = abortBattle] { *abort = true; });
    }

    void OnExit() override {
        BasePopup::OnExit();
        ConnectivityManager::Instance().BeginMaintenanceMode.Unsubscribe(this);
    }

    void Update() override {
        // Zero means that no search is running, either because an answer came or because time ran
        // out. The guard also makes the notice below appear once and not on every frame.
        if (remainingTime <= Seconds::zero()) return;
        remainingTime -= Seconds(Time().DeltaTime());
        if (remainingTime <= Seconds::zero()) {
            // The last step usually overshoots: 0.01 s left minus a frame of 0.016 s gives -0.006
            // s, which is set back to exactly zero.
            remainingTime = {};
            SetActive(timerContainer, false);
            return SetActive(noOpponentsFoundText, true);
        }
        // Rounding up keeps the display from reading zero while time is left: 59.2 s shows as 60
        // and 0.3 s as 1.
        const int seconds = static_cast<int>(std::ceil(remainingTime.count()));
        SetTextForID(timerText, GetStringID("TimerCounter"), {{"time", Utility::SecondsToColonString(seconds, true)}});
    }

    void GetOpponents() {
        ArenaManager& arena = ArenaManager::Instance();
        // Newbie opponents are already at hand and need no callback. The pointer's type selects
        // the matching UpdateOpponent overload further down.
        if (arena.IsNewbieFTUE()) return OnOpponents(&arena.GetNewbieOpponents());
        arena.GetAsynchOpponentsWithCallback(
            WhileAlive([this](const std::optional<JsonObject>& opponents, bool noErrors) {
                // An error leaves the countdown and the cards as they are and offers another try,
                // which goes through the whole of GetOpponents again.
                if (!noErrors) return InternetRequiredPopup::Show(WhileAlive([this] { GetOpponents(); }));
                OnOpponents(opponents ? &*opponents : nullptr);
            }));
    }

    template <class Records>
    void OnOpponents(const Records* opponents) {
        // Zeroing the time stops Update, so the notice for a fruitless search cannot appear over
        // an offer that came in time.
        remainingTime = {};
        SetActive(timerContainer, false);
        if (opponents) UpdateOpponents(*opponents);
        // An offer without anybody to fight says no more than no offer at all. A notice shown when the search gave
        // up stays beside the cards of those who came after it.
        const bool hasOpponents = !arenaOpponents.empty();
        if (!hasOpponents) SetActive(noOpponentsFoundText, true);
        SetActive(opponentsContainer, hasOpponents);
    }

    template <class Records>
    void UpdateOpponents(const Records& opponents) {
        // Read once, so that the opponents of one offer all get the same logic level.
        const int aiLogic = ArenaManager::Instance().GetOpponentLogicLevel();
        for (const char* key : OpponentTiers) UpdateOpponent(key, opponents, aiLogic);
        // The cards are filled after all tiers have been stored. A tier without an opponent has no
        // entry in the map, and Populate hides its card.
        for (const auto& [key, slot] : Slots()) slot->Populate(arenaOpponents, key);
        // Only a battle uses an offer up, so one that holds nobody to fight would stay for hours.
        if constexpr (std::is_same_v<Records, JsonObject>) {
            if (arenaOpponents.empty()) ArenaManager::Instance().RemoveCachedOpponentsRow();
        }
    }

    void UpdateOpponent(const std::string& key, const ArenaManager::NewbieBots& opponents, int aiLogic) {
        if (const ArenaBotOpponent* bot = opponents.Find(key))
            Store(key, ArenaOpponent::OpponentFromBot(*bot, aiLogic));
    }

    void UpdateOpponent(const std::string& key, const JsonObject& opponents, int aiLogic) {
        const JsonArray& list = AsArray(Member(opponents, key));
        // Only the first record of a tier is used, however many the list holds. An empty list
        // stores nothing.
        if (!list.empty()) Store(key, ArenaOpponent::OpponentWithDictionary(list[0], aiLogic));
    }

    /// A record that makes no opponent, such as one with a broken deck, offers nobody.
    void Store(const std::string& key, OpponentPtr opponent) {
        if (opponent) arenaOpponents[key] = std::move(opponent);
    }

    void OnOpponentSlotClicked(const std::string& slotName) {
        OnCallToActionClicked();
        TryToStartAsyncBattle(slotName);
    }

    // The key is taken by value because the coroutine may suspend: the click handler's string is a
    // temporary made from the card's key and would be gone when the code resumes.
    Task<> TryToStartAsyncBattle(std::string key) {
        if (ArenaManager::Instance().IsRoundOverOrPendingReset()) {
            ShowRoundOver();
        } else {
            co_await ConnectivityManager::Instance().CanContactServer();
            // Not awaited, so the popup closes without waiting for the server's answer. What the
            // coroutine needs later is passed as shared pointers and not through this popup.
            InformAndWaitServerAboutBattleStarted(arenaOpponents.at(key), abortBattle);
        }
        Close();
    }

    Ref<Node> timerContainer, noOpponentsFoundText, opponentsContainer;
    Ref<Label> timerText;
    Ref<AsynchOpponentSlot> lowOpponentSlot, medOpponentSlot, highOpponentSlot;
    Opponents arenaOpponents;
    Seconds remainingTime{};
    // Set to true by the maintenance event and never set back, so one maintenance during the
    // popup's life blocks the battle picked from it.
    std::shared_ptr<bool> abortBattle = std::make_shared<bool>(false);
};

REGISTER_COMPONENT(AsynchOpponentSlot);
REGISTER_COMPONENT(AsynchOpponentPopup);

}  // namespace Halvery::Vantrel::Screens
