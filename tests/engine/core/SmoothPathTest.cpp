// The control points of a smooth curve through given points: nothing under two points, one segment from a
// third of the way for two, and for more a curve whose segments meet with the same tangent.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SmoothPath.h"

using engine::CCPoint2D;

TEST(SmoothPathTest, FewerThanTwoPointsGiveNoSegmentsAndClearTheOutputs)
{
    std::vector<CCPoint2D> first{CCPoint2D(1, 1)}, second{CCPoint2D(2, 2)};
    const CCPoint2D one[1] = {CCPoint2D(5, 5)};
    computeSmoothPathControlPoints(one, 1, first, second);
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
    computeSmoothPathControlPoints(nullptr, 3, first, second);
    EXPECT_TRUE(first.empty() && second.empty());
    computeSmoothPathControlPoints(one, -2, first, second);
    EXPECT_TRUE(first.empty() && second.empty());
}

TEST(SmoothPathTest, TwoPointsMakeAStraightSegmentWithControlsAtItsThirds)
{
    const CCPoint2D points[2] = {CCPoint2D(0, 0), CCPoint2D(30, 60)};
    std::vector<CCPoint2D> first, second;
    computeSmoothPathControlPoints(points, 2, first, second);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FLOAT_EQ(first[0].x, 10.0f);
    EXPECT_FLOAT_EQ(first[0].y, 20.0f);
    EXPECT_FLOAT_EQ(second[0].x, 20.0f);
    EXPECT_FLOAT_EQ(second[0].y, 40.0f);
}

TEST(SmoothPathTest, InnerPointsJoinTheirSegmentsWithOneTangent)
{
    const CCPoint2D points[4] = {CCPoint2D(0, 0), CCPoint2D(100, 50), CCPoint2D(200, -30), CCPoint2D(260, 90)};
    std::vector<CCPoint2D> first, second;
    computeSmoothPathControlPoints(points, 4, first, second);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    // Each inner point lies halfway between the control before it and the one after it.
    for (size_t i = 0; i + 1 < first.size(); ++i) {
        EXPECT_NEAR((second[i].x + first[i + 1].x) / 2, points[i + 1].x, 1e-3) << i;
        EXPECT_NEAR((second[i].y + first[i + 1].y) / 2, points[i + 1].y, 1e-3) << i;
    }
}
