/*
 * Loads the vocabulary table from the content directory and asks for the text of each card type
 * and action category, with the log showing which string IDs were not found.
 */
#include "app/utility.hpp"

#include "engine/core/files.hpp"
#include "framework/strings/strings_manager.hpp"
#include "support/engine/engine_test.hpp"

namespace Halvery::Vantrel {
namespace {

using CardVocabularyTest = EngineTest;

TEST_F(CardVocabularyTest, EveryCardTypeAndCategoryHasItsText) {
    StringsManager::Load(Files::Read(Files::ContentDirectory() / "strings/vocabulary.csv"));
    // The text itself is dropped; the log count at the end does the checking.
    for (const AlchemyCardType type : EnumValues<AlchemyCardType>()) Utility::GetCardTypeString(type);
    for (const ActionCategory category : EnumValues<ActionCategory>()) {
        const bool known = category != ActionCategory::None;
        EXPECT_EQ(Utility::GetCardActionCategoryString(category) != "Old Card Data", known);
        EXPECT_EQ(Utility::GetActionCategoryDescription(category) != "Missing Category", known);
    }
    EXPECT_EQ(log.Count("Missing String ID"), 0);
}

}  // namespace
}  // namespace Halvery::Vantrel
