#pragma once
// Points with every member set, and checks that points agree in the members the text forms carry.

#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"

#include <gtest/gtest.h>

#include <string>

// A point with every stored member set to a value of its own, none of them changed by 16 significant digits.
inline KaPoint FullPoint(unsigned int id, const std::wstring& name)
{
    KaPoint point(id, id + 0.125, -2.5e7, 1e-9, 6);
    point.SetName(name);
    point.SetFlag(static_cast<int>(0x80000005u));
    point.SetPhotoNumber(0xFFFFFFF0u + id % 7);
    point.SetCameraNumber(77);
    point.dx = 0.001;
    point.dy = -0.002;
    point.dz = 0.003;
    point.r1 = 1.5;
    point.r2 = -2.5;
    point.r3 = 3.5;
    point.vx = 0.25f;
    point.vy = -0.5f;
    point.vz = 1e-3f;
    point.SetSpare(-2);
    point.SetImageCount(12);
    point.SetColor(0x00A0B0C0u + id);
    return point;
}

inline KaPoint FullPoint(unsigned int id)
{
    return FullPoint(id, L"Punkt \u00C4\U0001F600 " + std::to_wstring(id));
}

// The members the text forms carry: all but the spare word and the run-time links.
inline void ExpectSamePoint(const KaPoint& actual, const KaPoint& expected)
{
    EXPECT_EQ(actual.GetId(), expected.GetId());
    EXPECT_EQ(actual.GetName(), expected.GetName());
    EXPECT_EQ(actual.GetFlag(), expected.GetFlag());
    EXPECT_EQ(actual.GetPhotoNumber(), expected.GetPhotoNumber());
    EXPECT_EQ(actual.GetCameraNumber(), expected.GetCameraNumber());
    EXPECT_EQ(actual.GetControlFlags(), expected.GetControlFlags());
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
    EXPECT_EQ(actual.dx, expected.dx);
    EXPECT_EQ(actual.dy, expected.dy);
    EXPECT_EQ(actual.dz, expected.dz);
    EXPECT_EQ(actual.r1, expected.r1);
    EXPECT_EQ(actual.r2, expected.r2);
    EXPECT_EQ(actual.r3, expected.r3);
    EXPECT_EQ(actual.vx, expected.vx);
    EXPECT_EQ(actual.vy, expected.vy);
    EXPECT_EQ(actual.vz, expected.vz);
    EXPECT_EQ(actual.GetImageCount(), expected.GetImageCount());
    EXPECT_EQ(actual.GetColor(), expected.GetColor());
}

// The points of both lists agree one by one.
inline void ExpectSameList(const KaPointList& actual, const KaPointList& expected)
{
    ASSERT_EQ(actual.Count(), expected.Count());
    const KaPoint* b = expected.First();
    for (const KaPoint* a = actual.First(); a; a = a->NextConst(), b = b->NextConst()) {
        SCOPED_TRACE(testing::Message() << "point " << b->GetId());
        ExpectSamePoint(*a, *b);
    }
}
