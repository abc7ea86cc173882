#include <deque>

#include "app/audio/sound_id.hpp"
#include "framework/pools/pool.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/screens/panel.hpp"
#include "framework/screens/screen.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/utility/utility.hpp"
#include "home/achievements/achievement_manager.hpp"
#include "home/profile/portrait_avatar_view.hpp"
#include "home/screens/achievement_complete_popup_parameters.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

int LadderLength(AchievementTypes type) {
    using enum AchievementTypes;
    switch (type) {
        case Upgrade: return 6;
        case Research:
        case Collect: return 7;
        case WorldMastery:
        case Fuse: return 5;
        case PVP:
        case Shopping: return 10;
        default: return 1;
    }
}

}  // namespace

class AchievementSlot : public BaseComponent {
public:
    void Populate(const Achievement& achievement) {
        portrait->PopulateWithAchievement(achievement);
        SetTextForID(achievementText, "Achievement_Title", {{"title", achievement.Title()}});
        SetText(requirementText, achievement.RequirementString());
        ShowProgress(achievement);
        if (CurrentPlayer().HasEarnAchievement(achievement.Key())) return;
        SetActive(rankContainer, achievement.StackIndex() > 0);
        SetText(rankText, fmt::format("{} / {}", achievement.StackIndex(), LadderLength(achievement.Type())));
    }

private:
    void Bind(Binder& bind) override {
        bind("avatar", portrait);
        bind("achievement", achievementText);
        bind("requirement", requirementText);
        bind("progress", barContainer);
        bind("progress/fill", barImage);
        bind("progress/label", barText);
        bind("rank", rankContainer);
        bind("rankText", rankText);
    }

    void ShowProgress(const Achievement& achievement) {
        const auto& achievements = AchievementManager::Instance();
        const int progress = achievements.GetAchievementProgress(achievement);
        const int goal = achievements.GetAchievementGoal(achievement);
        // A goal of 0 means a kind without a count, such as a purchase: a bar would only read 0/0.
        SetActive(barContainer, achievement.Type() != AchievementTypes::League && goal > 0);
        barImage->SetFillAmount(goal > 0 ? static_cast<float>(progress) / static_cast<float>(goal) : 0);
        SetText(barText, StaticUtility::ConvertNumberToStringShortenedForm(progress) + "/" +
                             StaticUtility::ConvertNumberToStringShortenedForm(goal));
    }

    Ref<PortraitAvatarView> portrait;
    Ref<Label> achievementText, requirementText, barText, rankText;
    Ref<Node> barContainer, rankContainer;
    Ref<Image> barImage;
};

/// The goals that are within the player's reach.
class AchievementScreen : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("slots/content", slotsParent);
        bind("nothing", noAchievementsToShowText);
    }

    void OnTamberUIInit() override {
        ReturnToPool(slots);
        for (const Achievement& achievement : AchievementManager::Instance().GetVisibleAchievements()) {
            slots.push_back(TakeFromPool<AchievementSlot>(PoolType::AchievementSlot, slotsParent.Get()));
            slots.back()->Populate(achievement);
        }
        SetActive(noAchievementsToShowText, slots.empty());
        SetTextForID(noAchievementsToShowText, GetStringID("NoAchievementsDesc"));
    }

    void OnBackButtonPressed() override { Deactivate(FlowModeExit::RESTORE_LAST); }
    void OnUIDestroy() override { ReturnToPool(slots); }

    Ref<Node> slotsParent;
    Ref<Label> noAchievementsToShowText;
    std::vector<Ref<AchievementSlot>> slots;
};

/// The toast for an earned achievement. It takes no input and closes itself. Achievements earned together are
/// announced one after another, each for the whole delay, so that none is replaced before it was seen.
class AchievementCompletePopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("avatar", portrait);
        bind("achievement", achievementText);
        bind("window", window);
        bind.Attribute("closeDelay", closeDelay);
    }

    void OnAwake() override { underTopBarY = window->AnchoredPosition().y; }

    void Update() override { Place(); }

    /// Under the top bar and the screen's title. Over a popup it goes below the popup's frame when there is room, and
    /// otherwise below the frame's title, so that the popup's title stays in view too. Where it would still hide words
    /// of the screen beneath, such as the name of the card just upgraded, it drops to the first place that hides none.
    /// A tutorial's guide, and what it lifts or points at, stay in view before all: with no place that hides no word,
    /// the toast takes the first that hides none of the lesson.
    void Place() {
        window->SetAnchoredPosition({window->AnchoredPosition().x, underTopBarY});
        const Rect screen = window->Parent()->WorldRect();
        if (const Node* frame = PopupPartUnder("window"); !frame || !MoveBelow(*frame, screen)) {
            if (const Node* title = PopupPartUnder("titlePlate")) MoveBelow(*title, screen);
        }
        const std::vector<Rect> guide = GuideRects();
        std::vector<Rect> words = WordsOfOtherGUIs();
        words.insert(words.end(), guide.begin(), guide.end());
        if (!DropClearOf(words, screen) && !guide.empty()) DropClearOf(guide, screen);
    }

    /// False where every place down to the screen's foot overlaps one of `rects`; the toast then stays where it was.
    bool DropClearOf(const std::vector<Rect>& words, const Rect& screen) {
        const Vec3 start = window->WorldPosition();
        const float step = WordsStep * window->WorldScale().y;
        for (float drop = 0; window->WorldRect().Y - drop >= screen.Y; drop += step) {
            Rect own = window->WorldRect();
            const float gap = FrameGap * window->WorldScale().y;
            own = {own.X - gap, own.Y - drop - gap, own.Width + 2 * gap, own.Height + 2 * gap};
            if (std::ranges::none_of(words, [&](const Rect& word) { return word.Overlaps(own); })) {
                window->SetWorldPosition(start - Vec3(0, drop, 0));
                return true;
            }
        }
        return false;
    }

    /// A tutorial's bubble and arrow, and what they point at.
    static std::vector<Rect> GuideRects() {
        const TutorialScreen* tutorial = TutorialScreen::TryGetScreen();
        return tutorial ? tutorial->GuideRects() : std::vector<Rect>{};
    }

    /// Where the visible characters of the other open GUIs lie.
    std::vector<Rect> WordsOfOtherGUIs() const {
        std::vector<Rect> words;
        for (const auto& [guiName, gui] : UI().GetActiveGUIs()) {
            if (!gui || gui.Get() == &Root()) continue;
            for (const auto& panel : gui->Panels()) {
                for (const Ref<Label>& label : panel->GetNode().GetComponentsInChildren<Label>()) {
                    if (!label->IsActiveAndEnabled() || label->GetColor().A <= 0) continue;
                    for (const PlacedCharacter& character : label->Layout().Characters) {
                        if (!character.IsVisible()) continue;
                        const Rect box = character.Bounds();
                        const Vec3 low = label->GetNode().ToWorld({box.X, box.Y, 0});
                        const Vec3 high = label->GetNode().ToWorld({box.X + box.Width, box.Y + box.Height, 0});
                        words.push_back(
                            Rect::FromCorners(glm::min(Vec2(low), Vec2(high)), glm::max(Vec2(low), Vec2(high))));
                    }
                }
            }
        }
        return words;
    }

    bool MoveBelow(const Node& part, const Rect& screen) {
        const Rect own = window->WorldRect();
        const float drop = part.WorldRect().Y - FrameGap * window->WorldScale().y - own.Max().y;
        if (own.Y + drop < screen.Y) return false;
        window->SetWorldPosition(window->WorldPosition() + Vec3(0, drop, 0));
        return true;
    }

    /// The part of that name of another open GUI that the toast lies on.
    const Node* PopupPartUnder(std::string_view name) const {
        const Rect own = window->WorldRect();
        for (const auto& [guiName, gui] : UI().GetActiveGUIs()) {
            if (!gui || gui.Get() == &Root()) continue;
            for (const auto& panel : gui->Panels()) {
                const Node* part = panel->GetNode().FindDescendant(name);
                if (part && part->ActiveInHierarchy() && part->WorldRect().Overlaps(own)) return part;
            }
        }
        return nullptr;
    }

    void OnTamberUIInit() override {
        const auto parameters = GetParameters<AchievementCompletePopupParameters>();
        if (!parameters) return;
        waiting.push_back(parameters->Achievement);
        if (waiting.size() == 1) Announce(waiting.front());
    }

    void OnEnter() override {
        if (closing.IsDone()) closing = CloseLater();
    }

    void OnExit() override {
        Screen::OnExit();
        waiting.clear();
    }

    void Announce(const Achievement& achievement) {
        portrait->PopulateWithAchievement(achievement);
        SetTextForID(achievementText, "Achievement_Earned", {{"title", achievement.Title()}});
        PlaySound(SoundId::Achievement);
    }

    Routine CloseLater() {
        for (;;) {
            co_await Delay(Seconds(closeDelay));
            if (!waiting.empty()) waiting.pop_front();
            if (waiting.empty()) break;
            Announce(waiting.front());
        }
        if (!Root().IsClosing()) Deactivate();
    }

    static constexpr float FrameGap = 12;
    static constexpr float WordsStep = 8;

    Ref<PortraitAvatarView> portrait;
    Ref<Label> achievementText;
    Ref<Node> window;
    float closeDelay = 3;
    float underTopBarY = 0;
    std::deque<Achievement> waiting;
    Routine closing;
};

REGISTER_COMPONENT(AchievementSlot);
REGISTER_COMPONENT(AchievementScreen);
REGISTER_COMPONENT(AchievementCompletePopup);

}  // namespace Halvery::Vantrel
