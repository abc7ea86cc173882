/*
 * Carries input from a card's handler to whichever callbacks its current user has set, and resets
 * the view when it goes back to its pool. The handler is wired once, in `Bind`, to virtual methods
 * that look up `inputCallbacks` at the moment of the event. A user can therefore swap callbacks
 * without rewiring, and a reset silences the view by emptying them.
 */
#include "cards/views/base_card_view.hpp"

#include "cards/model/alchemy_card.hpp"

namespace Halvery::Vantrel::Views {
namespace {

// By value: a callback may send the view back to its pool, which clears the callbacks and the model.
void Call(auto callback, auto... arguments) {
    if (callback) callback(arguments...);
}

}  // namespace

void BaseCardView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Optional("face", face);
    // Not in Awake: a view may be handed out and given callbacks before it is first shown.
    pooledObject = GetComponent<Ostrell::Tamber::PooledObject>();
    // Listening is what makes a return to the pool run `SetDefaultValues`.
    if (pooledObject) pooledObject->AddListener(this);
    cardInputHandler = GetComponent<ClickTapAndHoldHandler>();
    if (cardInputHandler) WireInput();
}

void BaseCardView::WireInput() {
    ClickTapAndHoldHandler& input = *cardInputHandler;
    input.OnPointerDownCallback = WhileAlive([this] { OnPointerDown(); });
    input.OnPointerUpCallback = WhileAlive([this] { OnPointerUp(); });
    input.OnClickCallback = WhileAlive([this] { OnClick(); });
    input.OnTapAndHoldStartedCallback = WhileAlive([this](Vec2 position) { OnTapAndHoldStarted(position); });
    input.OnTapAndHoldDragCallback = WhileAlive([this](Vec2 position) { OnTapAndHoldDrag(position); });
    input.OnTapAndReleasedCallback = WhileAlive([this](Vec2 position) { OnTapAndHoldFinished(position); });
    // Stays off until `EnableTapAndHoldActions` supplies callbacks for it.
    input.SetDetectTapAndHold(false);
}

void BaseCardView::OnDestroy() {
    if (pooledObject) pooledObject->RemoveListener(this);
}

void BaseCardView::FitFace() {
    if (!face) return;
    const Vec2 ratio = GetNode().Size() / face->Size();
    // The smaller ratio keeps the whole face inside. For a node of 200 by 300 and a face of 100 by
    // 200 the ratios are 2 and 1.5, so the face becomes 150 by 300.
    face->SetLocalScale(std::min(ratio.x, ratio.y));
}

void BaseCardView::Populate(CardPtr card, int listIndex, CardDecorationPtr decoration) {
    // The model and index are set before `OnPopulate`, so an override can already read them.
    currentModel = card;
    index = listIndex;
    OnPopulate(card, listIndex);
    SetDecorationData(std::move(decoration));
}

bool BaseCardView::RepresentsModel(const CardPtr& card) const {
    // An empty view represents nothing, not even a null card.
    return currentModel && currentModel == card;
}

void BaseCardView::SetSide(Side side) {
    currentSide = side;
    OnSetSide(side);
}

void BaseCardView::SetDefaultValues() {
    index = -1;
    currentModel = nullptr;
    // Goes through the virtual setter, so an override also gets to see the reset.
    SetOnClick({}, true);
    populateOnEnable = false;
    inputCallbacks = {};
    if (cardInputHandler) {
        cardInputHandler->SetDetectTapAndHold(false);
        cardInputHandler->ClearInteractions();
    }
}

void BaseCardView::SetOnClick(ClickCallback callback, bool) {
    inputCallbacks.OnClick = std::move(callback);
}

// The callbacks are stored even when there is no handler, but then nothing calls them.
void BaseCardView::EnableTapAndHoldActions(const CardInputCallbacks& callbacks) {
    inputCallbacks.OnTapAndHoldStarted = callbacks.OnTapAndHoldStarted;
    inputCallbacks.OnTapAndHoldDrag = callbacks.OnTapAndHoldDrag;
    inputCallbacks.OnTapAndHoldFinished = callbacks.OnTapAndHoldFinished;
    if (!cardInputHandler) {
        Log::Error("[BaseCardView] Tried to enable Tap & Hold but the card has no input handler!");
        return;
    }
    cardInputHandler->SetDetectTapAndHold(true);
}

void BaseCardView::OnPointerDown() {
    Call(inputCallbacks.OnPointerDown);
}

void BaseCardView::OnPointerUp() {
    Call(inputCallbacks.OnPointerUp);
}

void BaseCardView::OnClick() {
    Call(inputCallbacks.OnClick, currentModel);
}

void BaseCardView::OnTapAndHoldStarted(Vec2 position) {
    Call(inputCallbacks.OnTapAndHoldStarted, currentModel, position);
}

void BaseCardView::OnTapAndHoldDrag(Vec2 position) {
    // No card is passed, so the receiver has to remember it from the start of the gesture.
    Call(inputCallbacks.OnTapAndHoldDrag, position);
}

void BaseCardView::OnTapAndHoldFinished(Vec2 position) {
    Call(inputCallbacks.OnTapAndHoldFinished, currentModel, position);
}

}  // namespace Halvery::Vantrel::Views
