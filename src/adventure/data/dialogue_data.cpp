/*
 * Settles the line count of a dialogue and hands out its lines. Initialize has to come first,
 * because GetLineData checks its index against LinesCount.
 */
#include "adventure/data/dialogue_data.hpp"

#include "engine/core/log.hpp"

namespace Halvery::Vantrel {

bool DialogueLineData::ValidateSpeakerSide() {
    if (SpeakerSide != DialogueSpeakerSide::Default) return true;
    // A single speaker decides the side. With both or neither it becomes Left and the result is
    // false.
    SpeakerSide = Right && !Left ? DialogueSpeakerSide::Right : DialogueSpeakerSide::Left;
    return Left.has_value() != Right.has_value();
}

void DialogueData::Initialize(const std::string& key) {
    DialogueKey = key;
    if (LinesCount == 0) LinesCount = static_cast<int>(LinesData.size());
    if (LinesCount == 0) Log::Error("Invalid line data for dialogue '{}'", key);
}

std::optional<DialogueLineData> DialogueData::GetLineData(int lineIndex) {
    if (lineIndex < 0 || lineIndex >= LinesCount) {
        Log::Error("Invalid Dialogue Line - Dialogue '{}', line {}: Invalid line number!", DialogueKey, lineIndex + 1);
        return std::nullopt;
    }
    // LinesCount may exceed the stored lines; the rest show the dialogue's own portrait on the
    // left.
    if (lineIndex >= std::ssize(LinesData)) {
        DialogueLineData line;
        line.Left = DialogueSpeakerData{PortraitSprite, IsLeftFacing};
        line.SpeakerSide = DialogueSpeakerSide::Left;
        return line;
    }
    // The reference keeps the settled side in LinesData.
    auto& line = LinesData[lineIndex];
    if (!line.ValidateSpeakerSide()) {
        Log::Error("Invalid Dialogue Line - Dialogue '{}', line {}: No speakers!", DialogueKey, lineIndex + 1);
    }
    return line;
}

}  // namespace Halvery::Vantrel
