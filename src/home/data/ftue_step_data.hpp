/*
 * Holds the presentation of one tutorial step as data: an arrow, a character and a speech bubble,
 * with enums for their placement. Fields hands the members to a visitor under keys equal to their
 * names.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Ignore only serves as an override: it keeps the step's own status.
NAMED_ENUM(CharacterStatus, In, Idle, Out, Disabled, Ignore);

NAMED_ENUM(ArrowOrientation, Down, Up, Left, Right, LeftRight, UpDown);

NAMED_ENUM(HorizontalPosition, Left, Right);

NAMED_ENUM(CharacterVerticalPosition, Down, Up, HighUp);

NAMED_ENUM(DialogueVerticalPosition, Bottom, Low, Middle, High, Top);

/// Which speech bubble a tutorial step uses.
NAMED_ENUM(TutorialDialogueType, Normal, Compact, Slim);

/// How one tutorial step is presented.
struct FTUEStepData {
    // Shares the member with real trigger names, so a trigger that is itself named Random could
    // not be told apart from it.
    static constexpr const char* CharacterAnimationRandom = "Random";

    // Vantrel:: is needed where a member has the same name as its enum: inside the struct the bare
    // name means the member, not the type. HorizontalPosition and TutorialDialogueType differ from
    // their members' names and do without.
    Vantrel::ArrowOrientation ArrowOrientation = Vantrel::ArrowOrientation::Down;
    Vantrel::CharacterStatus CharacterStatus = Vantrel::CharacterStatus::Disabled;
    std::string CharacterAnimationTrigger = CharacterAnimationRandom;
    HorizontalPosition CharacterHorizontalPosition = HorizontalPosition::Left;
    Vantrel::CharacterVerticalPosition CharacterVerticalPosition = Vantrel::CharacterVerticalPosition::Down;
    /// Without it there is neither bubble nor character.
    std::optional<std::string> DialogueID;
    Vantrel::DialogueVerticalPosition DialogueVerticalPosition = Vantrel::DialogueVerticalPosition::Low;
    TutorialDialogueType DialogueType = TutorialDialogueType::Normal;

    void Fields(auto& field) {
        field("ArrowOrientation", ArrowOrientation);
        field("CharacterStatus", CharacterStatus);
        field("CharacterAnimationTrigger", CharacterAnimationTrigger);
        field("CharacterHorizontalPosition", CharacterHorizontalPosition);
        field("CharacterVerticalPosition", CharacterVerticalPosition);
        field("DialogueID", DialogueID);
        field("DialogueVerticalPosition", DialogueVerticalPosition);
        field("DialogueType", DialogueType);
    }
};

}  // namespace Halvery::Vantrel
