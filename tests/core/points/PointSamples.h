#pragma once
// Points with every field a text column carries, and a check that two points agree in all of them.

#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"

#include <gtest/gtest.h>

#include <string>

// Every field set, none of the numbers changed by 16 significant digits.
inline KaPoint FullPoint(unsigned int id, const std::wstring& name)
{
    KaPoint point(id, 4500000.12345678 + id % 1000, -5300000.5, 312.25, KaPoint::kControlX | KaPoint::kControlZ);
    point.SetName(name);
    point.SetFlag(static_cast<int>(0x80000005u));
    point.SetPhotoNumber(7);
    point.SetCameraNumber(3000000000u);
    point.dx = 0.001;
    point.dy = 1e-5;
    point.dz = -2.5e-7;
    point.r1 = 12.5;
    point.r2 = -0.0625;
    point.r3 = 1e21;
    point.vx = 0.1f;
    point.vy = -3.75f;
    point.vz = 1e10f;
    point.SetImageCount(-1234);
    point.SetColor(0x00FF8040u);
    return point;
}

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
