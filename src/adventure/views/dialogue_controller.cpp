/*
 * Runs one dialogue scene as a hand-over between the scene's animation clips and the player's
 * taps. Initialize has to come first, since the other steps read the record it stores and count on
 * from its nextLine. An AdvanceDialogue event shows a line and moves nextLine past it, AcceptTap
 * allows one tap, and Continue spends that tap on an animator trigger that carries the scene on.
 * EndDialogue, called by a clip event or the skip button, reports the end.
 */
#include "adventure/views/dialogue_controller.hpp"

#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "engine/scene/binder.hpp"
#include "framework/assets/asset_utility.hpp"

namespace Halvery::ThaumerCore::Views {

REGISTER_COMPONENT(DialogueController);

void DialogueController::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("line", lineText);
    bind("tapPrompt", tapPrompt);
    bind.Optional("leftPortrait", leftPortrait);
    bind.Optional("rightPortrait", rightPortrait);
    bind("leftPointer", leftPointer);
    bind("rightPointer", rightPointer);
    bind.Self(animator);
    bind.OnClick("continue", &DialogueController::Continue);
    bind.OnClick("skip", &DialogueController::EndDialogue);
    bind.Method("AnimationEvent_AdvanceDialogue", &DialogueController::AdvanceDialogue);
    bind.Method("AnimationEvent_DialogueLineCompleted", &DialogueController::AcceptTap);
    bind.Method("AnimationEvent_DialogueSceneCompleted", &DialogueController::EndDialogue);
}

void DialogueController::Initialize(DialogueData& dialogueData, Action dialogueCompletedCallback) {
    dialogue = &dialogueData;
    completed = std::move(dialogueCompletedCallback);
    if (!leftPortrait || !rightPortrait) {
        Log::Error("Misconfigured dialog '{}': the scene '{}' lacks a portrait image", dialogue->DialogueKey,
                   dialogue->TemplateName);
    }
    acceptsTaps = false;
    nextLine = 0;
    SetActive(lineText, false);
    SetActive(leftPointer, false);
    SetActive(rightPointer, false);
    if (HasShownEveryLine()) {
        Log::Error("Misconfigured dialog '{}', missing line data config!", dialogue->DialogueKey);
    } else {
        ShowSpeakers(*dialogue->GetLineData(nextLine));
    }
}

void DialogueController::ShowSpeakers(const DialogueLineData& line) {
    ShowSpeaker(leftPortrait.Get(), line.Left, true);
    ShowSpeaker(rightPortrait.Get(), line.Right, false);
}

void DialogueController::ShowSpeaker(Image* image, const std::optional<DialogueSpeakerData>& speaker,
                                     bool standsLeft) const {
    // Hidden before the checks, so that a line without a speaker on this side, or with a blank
    // portrait, does not keep the previous line's picture.
    if (image) image->GetNode().SetActive(false);
    if (!speaker) return;
    if (IsBlank(speaker->Portrait)) {
        Log::Error("Misconfigured dialog '{}', missing sprite data config", dialogue->DialogueKey);
        return;
    }
    if (!image) {
        Log::Error("Misconfigured dialog '{}': no portrait image for its {} speaker", dialogue->DialogueKey,
                   standsLeft ? "left" : "right");
        return;
    }
    // A left-hand speaker drawn facing left would look away from the other one: true == true gives
    // an x scale of -1, which mirrors the art inwards. Drawn facing right, it keeps scale 1.
    const bool facesOutwards = speaker->IsLeftFacing == standsLeft;
    image->SetSprite(AssetUtility::LoadCardArtSprite(speaker->Portrait));
    image->GetNode().SetLocalScale({facesOutwards ? -1 : 1, 1, 1});
    image->GetNode().SetActive(true);
}

void DialogueController::Continue() {
    // Clears the flag as it reads it, so a double tap triggers one step; the next needs another
    // AcceptTap.
    if (!std::exchange(acceptsTaps, false)) return;
    SetActive(tapPrompt, false);
    if (dialogue->Type == DialogueType::Sequential) {
        animator->SetTrigger("Next");
    } else if (HasShownEveryLine()) {
        animator->SetTrigger("Exit");
    } else {
        AnimateSpeaker(*dialogue->GetLineData(nextLine));
    }
}

// Takes the line by value, since the coroutine's own copy is sure to last across the wait for the
// next frame.
Routine DialogueController::AnimateSpeaker(DialogueLineData line) {
    ShowSpeakers(line);
    DialogueSpeakerAnimation animation = line.SpeakerAnimation;
    if (animation == DialogueSpeakerAnimation::Random) {
        animation = LooksRandom().Index(2) == 0 ? DialogueSpeakerAnimation::Pulse : DialogueSpeakerAnimation::Wiggle;
    }
    co_await NextFrame();
    const bool hasSide = line.SpeakerSide != DialogueSpeakerSide::Default;
    animator->SetTrigger(hasSide ? fmt::format("{}{}", animation, line.SpeakerSide) : "Idle");
}

void DialogueController::AdvanceDialogue() {
    std::string text;
    // nextLine counts from 0 but the text keys from 1: the first call reads line data 0 and then,
    // through the pre-increment, the text ending in _Line_1. With three lines the third call
    // leaves nextLine at 3, which sets "Finished" below.
    if (!HasShownEveryLine()) {
        const DialogueSpeakerSide side = dialogue->GetLineData(nextLine)->SpeakerSide;
        SetActive(leftPointer, side == DialogueSpeakerSide::Left);
        SetActive(rightPointer, side == DialogueSpeakerSide::Right);
        text = Localized(fmt::format("{}_Line_{}", dialogue->DialogueKey, ++nextLine));
    }
    SetActive(lineText, !IsBlank(text));
    SetText(lineText, std::move(text));
    animator->SetBool("Finished", HasShownEveryLine());
}

void DialogueController::AcceptTap() {
    SetActive(tapPrompt, true);
    acceptsTaps = true;
}

void DialogueController::EndDialogue() {
    // Emptied before it is run, so that a skip followed by the clip's own end event reports the
    // end once.
    if (completed) std::exchange(completed, {})();
}

}  // namespace Halvery::ThaumerCore::Views
