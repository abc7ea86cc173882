/*
 * Checks how JSON is written from and read into C++ types, along with the named enums and
 * insertion-ordered map this relies on. Sample and Limits list their members in a Fields template,
 * which serves the writer and the reader alike. Reading goes over an object that already has its
 * defaults, so what is missing or unreadable keeps its former value.
 */
#include "engine/core/json.hpp"

#include <map>
#include <set>

#include <gmock/gmock.h>

#include "engine/core/ordered_map.hpp"

namespace Engine {
namespace {

using testing::ElementsAre;

// Light is 0, Dark 4, Darker 5 and Mixed 4 | 2 = 6; initialisers may use earlier names.
NAMED_ENUM(Shade, Light, Dark = 1 << 2, Darker, Mixed = Dark | 2, Unset = -1, );

struct Limits {
    int Low = 1;
    int High = 9;

    void Fields(auto& field) {
        field("low", Low);
        field("high", High);
        // A computed value has no member behind it, so it is written but ignored on reading.
        field("span", High - Low);
    }
};

struct Sample {
    std::string Name = "none";
    float Share = 0.1f;
    Shade Tone = Shade::Light;
    Limits Range;
    std::shared_ptr<Limits> Shared;
    std::optional<DateTime> When;
    std::vector<std::string> Modes{"first"};
    std::vector<bool> Used{true};
    std::set<int> Numbers;
    OrderedMap<int, Json> Marks;

    void Fields(auto& field) {
        field("name", Name);
        field("share", Share);
        field("tone", Tone);
        field("range", Range);
        field("shared", Shared);
        field("when", When);
        // Append adds the elements read to those already there instead of replacing them.
        field("modes", Modes, FieldOption::Append);
        // The elements of vector<bool> are proxies, not real bools that a reference could bind to.
        field("used", Used);
        field("numbers", Numbers, FieldOption::OmitEmpty);
        field("marks", Marks);
    }
};

TEST(Json, WritesMembersInOrderAndLeavesOutNulls) {
    // The unset pointer and date are left out, and so is the empty set by its option, but a null
    // inside a map stays. Map keys keep insertion order, 9 before 3, and a float is written as 0.1
    // without its binary tail.
    EXPECT_EQ(WriteJson(ToJson(Sample{.Name = "a\"\n\x01", .Marks = {{9, 2.0}, {3, nullptr}}})),
              R"({"name":"a\"\n\u0001","share":0.1,"tone":0,"range":{"low":1,"high":9,"span":8},)"
              R"("modes":["first"],"used":[true],"marks":{"9":2.0,"3":null}})");
    // Only control characters, quotes and backslashes are escaped; other bytes, UTF-8 included, pass as they are.
    EXPECT_EQ(WriteJson(Json("\\\x1F \x7F\u00E9")), "\"\\\\\\u001f \x7F\u00E9\"");
}

TEST(Json, ReadsLenientlyOverTheDefaults) {
    const auto sample = TryFromJson<Sample>(*ParseJson(R"({"NAME":12,"share":null,"tone":"darker","other":1,
        "range":{"high":"7","span":99},"modes":["second"],"used":[0],"marks":{"12":1},"when":"1970-01-02T00:00:00Z"})"));
    ASSERT_TRUE(sample);
    // Names of members and enum values match in any case, numbers and strings convert into each
    // other, and null keeps the default. The span of 99 is ignored and computed anew as 7 - 1.
    EXPECT_EQ(WriteJson(ToJson(*sample)),
              R"({"name":"12","share":0.1,"tone":5,"range":{"low":1,"high":7,"span":6},"when":{":NSDate":86400},)"
              R"("modes":["first","second"],"used":[false],"marks":{"12":1}})");
}

TEST(Json, SkipsWhatCannotBeRead) {
    const Json json = *ParseJson(R"({"name":[],"range":{"low":3000000000,"high":2},"numbers":[1,"x",3],
        "marks":{"1":1,"one":2},"when":{"x":1,":NSDate":0}})");
    JsonErrors errors;
    Sample sample;
    // Read succeeds despite errors and collects them, while TryFromJson below returns nothing for
    // the same input.
    EXPECT_TRUE(JsonReader(&errors, JsonReader::Logging::Off).Read(json, sample));
    EXPECT_EQ(errors.size(), 5u);
    EXPECT_EQ(sample.Name, "none");
    EXPECT_EQ(sample.Range.Low, 1);
    EXPECT_EQ(sample.Range.High, 2);
    EXPECT_THAT(sample.Numbers, ElementsAre(1, 3));
    // One bad key discards the whole map, "1" included, whereas the set above keeps its good
    // elements.
    EXPECT_TRUE(sample.Marks.empty());
    EXPECT_FALSE(TryFromJson<Sample>(json));
    EXPECT_FALSE(ParseJson("{\"torn\":"));
}

TEST(Json, ClampsDatesTo32Bits) {
    // The range is that of a signed 32-bit count of seconds, so year 1 becomes -2147483648, in
    // December 1901.
    EXPECT_EQ(FromJson<DateTime>(ToJson(DateTime())), DateTime(1901, 12, 13, 20, 45, 52));
    EXPECT_EQ(WriteJson(ToJson(DateTime(2040, 1, 1))), R"({":NSDate":2147483647})");
}

TEST(NamedEnum, KnowsItsNamesAndValues) {
    // The order is that of declaration, not of value: Unset is -1 and comes last.
    EXPECT_THAT(EnumValues<Shade>(), ElementsAre(Shade::Light, Shade::Dark, Shade::Darker, Shade::Mixed, Shade::Unset));
    EXPECT_EQ(fmt::format("{} {}", Shade::Mixed, static_cast<Shade>(40)), "Mixed 40");
    EXPECT_EQ(ParseEnum<Shade>("4"), Shade::Dark);
    EXPECT_FALSE(ParseEnum<Shade>("Pale"));
}

TEST(OrderedMap, KeepsInsertionOrderThroughErasingAndCopying) {
    auto original = std::make_unique<OrderedMap<std::string, int>>();
    // The second "a" raises its count to 2 and keeps its place; "c", erased and added again, moves
    // to the end.
    for (const char* key : {"c", "a", "b", "a"}) ++(*original)[key];
    original->erase("c");
    (*original)["c"] = 7;
    const auto copy = *original;
    // The copy is read after the original is gone, so it must not point into the original's
    // storage.
    original.reset();
    EXPECT_THAT(copy.Keys(), ElementsAre("a", "b", "c"));
    EXPECT_EQ(copy.at("a"), 2);
    EXPECT_EQ(copy.Find("d"), nullptr);
}

}  // namespace
}  // namespace Engine
