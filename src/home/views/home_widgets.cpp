/*
 * Fills the home screen's player block and runs the strolling figure and its timed speech line.
 * The profile view reads the current player in Populate and passes the same player on to the
 * experience bar and the type icon; this code redraws only when Populate is called. The figure is
 * a small state machine: clicks, step events and animation events go through Enter, which sets the
 * state and both animators together. The bubble holds one callback and one timer, and a new line
 * replaces both.
 */
#include "home/views/home_widgets.hpp"

#include "app/audio/sound_id.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/random.hpp"
#include "framework/animation/animation_event_relays.hpp"
#include "home/profile/avatar_slot.hpp"
#include "home/profile/thaumer_type_icon.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// An average, not a count: each step draws anew, so two polishes may come close together or far
// apart.
constexpr int StepsPerGlassesPolish = 10;

}  // namespace

REGISTER_COMPONENT(ExperienceBar);
REGISTER_COMPONENT(PelkPlayerHomeProfileView);
REGISTER_COMPONENT(MainMenuApprentice);
REGISTER_COMPONENT(SpeechBubble);

void ExperienceBar::Bind(Binder& bind) {
    bind("fill", fill);
    bind("label", text);
}

void ExperienceBar::Populate(const Player& player) {
    const auto& settings = GameSettings();
    // At the maximum level there is no next level to ask a total for, so the bar turns to the
    // energy refill.
    if (player.Level >= settings.MaxPlayerLevel) {
        return Show("UI_ProfileScreen_EnergyRefillExperience", player.ExperienceForEnergyRefill,
                    settings.ExperiencePerEnergyRefill);
    }
    const int start = Constants::GetTotalExperienceNeededForLevel(player.Level);
    const int next = Constants::GetTotalExperienceNeededForLevel(player.Level + 1);
    // Experience is a running total, so the start of the level is taken off both numbers: with
    // totals of 100 and 250 and 160 earned, the bar shows 60 of 150 and fills to 0.4.
    Show("UI_ProfileScreen_Experience", player.Experience - start, next - start);
}

void ExperienceBar::Show(std::string_view stringId, int current, int required) {
    // A requirement of 0 gives an empty bar instead of a division by zero, and the casts keep 60 /
    // 150 from being cut to 0.
    fill->SetFillAmount(required > 0 ? static_cast<float>(current) / static_cast<float>(required) : 0);
    SetTextForID(text, stringId, {{"current", std::to_string(current)}, {"required", std::to_string(required)}});
}

void PelkPlayerHomeProfileView::Bind(Binder& bind) {
    bind("avatar", portrait);
    bind("name", nameText);
    bind("level", levelText);
    bind("experience", levelBar);
    bind("type", typeIcon);
    bind("typeBackground", typeBackground);
    bind.Attribute("elementalistColor", elementalistColor);
    bind.Attribute("enchanterColor", enchanterColor);
    bind.Attribute("healerColor", healerColor);
}

void PelkPlayerHomeProfileView::Populate() {
    const Player& player = CurrentPlayer();
    nameText->SetPlainText(player.PlayerName);
    portrait->PopulateWithAchievement(player.SelectedPortrait, PlayerDataManager::Instance().Player());
    SetTextForID(levelText, "UI_MainMenuScreen_Level", {{"level", std::to_string(player.Level)}});
    levelBar->Populate(player);
    typeIcon->SetAlchemyType(player);
    // Any type other than Item and Healing takes the elementalist colour, so a type added later
    // would too.
    SetColor(typeBackground, player.ThaumerType == ThaumerType::Item      ? enchanterColor
                             : player.ThaumerType == ThaumerType::Healing ? healerColor
                                                                          : elementalistColor);
}

void MainMenuApprentice::Bind(Binder& bind) {
    bind("dialogAnchor", dialogAnchor);
    bind("walk", walkingAnimator);
    bind("behaviour", behaviourAnimator);
    bind.OnClick("figure", &MainMenuApprentice::OnClick);
}

void MainMenuApprentice::Start() {
    // Both listeners are optional: without the first no polish ever starts, and without the second
    // its end goes unreported.
    if (auto* relay = walkingAnimator->GetComponent<ApprenticeWalkingEventListener>())
        relay->OnStepOver.Subscribe(this, &MainMenuApprentice::OnStepOver);
    if (auto* relay = behaviourAnimator->GetComponent<ApprenticeBehaviourEventListener>())
        relay->OnGlassesOver.Subscribe(this, &MainMenuApprentice::ResumeAnimation);
}

Vec3 MainMenuApprentice::DialogPosition() const {
    return dialogAnchor->WorldPosition();
}

void MainMenuApprentice::Enter(ApprenticeStates state, std::string_view clip) {
    currentState = state;
    // Walking runs only in its own state, so the figure stands still while it talks or polishes.
    walkingAnimator->SetEnabled(state == ApprenticeStates::Walking);
    behaviourAnimator->Play(clip);
}

void MainMenuApprentice::OnClick() {
    // Further clicks are ignored until the talking has ended, so one conversation runs the
    // callback once. A click during a polish is accepted and cuts it short.
    if (currentState == ApprenticeStates::Talking) return;
    Enter(ApprenticeStates::Talking, "Talking");
    PlaySound(LooksRandom().Range(0, 2) == 0 ? SoundId::Hey : SoundId::Giggle);
    if (onClickCallback) onClickCallback();
}

void MainMenuApprentice::OnStepOver() {
    // A step reported after the figure has begun to talk must not replace the talking, hence the
    // check of the state.
    if (currentState == ApprenticeStates::Walking && LooksRandom().Range(0, StepsPerGlassesPolish) == 0)
        Enter(ApprenticeStates::PlayingGlassesAnim, "Glasses");
}

void SpeechBubble::Bind(Binder& bind) {
    bind("text", text);
    bind.Attribute("speechDuration", speechDuration);
}

void SpeechBubble::Show(std::string line, Vec3 position, Action hideCallback) {
    SetText(text, std::move(line));
    onHideCallback = std::move(hideCallback);
    GetNode().SetWorldPosition(position);
    SetActive(true);
    // Without this the previous line's timer would hide the new one: at 3.6 seconds, a line shown
    // 3 seconds after another would last only 0.6.
    waiting.Stop();
    waiting = HideLater();
}

Routine SpeechBubble::HideLater() {
    co_await Delay(Seconds(speechDuration));
    ForceHide(true);
}

void SpeechBubble::ForceHide(bool triggerCallback) {
    // The member is emptied before the call, so a callback runs at most once, and OnDisable finds
    // nothing left to drop. With triggerCallback false it is discarded unrun.
    if (const Action callback = std::exchange(onHideCallback, {}); callback && triggerCallback) callback();
    SetActive(false);
}

// Being disabled from outside drops the callback without running it, and the bubble stays hidden
// until the next Show.
void SpeechBubble::OnDisable() {
    onHideCallback = {};
    SetActive(false);
}

}  // namespace Halvery::Vantrel
