#include "driver/driver.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Halvery::Vantrel {
namespace {

TEST(Driver, RefusesADamagedClockInsteadOfGoingBackInTime) {
    const TemporaryDirectory data;
    Files::Replace(data.Path() / "driver_clock", "soon");
    EXPECT_THAT([&] { const Driver driver({.DataDirectory = data.Path()}); },
                testing::ThrowsMessage<DriverError>(testing::HasSubstr("driver_clock is damaged")));
}

}  // namespace
}  // namespace Halvery::Vantrel
