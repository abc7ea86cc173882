/*
 * Checks the string table, the labels that read it, and the helpers for text, time, rarities,
 * versions and numbers against literal results. The table is one shared instance that a load
 * replaces, so the `StringsTest` cases load their own rows before they look anything up, while
 * `UtilityTest` loads the content's vocabulary in its constructor. Several cases also read the
 * fixture's log, because a failed lookup or comparison reports there and carries on with a
 * fallback value. The `StringUtil` cases are plain tests that need neither engine nor table.
 */
#include "engine/animation/animator.hpp"
#include "engine/core/files.hpp"
#include "engine/ui/label.hpp"
#include "framework/strings/strings_manager.hpp"
#include "framework/utility/string_util.hpp"
#include "framework/utility/utility.hpp"
#include "support/engine/engine_test.hpp"

namespace Halvery::Vantrel {
namespace {

using testing::ElementsAre;

using StringsTest = EngineTest;

// One text holds the awkward rows together: doubled quotes and a written-out `\n` inside a quoted
// text, a blank line, commas after the first one, a quote that never closes, a row without a comma
// and a repeated id. Of the repeated id the later row wins. The unclosed text loses its last
// character whole, although `é` takes two bytes.
TEST_F(StringsTest, ReadsTheTable) {
    StringsManager::Load(
        "quoted, \"a, \"\"b\"\"\\nc\" \r\n\r\n spaced,  x, y \nunclosed,\"café\nempty,\nlone,\"\nno "
        "comma\ntwice,1\ntwice,2");
    for (const auto& [id, text] : StringsReplacements{{"quoted", "a, \"b\"\nc"},
                                                      {" spaced", "x, y"},
                                                      {"unclosed", "caf"},
                                                      {"empty", ""},
                                                      {"lone", ""},
                                                      {"twice", "2"}}) {
        EXPECT_EQ(Localized(id), text) << id;
    }
    // An empty text is a hit, not a miss: `empty` and `lone` gave "" without a log entry.
    EXPECT_EQ(log.Count("Missing String ID"), 0);
    // Ids keep the spaces around them while texts are trimmed, so the row stored as " spaced" is
    // not found without its space. The result then names the id that was asked for.
    EXPECT_EQ(Localized("spaced"), "<spaced>\nMissing String ID!");
    // A second load replaces the table instead of adding to it.
    StringsManager::Load("other,text");
    EXPECT_FALSE(StringsManager::Instance().HasString("twice"));
}

// Replacements run one after another over the whole text, so an earlier value may bring in a
// placeholder for a later one. `{a}` becomes `{b}` and then `x`; in the other order `{b}` is
// looked for before it exists and stays in the result.
TEST_F(StringsTest, ReplacesInOrder) {
    StringsManager::Load("text,{a} and {a}\nword,gem");
    const auto& strings = StringsManager::Instance();
    EXPECT_EQ(Localized("text", {{"a", "{b}"}, {"b", "x"}}), "x and x");
    EXPECT_EQ(Localized("text", {{"b", "x"}, {"a", "{b}"}}), "{b} and {b}");
    // With `IDs` the value is itself an id to look up: `word` gives "gem". An unknown one leaves a
    // gap and logs nothing.
    EXPECT_EQ(strings.GetString("text", {{"a", "word"}}, StringsReplacementStrategy::IDs), "gem and gem");
    EXPECT_EQ(strings.GetString("text", {{"a", "unknown"}}, StringsReplacementStrategy::IDs), " and ");
    EXPECT_EQ(log.Count("Missing String ID"), 0);
    // For an empty id the default comes back with its placeholder untouched. The unknown id, asked
    // for with the last argument true, gets its default with the replacement made. Both lookups
    // are logged, hence the two entries.
    EXPECT_EQ(strings.TryGetString("", "{a}", {{"a", "x"}}), "{a}");
    EXPECT_EQ(strings.TryGetString("unknown", "{a}", {{"a", "x"}}, StringsReplacementStrategy::NORMAL, true), "x");
    EXPECT_EQ(log.Count("Missing String ID: "), 2);
}

// Run again by itself after a load, `Initialize` finds no text to read and leaves the manager
// uninitialized. Even `id`, which was loaded just before, then falls back to the default.
TEST_F(StringsTest, ALoadWithoutATextFailsEveryLookup) {
    StringsManager::Load("id,text");
    StringsManager::Instance().Initialize();
    EXPECT_TRUE(log.TakeError("CSVValues must be set"));
    EXPECT_EQ(StringsManager::Instance().TryGetString("id", "default"), "default");
    EXPECT_TRUE(log.TakeError("StringsManager is not initialized"));
}

TEST_F(StringsTest, LabelsShowTheirTexts) {
    StringsManager::Load("id,Hello");
    EXPECT_EQ(Build(R"(<label text="@id"/>)").GetComponent<Label>()->Text(), "Hello");
    Label& label = *Build(R"(<label id="title" class="StringTextLabel" stringID="id"/>)").GetComponent<Label>();
    // A label with a `stringID` fetches its text when it starts, in the first step, so whatever
    // was set between building and that step is overwritten.
    label.SetText("set before the start");
    Step();
    EXPECT_EQ(label.Text(), "Hello");

    // An unknown id still changes the label, to the placeholder text, and the log entry goes on to
    // mention an object. A null label is reported and nothing more.
    StringsManager::Instance().SetString(label, "gone");
    EXPECT_EQ(label.Text(), "<gone>\nMissing String ID!");
    EXPECT_EQ(log.Count("Missing String ID: gone - For object "), 1);
    StringsManager::Instance().SetString(nullptr, "id");
    EXPECT_EQ(log.Count("Can't set string to null text"), 1);
}

TEST_F(StringsTest, ATemplatesFixedTextKeepsWhatItReadAtItsFirstStart) {
    StringsManager::Load("id,Hello\nlater,Soon");
    Node& shown = Build(R"(<node><label id="title" text="@id"/><label id="waiting" text="@later"/></node>)");
    Node& waiting = *shown.FindChild("waiting");
    // This has to come before the first step: a label that was inactive then has not started and
    // has read nothing yet.
    waiting.SetActive(false);
    Step();
    StringsManager::Load("id,Welcome\nlater,Now");
    Node& title = *shown.FindChild("title");
    // Switching a started label off and on does not start it a second time, so it keeps the text
    // of the old table.
    title.SetActive(false);
    title.SetActive(true);
    waiting.SetActive(true);
    Step();
    EXPECT_EQ(title.GetComponent<Label>()->Text(), "Hello") << "a reloaded table leaves a started label as it was";
    EXPECT_EQ(waiting.GetComponent<Label>()->Text(), "Now") << "a label first shown later reads the table then";

    Build(R"(<label id="unknown" text="@gone"/>)");
    Step();
    EXPECT_EQ(log.Count("Missing String ID: gone - For object "), 1);
}

// The expected wordings in these cases depend on the vocabulary file, so an edit to that file can
// break them.
class UtilityTest : public EngineTest {
protected:
    UtilityTest() { StringsManager::Load(Files::Read(Files::ContentDirectory() / "strings/vocabulary.csv")); }
};

// The full form names up to two units and drops the rest: 86,399 seconds are 23 hours, 59 minutes
// and 59 seconds. A zero second unit is left out, and two days swallow the extra hour. Below a
// minute, negative values included, the largest-unit form is empty.
TEST_F(UtilityTest, NamesDurations) {
    for (const auto& [seconds, full, condensed, largest] :
         std::vector<std::tuple<int, std::string, std::string, std::string>>{
             {-4'000, "less than a minute", "< 1 min", ""},
             {59, "less than a minute", "< 1 min", ""},
             {60, "1 min", "1 min", "1 minute"},
             {3'600, "1 hr", "1 hr", "1 hour"},
             {86'399, "23 hrs 59 mins", "23 hrs", "23 hours"},
             {172'800 + 3'600, "2 days", "2 days", "2 days"}}) {
        EXPECT_EQ(Utility::SecondsToString(seconds, false), full);
        EXPECT_EQ(Utility::SecondsToString(seconds, true), condensed);
        EXPECT_EQ(Utility::SecondsToLargestUnitString(seconds), largest);
    }
}

TEST_F(UtilityTest, ConvertsTimesAndNumbers) {
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(Utility::ToMilliseconds(0.0025F), 2);
    EXPECT_EQ(Utility::ToMilliseconds(0.0035F), 4);
    // A float near 1.7 billion moves in steps of 128, so the 50 seconds are rounded away.
    EXPECT_EQ(Utility::SecondsBetweenDateAnd1970(Utility::DateFrom1970(1'700'000'050)), 1'700'000'000.F);
    // The earliest date lies far below the range of an int and is held at its lower end.
    EXPECT_EQ(Utility::TimeIntervalSince1970(DateTime::MinValue()), INT_MIN);
    EXPECT_EQ(StaticUtility::Mod(-1, 5), 4);
    // The unit is chosen before rounding, so 999,999 reads "1000K" and not "1M". One decimal is
    // kept unless it is zero: 1,150 is 1.15 thousand and reads "1.2K".
    for (const auto& [value, text] : std::map<std::int64_t, std::string>{
             {999, "999"}, {1'000, "1K"}, {1'150, "1.2K"}, {999'999, "1000K"}, {1'000'000, "1M"}, {INT_MAX, "2.1G"}}) {
        EXPECT_EQ(StaticUtility::ConvertNumberToStringShortenedForm(value), text);
    }
}

TEST_F(UtilityTest, KnowsTheRarities) {
    std::vector<std::string> rarities{"Rare", "Common", "Onyx", "Mythic", "Uncommon", "Diamond"};
    // A negative result puts the rarer name first.
    std::ranges::sort(rarities, [](const auto& a, const auto& b) { return Utility::CompareRarities(a, b) < 0; });
    EXPECT_THAT(rarities, ElementsAre("Mythic", "Onyx", "Diamond", "Rare", "Uncommon", "Common"));
    EXPECT_EQ(Utility::GetRarityInitial("Onyx"), "O");
    // Names are matched with their case, and an unknown one gives "!".
    EXPECT_EQ(Utility::GetRarityInitial("onyx"), "!");
    EXPECT_EQ(Utility::GetUpgradeBoostName("UpgradeBoost:Rare", true), "Rare Upgrade Boosts");
    EXPECT_EQ(Utility::AddArticleToWord("Onyx", true), "An Onyx");
    // The article follows the first letter and not the sound, and an empty word gets none.
    EXPECT_EQ(Utility::AddArticleToWord("hour"), "a hour");
    EXPECT_EQ(Utility::AddArticleToWord(""), "");
}

// Parts are compared as numbers, so 10 beats 9. Too few parts, a part that is no number or an
// empty part give 0 and a log entry, so a result of 0 does not prove that two versions are equal.
TEST_F(UtilityTest, VersionsThatCannotBeComparedCountAsEqual) {
    EXPECT_EQ(Utility::CompareVersionNumbers("1.10.0", "1.9.5"), 1);
    EXPECT_EQ(Utility::CompareVersionNumbers("1.0.0", "1.0.1"), -1);
    for (const char* odd : {"1.2", "1.2.x", "1..0", ""}) {
        EXPECT_EQ(Utility::CompareVersionNumbers(odd, "1.2.0"), 0) << odd;
        EXPECT_TRUE(log.TakeError("Bad Version number")) << odd;
    }
    EXPECT_EQ(Utility::StringDistance("kitten", "sitting"), 3);
    // The distance counts characters, not bytes: `é` is one insertion.
    EXPECT_EQ(Utility::StringDistance("", "né"), 2);
}

TEST_F(UtilityTest, ATypedReadConvertsTheEntry) {
    JsonObject flags{{"count", "12"}, {"word", "twelve"}, {"nothing", nullptr}};
    EXPECT_EQ(Utility::GetValueForKey<int>(flags, "count"), 12);
    EXPECT_EQ(Utility::GetValueForKey<int>(flags, "absent"), 0);
    EXPECT_FALSE(Utility::GetValueForKey<bool>(flags, "nothing"));
    EXPECT_THAT([&] { Utility::GetValueForKey<int>(flags, "word"); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("Failed to get flag word as int.")));
    // A successful read writes the converted value back, so "12" is now a number and null is
    // false. The failed read left its entry alone, and asking for `absent` added no key.
    EXPECT_EQ(WriteJson(flags), R"({"count":12,"word":"twelve","nothing":false})");
}

TEST_F(UtilityTest, ACounterRollsToItsEnd) {
    Label& label = *Build(R"(<label text="100"/>)").GetComponent<Label>();
    const Task<> rolling = Utility::TweenCounter(label, 0, 1);
    Step(29);
    EXPECT_NEAR(std::stoi(label.Text()), 50, 4);
    Await(rolling);
    EXPECT_EQ(label.Text(), "0");
    label.SetText("many");
    // The roll starts from the number that the label shows, so a text that is no number makes the
    // awaited task throw.
    EXPECT_THROW(Await(Utility::TweenCounter(label, 5, 1)), std::invalid_argument);
}

TEST_F(UtilityTest, MeasuresTheTimeToAClipEvent) {
    const Node& node = Build(R"(<node><Animator><state name="Swing" length="1">0.5 Hit</state></Animator></node>)");
    Animator& animator = *node.GetComponent<Animator>();
    animator.Play("Swing", 0, 0.75F);
    // The event lies at 0.5 of a clip one second long and play stands at 0.75, so the time is
    // negative once the event has passed.
    EXPECT_FLOAT_EQ(Utility::CalculateTimeToEvent(animator, "Hit"), -0.25F);
    EXPECT_EQ(Utility::CalculateTimeToEvent(animator, "Miss"), 0);
    EXPECT_TRUE(log.TakeError("Missing animation event 'Miss' in the animation Swing!"));
}

TEST(StringUtil, FormatsNumbersDatesAndLists) {
    EXPECT_EQ(StringUtil::FormatNumbers(-5'000, ","), "-5000");
    EXPECT_EQ(StringUtil::FormatNumbers(1'000'005, "."), "1.000.005");
    EXPECT_EQ(StringUtil::FormatNumbers(1'234'567'890, ","), "1234,567,890");
    // The largest unit is followed by the next one, padded to two digits. If that one is zero it
    // is left out but the space stays, as in "1H ". 90,061 seconds are a day, an hour, a minute
    // and a second, and the last two are dropped.
    for (const auto& [seconds, text] :
         std::map<int, std::string>{{59, "59S"}, {61, "1M 01S"}, {3'600, "1H "}, {86'400, "1D "}, {90'061, "1D 01H"}}) {
        EXPECT_EQ(StringUtil::IntToHMS(seconds), text);
    }
    EXPECT_EQ(StringUtil::FromDateToString(StringUtil::FromStringToDate("07/05/2031")), "7/5/2031");
    EXPECT_EQ(StringUtil::FromStringToDate("7/5"), DateTime::MinValue());
    // An empty piece is skipped, while a piece that is no number counts as 0.
    EXPECT_THAT(StringUtil::SplitIntArray("1,,x,3", ','), ElementsAre(1, 0, 3));
    // A separator is written only once there is text before it: the leading empty entry leaves no
    // trace, the middle one leaves a double comma.
    EXPECT_EQ(StringUtil::JoinStringArray(std::vector<std::string>{"", "a", "", "b"}, ","), "a,,b");
    // The round trip keeps plain ASCII only; `é` comes back as one question mark.
    EXPECT_EQ(StringUtil::DecodeFrom64(StringUtil::EncodeTo64("né")), "n?");
    EXPECT_EQ(StringUtil::Compare("Shop", "SHOP"), 0);
    EXPECT_LT(StringUtil::Compare("a", "B", false), 0);
}

// A number is first rounded to a whole one and then cut, not rounded, to three decimals. So
// 1,234,567 gives 1.234, while 999,999,999.6 first becomes a full billion and takes that name.
// Infinity has a word of its own and no unit.
TEST(StringUtil, NamesLargeNumbers) {
    for (const auto& [number, text, unit] :
         std::vector<std::tuple<double, std::string, std::string>>{{999'999, "999,999", ""},
                                                                   {1'234'567, "1.234 Million", "M"},
                                                                   {98.7654e12, "98.765 Trillion", "t"},
                                                                   {9'999'999.7, "10.000 Million", "M"},
                                                                   {999'999'999.6, "1.000 Billion", "B"},
                                                                   {1e36, "1.000 Undecillion", "Ud"},
                                                                   {1e63, "1.000 Vigintillion", "V"},
                                                                   {1e96, "1.000 Unvigintillion", "UV"},
                                                                   {1e99, "1.000 Duotrigintillion", "DT"},
                                                                   {1e303, "1.000 Centillion", "C"},
                                                                   {1e306, "1.000 Uncentillion", "UC"},
                                                                   {INFINITY, "MAX", ""}}) {
        EXPECT_EQ(StringUtil::DoubleToText(number, false), text);
        EXPECT_EQ(StringUtil::DoubleToTextUnit(number, true), unit);
    }
}

}  // namespace
}  // namespace Halvery::Vantrel
