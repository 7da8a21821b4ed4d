/*
 * Pins the edge behaviour of small number, range, vector, angle and text helpers, mostly where
 * input is out of range, zero or inexact. The tests are independent and share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "util/misc/MathExtra.h"
#include "util/misc/NumberConversion.h"
#include "util/misc/PruvGameUtil.h"
#include "util/misc/StringNumberData.h"
#include "util/misc/Vector2D.h"

namespace {

// Fractions are cut toward zero, values beyond the type stop at its nearest limit, and NaN becomes
// 0. A plain cast would be undefined for the out-of-range rows.
TEST(SmallUtilsTest, RealsToIntegersSaturate) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        int asInt;
        int64_t asInt64;
    } cases[] = {
        {0, 0, 0},
        {57.84, 57, 57},
        {-4.5, -4, -4},
        {2147483647.9, 2147483647, 2147483647},
        {2147483648.0, 2147483647, 2147483648LL},
        {-2147483649.0, -2147483647 - 1, -2147483649LL},
        {1e300, 2147483647, INT64_MAX},
        {-1e300, INT32_MIN, INT64_MIN},
        {9223372036854775808.0, 2147483647, INT64_MAX},
        {inf, 2147483647, INT64_MAX},
        {-inf, INT32_MIN, INT64_MIN},
        {std::nan(""), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(NumberConversion::toInt(c.v), c.asInt);
        EXPECT_EQ(NumberConversion::toInt64(c.v), c.asInt64);
    }
}

// With the bounds crossed, as in 1 within 4 to 2, the lower bound wins.
TEST(SmallUtilsTest, LimitToRange) {
    EXPECT_EQ(PruvGameUtil::limitToRange(5, 0, 3), 3);
    EXPECT_EQ(PruvGameUtil::limitToRange(-1, 0, 3), 0);
    EXPECT_EQ(PruvGameUtil::limitToRange(1, 4, 2), 4);
}

// A zero vector has no length to turn, so setAngle leaves it zero, and setLength then falls back
// to angle 0, giving (5, 0). Rounding cuts toward zero: 1.239 becomes 1.23, not 1.24.
TEST(SmallUtilsTest, VectorEdgeCases) {
    Vector2D zero;
    EXPECT_TRUE(zero.clone().normalize().equals(Vector2D(1, 0)));
    Vector2D v;
    v.setAngle(1.0);
    EXPECT_TRUE(v.isZero());
    v.setLength(5);
    EXPECT_TRUE(v.equals(Vector2D(5, 0)));
    Vector2D r(1.239, -1.239);
    r.roundToPrecision(2);
    EXPECT_DOUBLE_EQ(r.x, 1.23);
    EXPECT_DOUBLE_EQ(r.y, -1.23);
    Vector2D big(1e20, -2.7);
    big.roundToInts();
    EXPECT_EQ(big.y, -2);
    EXPECT_EQ(Vector2D(3, 4).reverse().toString(), "[Vector2D (x:-3, y:-4)]");
    Vector2D d(0, 2);
    d.setAngleDegrees(180);
    EXPECT_NEAR(d.x, -2, 1e-12);
    EXPECT_NEAR(d.y, 0, 1e-12);
}

// Screen y grows downward, so 90 degrees points to y = -1. The tolerances absorb the error of sine
// and cosine.
TEST(SmallUtilsTest, AnglesFollowScreenY) {
    Vector2D up = MathExtra::getVectorByAngle(90);
    EXPECT_NEAR(up.x, 0, 1e-12);
    EXPECT_NEAR(up.y, -1, 1e-12);
    Vector2D turned = MathExtra::rotatePoint(Vector2D(2, 0), 90);
    EXPECT_NEAR(turned.length(), 2, 1e-12);
    EXPECT_NEAR(MathExtra::degreesToRads(180), M_PI, 1e-15);
}

TEST(SmallUtilsTest, StringNumberDataText) { EXPECT_EQ(StringNumberData(0.1, "bonus").toString(), "bonus=0.1"); }

} // namespace
