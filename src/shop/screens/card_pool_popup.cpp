/*
 * Shows the cards that a pack can give, with one cell per card, and lets the player enlarge one at
 * a time. OnTamberUIInit picks the source: a gacha's pool goes to ShowGachaPool, which sorts it
 * and adds amount bars, while an event's prizes or a seasonal list go to ShowList and keep their
 * given order. Both turn names into cards with ReadEntry and place them with AddCard. The popup
 * remembers the pooled views it takes, because OnUIDestroy has to hand them back.
 */
#include "app/audio/sound_id.hpp"
#include "app/data/game_data_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/views/card_ui_view.hpp"
#include "engine/animation/tween.hpp"
#include "events/portal_manager.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/screen.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/screens/card_pool_popup_parameters.hpp"
#include "shop/views/shop_item_parts.hpp"

namespace Halvery::Vantrel {

void ShowPackResetNotice(Action onConfirm) {
    ConfirmationPopupParameters notice;
    notice.Title = Localized("GachaResetTitle");
    notice.Message = Localized("GachaResetMessage");
    notice.ForceConfirmation = true;
    notice.ConfirmButtonText = "Close";
    notice.OnConfirm = std::move(onConfirm);
    UI().ActivateGUI("ConfirmationPopup", true, std::move(notice));
}

namespace Screens {
namespace {

constexpr Seconds ZoomTime{0.2};
constexpr float ZoomScale = 1.5f;

struct PoolEntry {
    std::string Name;
    CardPtr Card;
};

/// Only a gacha's pool names upgrade boosts, by their rarity alone.
PoolEntry ReadEntry(const std::string& name, bool isGachaPool) {
    if (isGachaPool && AlchemyCard::RarityIndexOf(name) >= 0) return {name, MakeUpgradeCard(name)};
    // For "Foo:Onyx" the card is made from "Foo" and then boosted, while Name keeps the whole
    // string because the pool's counts are looked up by it. Without the marker, find gives npos
    // and substr returns the full name.
    const std::size_t onyx = name.find(":Onyx");
    CardPtr card = MakeCard(name.substr(0, onyx));
    if (onyx != std::string::npos) card->BoostToOnyx(false);
    return {name, std::move(card)};
}

/// Boosts, then the cards that make combos, each from the rarest down.
auto GachaOrder(const PoolEntry& entry) {
    // Tuples compare from left to right and false sorts before true. An upgrade of rarity index 2
    // gives (false, false, -2), a combo card of index 3 (true, false, -3) and a card without
    // combos (true, true, -3), so they appear in that order. The minus sign puts the higher index
    // first.
    const AlchemyCard& card = *entry.Card;
    return std::tuple(!card.IsUpgrade(), !card.IsUpgrade() && card.GetComboCount() == 0, -card.RarityIndex());
}

}  // namespace

/// Every card that a pack can give.
class CardPoolPopup : public Screen {
    bool SendPopupEvents() const override { return true; }

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("title", titleText);
        bind("fragmentChance", fragmentChanceObject);
        bind("cards/content", cardsContainer);
        bind("zoom", zoomBackground);
        bind.Attribute("cardScale", cardScale);
        bind.Attribute("onyxButtonTemplate", onyxButtonTemplate);
        for (const char* button : {"ok", "close"}) bind.OnClick(button, &CardPoolPopup::OnCloseClicked);
        bind.OnClick("fragmentChance", [] { ShowSmallPopup(Localized("FragmentsChanceMessage")); });
        bind.OnClick("zoom", &CardPoolPopup::ZoomOutCard);
    }

    void OnTamberUIInit() override {
        const auto given = GetParameters<CardPoolPopupParameters>();
        // Returning here leaves the member parameters at their defaults, so closing the empty
        // popup shows no reset notice.
        if (!given || !given->ItemData) return Log::Error("CardPoolPopup - Parameters are null");
        parameters = *given;
        const CardPackShopItem& item = *parameters.ItemData;
        if (item.IsGacha) return ShowGachaPool(item);

        GameDataManager& data = GameDataManager::Instance();
        // An event is looked up only for an item without a SeasonalType. If there is no such
        // event, or its prize pool is empty, the seasonal list is tried instead.
        const PortalData* event = item.SeasonalType.empty() ? data.PortalData().Find(item.LTEEventName) : nullptr;
        if (event && !event->PrizePool.empty()) return ShowList(item.LTEEventName, event->PrizePool);
        const auto* seasonal = data.SeasonalCardList().Find(item.SeasonalType);
        if (!seasonal) return Log::Error("No Card Pool found for {}", item.ItemKey);
        ShowList(item.SeasonalType, *seasonal);
    }

    void ShowList(const std::string& poolName, const std::vector<std::string>& names) {
        SetText(titleText, poolName + " Cards");
        for (const std::string& name : names) AddCard(ReadEntry(name, false).Card);
        ReportMissingOnyxButton();
    }

    void ShowGachaPool(const CardPackShopItem& item) {
        const auto* pool = GameDataManager::Instance().GachaCardListData().Find(item.SeasonalType);
        if (!pool) {
            return Log::Error("Trying to open Gacha Card Pool but there is not GachaCardListData for {}",
                              item.SeasonalType);
        }
        SetText(titleText, item.SeasonalType + " Cards");
        SetActive(fragmentChanceObject, !item.FragmentRange.empty());
        std::vector<PoolEntry> entries;
        for (const auto& [name, copies] : *pool) entries.push_back(ReadEntry(name, true));
        // A stable sort leaves cards with equal keys in the order in which the pool yields them.
        std::ranges::stable_sort(entries, {}, GachaOrder);

        const auto drawn = PortalManager::Instance().PortalCardLimits().ValueOr(item.ItemKey);
        for (const auto& [name, card] : entries) {
            Node& cell = AddCard(card);
            if (card->IsRarityOnyx()) {
                onyxButtonTemplate.Instantiate<Button>(&cell).OnClick.Subscribe(
                    this, [] { UI().ActivateGUI("OnyxTutorialPopup"); });
                hasOnyxButton = true;
            }
            // Sorted entries hold only a name and a card, so the count is read from the pool
            // again. With a count of 3 and a recorded value of 1, the bar gets 1 and 3; after a
            // purchase that reset the pool it gets 3 and 3.
            const int copies = pool->ValueOr(name);
            amountBarList.push_back(TakeFromPool<CardPoolAmountBar>(PoolType::CardPoolAmountBar, &cell));
            amountBarList.back()->Populate(parameters.ShowPackResetPopup ? copies : drawn.ValueOr(name), copies);
        }
        ReportMissingOnyxButton();
    }

    /// An onyx explainer lies in its card's cell over the card already.
    Routine ReportMissingOnyxButton() {
        co_await NextFrame();
        if (!hasOnyxButton) Log::Warning("Unable to change parant to onyxButton since the object is null.");
    }

    /// Answers the card's cell. Extras go there rather than on the pooled view, and so go away with the popup.
    Node& AddCard(const CardPtr& card) {
        Node& cell = Node::Create("cell", cardsContainer.Get());
        const Ref<CardUIView> view = CardUIView::Take(cell, cardScale);
        view->Populate(card, CurrentPlayer(), BattlePlayType::None);
        // The view comes from a pool and can outlast this popup, so WhileAlive keeps its click
        // handler from reaching a popup that is gone.
        view->SetOnClick(WhileAlive([this, view](const CardPtr&) { ZoomInCard(*view); }));
        cardViewList.push_back(view);
        return cell;
    }

    void ZoomInCard(CardView& view) {
        // zoomedCard stays set until the shrinking has finished, so a tap on another card during
        // either animation does nothing. There is only one clone and one originalCard to keep
        // track of.
        if (zoomedCard) return;
        SetActive(zoomBackground, true);
        zoomBackground->SetAlpha(0.75f);
        originalCard = view;
        zoomedCard = view.Clone(&zoomBackground->GetNode()).GetNode();
        // The clone lies over the background, whose click zooms out. It must not catch the taps
        // itself.
        zoomedCard->AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
        // The original is hidden but stays in its cell, because ZoomOutCard reads its position as
        // the place to return to.
        view.SetActive(false);
        Tweens::Move(*zoomedCard, Vec3(0), ZoomTime);
        Tweens::Scale(*zoomedCard, ZoomScale, ZoomTime);
        PlaySound(SoundId::ButtonClick);
        isCardZoomed = true;
    }

    void ZoomOutCard() {
        // Clearing the flag at once makes a second tap during the shrinking do nothing, so the way
        // back is not started twice.
        if (!std::exchange(isCardZoomed, false)) return;
        // The background only turns transparent here. It is the clone's parent, so switching it
        // off before the animation ends would hide the clone as well.
        zoomBackground->SetAlpha(0);
        Tweens::KillAll(*zoomedCard);
        Tweens::Scale(*zoomedCard, cardScale, ZoomTime);
        Tweens::Move(*zoomedCard, originalCard->GetNode().WorldPosition(), ZoomTime).OnComplete([this] {
            // Emptying zoomedCard is what allows the next zoom. The original reappears in the same
            // step, so the card does not seem to vanish from its cell.
            std::exchange(zoomedCard, {})->Destroy();
            SetActive(originalCard, true);
            SetActive(zoomBackground, false);
        });
    }

    void OnCloseClicked() {
        Deactivate();
        if (parameters.ShowPackResetPopup) ShowPackResetNotice();
    }

    void OnExit() override {
        Screen::OnExit();
        // The callback belongs to the screen's exit rather than to the close buttons, so it does
        // not wait for the player to confirm the reset notice.
        if (parameters.OnCloseCallback) parameters.OnCloseCallback();
    }

    void OnUIDestroy() override {
        // The closing animation's completion handler uses this popup and the clone, so it has to
        // be stopped before they go away.
        if (zoomedCard) Tweens::KillAll(*zoomedCard);
        ReturnToPool(amountBarList);
        ReturnToPool(cardViewList);
    }

    Ref<Label> titleText;
    Ref<Node> fragmentChanceObject, cardsContainer;
    Ref<Image> zoomBackground;
    float cardScale = 0.8f;
    Template onyxButtonTemplate;

    CardPoolPopupParameters parameters;
    std::vector<Ref<CardUIView>> cardViewList;
    std::vector<Ref<CardPoolAmountBar>> amountBarList;
    Ref<Node> zoomedCard;
    Ref<CardView> originalCard;
    bool isCardZoomed = false;
    bool hasOnyxButton = false;
};

REGISTER_COMPONENT(CardPoolPopup);

}  // namespace Screens
}  // namespace Halvery::Vantrel
