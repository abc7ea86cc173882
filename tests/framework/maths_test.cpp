/*
 * Pins down the results of the maths and time helpers with small inputs that can be worked out by
 * hand. Most cases sit on an edge: the ends of an easing, a limit, a division by zero, the exact
 * second at which a duration changes its format. Helpers that report trouble through the log are
 * checked there as well as by their result.
 */
#include "framework/maths/math_utils.hpp"
#include "framework/maths/smoothing.hpp"
#include "framework/maths/spline.hpp"
#include "framework/maths/texture_util.hpp"
#include "framework/maths/vector_utils.hpp"
#include "framework/namespaces.hpp"
#include "framework/time/counter_timer.hpp"
#include "framework/time/date_util.hpp"
#include "framework/transform_utils.hpp"
#include "support/engine/engine_test.hpp"

namespace Ostrell::Tamber {
namespace {

using MathsTest = EngineTest;

TEST_F(MathsTest, EasingsRunFromStartToEndButTheExponentialOnesJustMiss) {
    using namespace MathUtils;
    // The arguments are time, change, start and duration: at time 1 of 2 the value is 5 + 10 / 2 =
    // 10, at time 2 it is 5 + 10 = 15.
    for (const auto ease :
         {QuadEaseInOut, CubicEaseInOut, QuartEaseInOut, QuinticEaseInOut, SinEaseInOut, CircularEaseInOut}) {
        EXPECT_EQ(ease(0, 10, 5, 2), 5);
        EXPECT_NEAR(ease(1, 10, 5, 2), 10, 1e-4);
        EXPECT_EQ(ease(2, 10, 5, 2), 15);
    }
    // The exponential curves stop at a factor of 2^-10 instead of zero. That leaves 1024 / 1024 =
    // 1 above the start of 5, and 1 short of the end at 2048.
    EXPECT_EQ(ExpEaseIn(0, 1024, 5, 2), 6);
    EXPECT_EQ(ExpEaseInOut(2, 2048, 0, 2), 2047);
    EXPECT_NEAR(EaseOutElastic(0.15f, 1, 0, 1), 1.35355, 1e-4);
}

TEST_F(MathsTest, SmoothingRespectsLimitsAndTakesTheShortWayRound) {
    SmoothFloat firm(5, 0, 10, false), elastic(5, 0, 10, true);
    firm.SetTarget(20);
    elastic.SetTarget(20);
    // An elastic target may lie beyond the limit, but only by 2.5 here; the value later swings
    // past 10 and settles back on it.
    EXPECT_EQ(elastic.Target(), 12.5f);
    float highest = 0;
    for (int i = 0; i < 300; ++i) {
        EXPECT_LE(firm.Update(0.2f, 0.02f), 10);
        highest = std::max(highest, elastic.Update(0.2f, 0.02f));
    }
    EXPECT_GT(highest, 10.5);
    EXPECT_NEAR(elastic.Value(), 10, 1e-3);
    firm.Update(0.2f, 0);
    EXPECT_TRUE(log.TakeError("Delta can't be 0"));

    SmoothQuaternion rotation(FromEuler({0, 0, 350}));
    rotation.SetTarget(FromEuler({0, 0, 10}));
    // From 350 to 10 the short way leads up through 360, so the first step must raise the angle;
    // the long way would lower it.
    EXPECT_GT(ToEuler(rotation.Update(0.2f, 0.02f)).z, 350);
}

TEST_F(MathsTest, AnglesColoursAndVectors) {
    float a = 350, b = 10;
    AngleUtil::SetClosestAngles(a, b);
    // The second angle moves up by a full turn, which leaves 20 degrees between the two instead of
    // 340.
    EXPECT_EQ(b, 370);
    EXPECT_EQ(AngleUtil::Normalize(-200), -200);
    EXPECT_EQ(ColorEx::ConvertFromColor(ColorEx::ConvertFromInt(0x12ff80)), 0x12ff80);
    // A turn by 90 about x takes y to z's value and z to minus y's; about z, x takes y's value and
    // y takes minus x's.
    EXPECT_LT(glm::distance(Vector3Util::RotateX({1, 2, 3}, 90), Vec3(1, 3, -2)), 1e-5);
    EXPECT_LT(glm::distance(Vector3Util::RotateZ({1, 2, 3}, 90), Vec3(2, -1, 3)), 1e-5);
    EXPECT_EQ(Vector3Ex::Parse("(1, -2.5, 3)"), Vec3(1, -2.5, 3));
    EXPECT_THROW(Vector3Ex::Parse("(1, 2)"), std::invalid_argument);
}

TEST_F(MathsTest, ASplineIsWalkedByDistance) {
    Spline spline;
    spline.Update({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
    // The first and last points only shape the curve. The walk runs from x = 10 to x = 30, so
    // distance 15 is x = 25 and anything past 20 stays at 30.
    EXPECT_NEAR(spline.LengthTotal(), 20, 1e-3);
    Spline::Place place{};
    EXPECT_NEAR(spline.GetPointAtDistance(15, place).x, 25, 1e-3);
    EXPECT_NEAR(spline.GetPointAtDistance(99, place).x, 30, 1e-3);
    EXPECT_EQ(place, Spline::Place::PastEnd);
    EXPECT_GT(spline.CalculateLengthInSegment(4), 0);
    // An index past the last point is answered with the marker -2, not with a length.
    EXPECT_EQ(spline.CalculateLengthInSegment(5), -2);
}

TEST_F(MathsTest, TextureOperationsStayInsideTheirPixels) {
    const PixelTexture stamp(2, 2, Color::Red.WithAlpha(0.5f));
    const PixelTexture page(4, 4, Color::Green);
    EXPECT_EQ(TextureUtil::Blit(&stamp, page, 1, 1)->GetPixel(2, 1), stamp.GetPixel(0, 0));
    // The stamp hangs over the right edge, and only the column inside is written. Its colour is
    // weighted by its alpha and added to the full page: red 0.5, green 1, alpha 0.25 + 1 = 1.25,
    // which is not cut off at 1.
    EXPECT_EQ(TextureUtil::BlitAlphaBlend(&stamp, page, 3, 0, false)->GetPixel(3, 3), (Color{0.5f, 1, 0, 1.25f}));
    EXPECT_FALSE(TextureUtil::BlitAlpha(nullptr, page, 0, 0));

    PixelTexture ramp(2, 1, Color::Black);
    ramp.SetPixel(1, 0, Color::White);
    TextureScale::Bilinear(ramp, 4, 19);
    // The two source pixels lie one step apart and the new width is 4, so column 3 reads at 3 / 4
    // of the way and does not reach white.
    for (int y = 0; y < ramp.Height(); ++y) EXPECT_EQ(ramp.GetPixel(3, y).R, 0.75f);
}

TEST_F(MathsTest, MatchingTheScaleOfAFlattenedBranchGivesOne) {
    Node& root =
        Build(R"(<node><node id="flat" scale="1 0"><node id="origin"/></node><node id="target" scale="3"/></node>)");
    const Node& origin = *root.FindChild("flat")->FindChild("origin");
    const Node& target = *root.FindChild("target");
    EXPECT_FLOAT_EQ(TransformUtils::GetScaleToMatchTargetHeight(origin, target), 1)
        << "not the endless factor of a division by zero";
    EXPECT_EQ(log.Count("[TransformUtils.GetScaleToMatchTargetHeight] One or more parents have scale 0!"), 1);
}

TEST(CounterTimerTest, FinishesWhenItsLengthIsReachedAndNotAnUpdateEarlier) {
    CounterTimer timer(1);
    timer.Update(0.6f);
    EXPECT_FALSE(timer.Finished());
    EXPECT_FLOAT_EQ(timer.NormalizedTime(), 0.6f);
    // The sum of 1.2 is held at the timer's length, so the current time reads 1.
    timer.Update(0.6f);
    EXPECT_TRUE(timer.Finished());
    EXPECT_FLOAT_EQ(timer.CurrentTime(), 1);
}

TEST(DateUtilTest, FormatsDurations) {
    using namespace DateUtil;
    // The larger unit starts one step after the round number: exactly 3600 s still counts in
    // minutes and exactly 86400 s in hours. A count of zero hours is left out after the days.
    const std::pair<int, const char*> countdowns[] = {
        {3600, "60M 00S"}, {3660, "1H 01M"}, {86400, "24H"}, {86401, "1d"}, {90000, "1d 01H"}};
    for (const auto& [seconds, text] : countdowns) EXPECT_EQ(FormatTimeHMSCountdown(seconds), text);
    // 90061 is 86400 + 3600 + 60 + 1. Without a day field the day is folded into the hours, which
    // gives 25.
    EXPECT_EQ(FormatTimeToHMS(90061), "25:01:01");
    EXPECT_EQ(FormatTimeToMS(-5), "00:00");
    EXPECT_EQ(FormatTimeToDHMS(90061, "day"), "1 day 01:01:01");
    EXPECT_EQ(FormatTimeToDHMS(59, "day"), "59");
    EXPECT_EQ(FormatTimeToSmallDHMS(3600), "1h 0m");
}

TEST(DateUtilTest, ReadsAndWritesDates) {
    using namespace DateUtil;
    EXPECT_EQ(ConvertToStringWithSeconds(ConvertToDateTime("05-01-2032T23.59.08")), "05/01/2032 23:59:08");
    // Text that does not parse gives the smallest date instead of an exception, so callers have to
    // compare against it.
    EXPECT_EQ(ConvertToDateTime("05/01/2032 2"), DateTime::MinValue());
    EXPECT_EQ(MillisecondsSinceEpoch("02/01/1970"), 86'400'000);
    // The given day is itself a Monday, and the answer is the one a week later, not the day
    // itself.
    EXPECT_EQ(GetNextDateOfDayOfWeek(DateTime(2032, 1, 5), DayOfWeek::Monday), DateTime(2032, 1, 12));
}

}  // namespace
}  // namespace Ostrell::Tamber
