#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// How a tap advances a dialogue scene.
NAMED_ENUM(DialogueType, Sequential, Random);

NAMED_ENUM(DialogueSpeakerSide, Default, Left, Right);

NAMED_ENUM(DialogueSpeakerAnimation, Random, Pulse, Wiggle);

NAMED_ENUM(CutsceneType, Intro, Outro);

struct DialogueSpeakerData {
    std::string Portrait;
    bool IsLeftFacing = false;

    void Fields(auto& field) {
        field("Portrait", Portrait);
        field("IsLeftFacing", IsLeftFacing);
    }
};

struct DialogueLineData {
    std::optional<DialogueSpeakerData> Left;
    std::optional<DialogueSpeakerData> Right;
    DialogueSpeakerAnimation SpeakerAnimation = DialogueSpeakerAnimation::Random;
    DialogueSpeakerSide SpeakerSide = DialogueSpeakerSide::Default;

    /// Settles a side left at Default; false when the speakers do not decide it.
    bool ValidateSpeakerSide();

    void Fields(auto& field) {
        field("Left", Left);
        field("Right", Right);
        field("SpeakerAnimation", SpeakerAnimation);
        field("SpeakerSide", SpeakerSide);
    }
};

struct DialogueData {
    std::string TemplateName;
    DialogueType Type = DialogueType::Sequential;
    int LinesCount = 0;
    std::vector<DialogueLineData> LinesData;
    /// The speaker of the lines that have no data of their own.
    std::string PortraitSprite;
    bool IsLeftFacing = false;
    std::string DialogueKey;

    void Initialize(const std::string& key);
    std::optional<DialogueLineData> GetLineData(int lineIndex);

    void Fields(auto& field) {
        field("TemplateName", TemplateName);
        field("Type", Type);
        field("LinesCount", LinesCount);
        field("LinesData", LinesData);
        field("PortraitSprite", PortraitSprite);
        field("IsLeftFacing", IsLeftFacing);
    }
};

}  // namespace Halvery::Vantrel
