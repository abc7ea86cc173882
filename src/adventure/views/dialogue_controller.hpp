#pragma once

#include <optional>

#include "adventure/data/dialogue_data.hpp"
#include "engine/animation/animator.hpp"
#include "framework/base_component.hpp"

namespace Halvery::ThaumerCore::Views {

/// One dialogue scene. Its clips set the pace: they ask for each line, say when it may be tapped away, and end the
/// scene. The animator's bool "Finished" tells them that the last line is on show.
class DialogueController : public BaseComponent {
public:
    /// The record belongs to the game data, which outlives the scene.
    void Initialize(DialogueData& dialogueData, Action dialogueCompletedCallback);
    void Continue();
    void EndDialogue();

private:
    void Bind(Binder& bind) override;
    void AdvanceDialogue();
    void AcceptTap();
    bool HasShownEveryLine() const { return nextLine >= dialogue->LinesCount; }
    void ShowSpeakers(const DialogueLineData& line);
    void ShowSpeaker(Image* image, const std::optional<DialogueSpeakerData>& speaker, bool standsLeft) const;
    Routine AnimateSpeaker(DialogueLineData line);

    Ref<Label> lineText;
    Ref<Node> tapPrompt;
    Ref<Image> leftPortrait, rightPortrait;
    Ref<Node> leftPointer, rightPointer;
    Ref<Animator> animator;

    DialogueData* dialogue = nullptr;
    int nextLine = 0;
    bool acceptsTaps = false;
    Action completed;
};

}  // namespace Halvery::ThaumerCore::Views
