#include "core/geometry/KaCounterClockwise.h"
#include "core/geometry/KaIntervall.h"
#include "core/geometry/KaLine.h"
#include "core/geometry/KaPoint3d.h"
#include "core/points/KaPoint.h"

#include <gtest/gtest.h>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace orientation_test {
namespace {

struct Xy {
    double x, y;
};

TEST(KaCounterClockwise, TurnsAndCollinearOrder)
{
    const struct {
        Xy p0, p1, p2;
        int expected;
    } cases[] = {
        {{0, 0}, {1, 0}, {0, 1}, 1},
        {{0, 0}, {1, 0}, {0, -1}, -1},
        {{0, 0}, {1, 0}, {2, 0}, 1},   // beyond p1
        {{0, 0}, {2, 0}, {1, 0}, 0},   // between
        {{0, 0}, {1, 0}, {-1, 0}, -1}, // behind p0
        {{0, 0}, {0, 1}, {0, -3}, -1},
        {{0, 0}, {1, 1}, {1, 1}, 0},   // on p1
        {{0, 0}, {1, 1}, {0, 0}, 0},   // on p0
        {{5, 5}, {5, 5}, {5, 5}, 0},
        {{5, 5}, {5, 5}, {6, 5}, 1},
        {{2, 3}, {4, 7}, {6, 11}, 1},
        {{2, 3}, {4, 7}, {3, 4.5}, -1},
        {{2, 3}, {4, 7}, {3, 5.5}, 1},
    };
    for (const auto& c : cases) {
        const KaPoint p0(1, c.p0.x, c.p0.y, 7), p1(2, c.p1.x, c.p1.y, -3), p2(3, c.p2.x, c.p2.y, 100);
        EXPECT_EQ(KaCounterClockwise(p0, p1, p2), c.expected) << c.p2.x << "," << c.p2.y;
        // z takes no part.
        EXPECT_EQ(CounterClockwise(KaPoint3d(c.p0.x, c.p0.y, 1), KaPoint3d(c.p1.x, c.p1.y, -8),
                                   KaPoint3d(c.p2.x, c.p2.y, 50)),
                  c.expected);
    }
}

TEST(KaIntersect, SegmentsCrossOrTouch)
{
    const struct {
        const char* what;
        KaLine a, b;
        bool expected;
    } cases[] = {
        {"crossing diagonals", {0, 0, 0, 2, 2, 0}, {0, 2, 0, 2, 0, 0}, true},
        {"apart on one line", {0, 0, 0, 1, 0, 0}, {2, 0, 0, 3, 0, 0}, false},
        {"touching at an end", {0, 0, 0, 1, 1, 0}, {1, 1, 0, 2, 0, 0}, true},
        {"one end on the other", {0, 0, 0, 4, 0, 0}, {2, 0, 0, 2, 5, 0}, true},
        {"overlapping on one line", {0, 0, 0, 3, 0, 0}, {2, 0, 0, 5, 0, 0}, true},
        {"parallel", {0, 0, 0, 4, 0, 0}, {0, 1, 0, 4, 1, 0}, false},
        {"would cross when longer", {0, 0, 0, 1, 1, 0}, {0, 4, 0, 4, 0, 0}, false},
        {"reversed points", {2, 2, 0, 0, 0, 0}, {2, 0, 0, 0, 2, 0}, true},
        {"z apart", {0, 0, -5, 2, 2, -5}, {0, 2, 9, 2, 0, 9}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KaIntersect(c.a, c.b), c.expected) << c.what;
        EXPECT_EQ(KaIntersect(c.b, c.a), c.expected) << c.what << " (swapped)";
    }
}

TEST(KaLine, AdjustPutsTheSmallerCoordinatesFirst)
{
    KaLine line(3, 1, 7, 1, 2, 8);
    line.Adjust();
    EXPECT_EQ(line.GetStart().x, 1);
    EXPECT_EQ(line.GetStart().z, 8) << "whole points are exchanged";
    EXPECT_EQ(line.GetEnd().x, 3);

    KaLine rising(0, 5, 0, 1, 0, 0);
    rising.Adjust();
    EXPECT_EQ(rising.GetStart().y, 0);

    KaLine ordered(0, 0, 0, 1, 1, 0);
    ordered.Adjust();
    EXPECT_EQ(ordered.GetStart().x, 0);
    EXPECT_EQ(KaLine().GetEnd().x, 0);
}

TEST(KaIntervall, CommonPartOfTwoIntervals)
{
    const struct {
        double a1, a2, b1, b2, lo, hi;
    } cases[] = {
        {0, 5, 3, 9, 3, 5},
        {5, 0, 9, 3, 3, 5},
        {0, 10, 3, 5, 3, 5},  // nested
        {0, 5, 0, 5, 0, 5},   // equal
        {0, 1, 2, 3, 0, 0},   // apart
        {-4, -2, -3, 8, -3, -2},
        {0, 1, 1, 2, 0, 0},   // touching
        {0, 1, 1, 1, 0, 0},   // a point at the end of the other
        {1, 1, 1, 3, 0, 0},   // a point at the start of the other
        {2, 2, 2, 2, 0, 0},   // the same point
        {2, 2, 0, 5, 2, 2},   // a point inside the other
    };
    for (const auto& c : cases) {
        // Either interval first gives the same part.
        for (bool swapped : {false, true}) {
            double lo = -99, hi = -99;
            if (swapped)
                KaIntervall(lo, hi, c.b1, c.b2, c.a1, c.a2);
            else
                KaIntervall(lo, hi, c.a1, c.a2, c.b1, c.b2);
            EXPECT_EQ(lo, c.lo) << c.a1 << ".." << c.a2 << " & " << c.b1 << ".." << c.b2 << " swapped " << swapped;
            EXPECT_EQ(hi, c.hi) << c.a1 << ".." << c.a2 << " & " << c.b1 << ".." << c.b2 << " swapped " << swapped;
        }
    }
}

} // namespace
} // namespace orientation_test
