/*
 * Shows achievement progress on a list screen and announces an earned goal in a toast. The list
 * screen asks AchievementManager for the visible achievements and fills one pooled slot for each,
 * and the slot asks the manager for progress and goal. The toast gets its achievement through its
 * screen parameters instead and closes itself after a delay. Slots belong to a pool, so the screen
 * must give them back both before refilling and when it is destroyed.
 */
#include <vector>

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
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// Gives the number of ranks shown after the slash in a slot's rank text. The lengths are fixed in
// this switch, so a type whose ladder grows needs its case changed here; a type without a case
// counts as a single rank.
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
        // A stack index of 0 shows no rank. An Upgrade achievement at index 3 reads "3 / 6".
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
        // The cast keeps the fraction: 3 of 4 fills 0.75, where integer division would give 0. The
        // check on the goal avoids dividing by zero, since this line runs even when the bar is
        // hidden.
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
        // Emptying the list first keeps a second opening from adding its slots after the old ones.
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

/// The toast for an earned achievement. It takes no input and closes itself; each opening starts its own delay.
class AchievementCompletePopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("avatar", portrait);
        bind("achievement", achievementText);
        bind.Attribute("closeDelay", closeDelay);
    }

    void OnTamberUIInit() override {
        const auto parameters = GetParameters<AchievementCompletePopupParameters>();
        // Without parameters the toast keeps its content and stays silent, but OnEnter still
        // starts the delay that closes it.
        if (!parameters) return;
        portrait->PopulateWithAchievement(parameters->Achievement);
        SetTextForID(achievementText, "Achievement_Earned", {{"title", parameters->Achievement.Title()}});
        PlaySound(SoundId::Achievement);
    }

    void OnEnter() override {
        // Finished delays are dropped before the new one is added, so the list does not grow with
        // each opening of the same popup.
        std::erase_if(closing, [](const Routine& routine) { return routine.IsDone(); });
        closing.push_back(CloseLater());
    }

    Routine CloseLater() {
        co_await Delay(Seconds(closeDelay));
        // The popup may already be closing when the delay ends, and then it must not be
        // deactivated a second time.
        if (!Root().IsClosing()) Deactivate();
    }

    Ref<PortraitAvatarView> portrait;
    Ref<Label> achievementText;
    float closeDelay = 3;
    std::vector<Routine> closing;
};

REGISTER_COMPONENT(AchievementSlot);
REGISTER_COMPONENT(AchievementScreen);
REGISTER_COMPONENT(AchievementCompletePopup);

}  // namespace Halvery::Vantrel
