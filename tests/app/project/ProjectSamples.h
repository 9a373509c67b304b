/*
 * Reads and writes test files as raw bytes, fills a project with fixed content and checks that two
 * projects hold equal values. The content follows from the point count alone, so a saved and
 * reloaded project can be held against a freshly filled one. Numbers are compared without
 * tolerance, so a value rounded on its way through a file shows as a failure. The comparisons walk
 * both sides in step, which makes order count as well.
 */
#pragma once
// Sample projects and their field-by-field comparison for the project tests.

#include "app/project/CVemoProject.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace projecttest {

inline std::string Content(const std::string& path)
{
    // Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an
    // empty string, not an error.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void Store(const std::string& path, const std::string& content)
{
    // The temporary stream replaces earlier content and closes at the end of the statement, so the
    // next reader finds the file complete.
    std::ofstream(path, std::ios::binary) << content;
}

inline std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    // Directory order is unspecified; the set sorts the names. Subfolders are listed but not
    // entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A point as a measurement gives it: coordinates in whole millimetres, which the point files' 16 digits
// carry exactly.
inline KaPoint MeasuredPoint(unsigned int id, std::int64_t index)
{
    KaPoint point(id, (1000000 + 37 * index) / 1000.0, (-250000 + 11 * index) / 1000.0, (101250 + index % 700) / 1000.0,
                  static_cast<short>(index % 8));
    point.SetName(index % 3 == 0 ? L"P" + std::to_wstring(index) : L"Ecke \"S\u00FCd\", " + std::to_wstring(index));
    point.dx = (index % 5) / 10000.0;
    // The minus applies to the integer, so index 7 gives 0.0 and not -0.0.
    point.dy = -(index % 7) / 10000.0;
    point.dz = 0.0;
    point.SetFlag(static_cast<int>(index % 16));
    // For index 1 the product is 0x9E3779B1, and the mask leaves 0x3779B1.
    point.SetColor(static_cast<std::uint32_t>(index * 2654435761u) & 0xFFFFFFu);
    return point;
}

// n measured points with ids 1 ... n, two stations, three planes and a local system.
inline void FillSample(CVemoProject& project, int n)
{
    KaPointList& points = *project.GetPointList();
    for (int i = 1; i <= n; ++i)
        points.Add(MeasuredPoint(static_cast<unsigned int>(i), i));
    CVemoStandpunktList& stations = *project.GetStationList();
    stations.Add(new CVemoStandpunkt(L"S1", 1000.5, 2000.25, 101.2, 1.55))->SetId(1);
    // 0.1 + 0.2 is 0.30000000000000004, which needs 17 significant digits, and -0.0 differs from
    // 0.0 only in its sign bit.
    stations.Add(new CVemoStandpunkt(L"Stp \"Hof\" 2", 0.1 + 0.2, 1.0 / 3.0, -0.0, 1.4987654321987654))->SetId(2);
    KaPlaneList& planes = *project.GetPlaneList();
    const double coefficients[][4] = {{0.6, 0.8, 0, -12.345}, {0, 0, 1, -101.25}, {0.28, -0.96, 0, 3.5}};
    unsigned int id = 1;
    for (const auto& c : coefficients) {
        auto* plane = planes.Add(new KaPlane());
        plane->SetId(id++);
        // The id has already moved on here: the plane with id 1 is named "Wand 2".
        plane->SetName(L"Wand " + std::to_wstring(id));
        plane->A() = c[0];
        plane->B() = c[1];
        plane->C() = c[2];
        plane->D() = c[3];
    }
    project.SetLocalSystem(1);
}

inline void ExpectSamePoints(const KaPointList& actual, const KaPointList& expected)
{
    // Equal counts keep a from running out before e. The assertion leaves only this function; a
    // caller goes on with its next check.
    ASSERT_EQ(actual.Count(), expected.Count());
    const KaPoint* a = actual.First();
    for (const KaPoint* e = expected.First(); e; e = e->NextConst(), a = a->NextConst()) {
        SCOPED_TRACE(e->GetId());
        EXPECT_EQ(a->GetId(), e->GetId());
        EXPECT_EQ(a->GetName(), e->GetName());
        EXPECT_EQ(a->GetControlFlags(), e->GetControlFlags());
        EXPECT_EQ(a->x, e->x);
        EXPECT_EQ(a->y, e->y);
        EXPECT_EQ(a->z, e->z);
        EXPECT_EQ(a->dx, e->dx);
        EXPECT_EQ(a->dy, e->dy);
        EXPECT_EQ(a->dz, e->dz);
        EXPECT_EQ(a->GetFlag(), e->GetFlag());
        EXPECT_EQ(a->GetColor(), e->GetColor());
    }
}

inline void ExpectSameStation(const CVemoStandpunkt& a, const CVemoStandpunkt& e)
{
    EXPECT_EQ(a.GetId(), e.GetId());
    EXPECT_EQ(a.GetName(), e.GetName());
    // Comparing the bits tells -0.0 from 0.0, which == would take as equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.GetX()), std::bit_cast<std::uint64_t>(e.GetX()));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.GetY()), std::bit_cast<std::uint64_t>(e.GetY()));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.GetZ()), std::bit_cast<std::uint64_t>(e.GetZ()));
    EXPECT_EQ(a.GetInstrumentHeight(), e.GetInstrumentHeight());
}

inline void ExpectSameProject(CVemoProject& actual, CVemoProject& expected)
{
    ExpectSamePoints(*actual.GetPointList(), *expected.GetPointList());
    ASSERT_EQ(actual.GetStationList()->Count(), expected.GetStationList()->Count());
    const CVemoStandpunkt* s = actual.GetStationList()->First();
    for (const CVemoStandpunkt* e = expected.GetStationList()->First(); e; e = e->NextConst(), s = s->NextConst())
        ExpectSameStation(*s, *e);
    ASSERT_EQ(actual.GetPlaneList()->Count(), expected.GetPlaneList()->Count());
    for (int i = 0; i < expected.GetPlaneList()->Count(); ++i) {
        const KaPlane* a = actual.GetPlaneList()->Get(i);
        const KaPlane* e = expected.GetPlaneList()->Get(i);
        EXPECT_EQ(a->GetId(), e->GetId());
        EXPECT_EQ(a->GetName(), e->GetName());
        EXPECT_EQ(a->A(), e->A());
        EXPECT_EQ(a->B(), e->B());
        EXPECT_EQ(a->C(), e->C());
        EXPECT_EQ(a->D(), e->D());
    }
    EXPECT_EQ(actual.IsLocalSystemSet(), expected.IsLocalSystemSet());
    // Held to a fixed 3 and not to the other project, so a wrong unit on both sides is found too.
    EXPECT_EQ(actual.GetLengthUnit(), 3);
}

} // namespace projecttest
