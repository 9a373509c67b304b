// What the lines of a point file give, read by the points page's import and by a project load alike: ids that
// do not fit a 32-bit id are told and never wrapped, lines short of a column or with decimal commas are told
// and never read into other columns, and a file of 2D points is told once.
#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "core/points/KaPointList.h"
#include "vemotools/ReadCooOrGSIFile.h"

#include "tests/app/project/ProjectSamples.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace point_file_lines_test {
namespace {

using projecttest::Store;
using Reason = KaPointLineProblem::Reason;

struct Told {
    std::size_t line;
    Reason reason;
    std::string text;
    int field;

    bool operator==(const Told&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Told& told)
{
    return os << "{line " << told.line << ", reason " << told.reason << ", \"" << told.text << "\", field "
              << told.field << "}";
}

Told Of(const KaPointLineProblem& problem)
{
    return {problem.line, problem.reason, problem.text, problem.field};
}

struct Points {
    std::vector<unsigned int> ids;
    std::optional<double> firstX;

    bool operator==(const Points&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Points& points)
{
    os << "{ids";
    for (const unsigned int id : points.ids)
        os << ' ' << id;
    if (points.firstX)
        os << ", first x " << *points.firstX;
    return os << '}';
}

Points Of(const KaPointList& list)
{
    Points points;
    for (const KaPoint* point = list.First(); point; point = point->NextConst())
        points.ids.push_back(point->GetId());
    if (!list.IsEmpty())
        points.firstX = list.First()->x;
    return points;
}

struct Case {
    const char* what;
    std::string lines; // of the ".COO" file: number, control digits, x, y, z
    Points points;
    std::vector<Told> told;
};

const Case kCases[] = {
    // Point ids: 0 to 4294967295, never wrapped into another.
    {"the largest id", "4294967295 0 1 2 3\n", {{4294967295u}, 1}, {}},
    {"2^32", "4294967296 0 1 2 3\n", {}, {{1, Reason::IdDoesNotFit, "4294967296", 0}}},
    {"ids that would collide with point 1",
     "1 0 5 5 5\n1e30 0 1 2 3\n18446744073709551617 0 1 2 3\n",
     {{1}, 5},
     {{2, Reason::IdDoesNotFit, "1e30", 0}, {3, Reason::IdDoesNotFit, "18446744073709551617", 0}}},
    {"a negative id", "-1 0 1 2 3\n", {}, {{1, Reason::IdDoesNotFit, "-1", 0}}},
    {"a decimal id", "12.5 0 1 2 3\n", {}, {{1, Reason::IdDoesNotFit, "12.5", 0}}},
    {"ids written otherwise", "+7 0 1 2 3\n12.0 0 1 2 3\n-0 0 1 2 3\n", {{7, 12, 0}, 1}, {}},
    // Lines short of a column.
    {"a number and x", "12 100.5\n", {}, {{1, Reason::Incomplete, "", 0}}},
    {"a number alone", "6\n", {}, {{1, Reason::Incomplete, "", 0}}},
    {"no control digits and x out of range", "5 1e999 2 3\n", {}, {{1, Reason::Incomplete, "", 0}}},
    {"one short line among whole ones",
     "1 0 1 2 3\n2 10.5 20.5\n3 0 abc 1 2\n",
     {{1}, 1},
     {{2, Reason::Incomplete, "", 0}, {3, Reason::NotANumber, "abc", 3}}},
    // Numbers.
    {"x out of range", "5 0 1e999 2 3\n", {}, {{1, Reason::NumberOutOfRange, "1e999", 3}}},
    {"decimal commas among blanks", "7 0 1,5 2,5 3,5\n", {}, {{1, Reason::DecimalCommas, "7 0 1,5 2,5 3,5", 0}}},
    {"decimal commas among semicolons", "7;0;1,5;2;3\n", {}, {{1, Reason::DecimalCommas, "7;0;1,5;2;3", 0}}},
    {"commas that part the fields", "7,0,1.5,2.5,3.5\n8, 0, 1.5, 2.5, 3.5\n", {{7, 8}, 1.5}, {}},
    // A file of 2D points, told once; its heading is a line of its own.
    {"2D points", "Nr X Y\n1 10.5 20.5\n2 11 21\n3 12 22\n", {},
     {{1, Reason::NoPointNumber, "Nr X Y", 0}, {0, Reason::TwoDimensional, "", 5}}},
};

class PointFileLines : public testing::Test {
protected:
    ScopedTempFolder folder;
    KaVemoAppSettings settings;
};

TEST_F(PointFileLines, TheImportAndTheProjectLoadTakeAndTellTheSameLines)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Store(folder.Path("Bau.vpx"), "ISLOCALSYSSET 0\n");
        Store(folder.Path("Bau.COO"), c.lines);
        Store(folder.Path("Bau.coo2"), "");

        KaPointList imported;
        std::vector<KaPointFileLine> importProblems;
        ASSERT_TRUE(ReadCooOrGSIFile(folder.WidePath("Bau.COO"), imported, &importProblems));
        std::vector<Told> importTold;
        for (const KaPointFileLine& problem : importProblems) {
            EXPECT_EQ(problem.file, folder.WidePath("Bau.COO"));
            importTold.push_back(Of(problem.line));
        }
        EXPECT_EQ(Of(imported), c.points) << "import";
        EXPECT_EQ(importTold, c.told) << "import";

        CVemoProject project(&settings);
        ASSERT_EQ(project.Load(folder.WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
        std::vector<Told> loadTold;
        for (const CVemoProjectProblem& problem : project.GetProblems()) {
            EXPECT_EQ(problem.kind, CVemoProjectProblem::PointLine);
            EXPECT_EQ(problem.file, folder.WidePath("Bau.COO"));
            loadTold.push_back(Of(problem.pointLine));
        }
        EXPECT_EQ(Of(*project.GetPointList()), c.points) << "project load";
        EXPECT_EQ(loadTold, c.told) << "project load";
    }
}

// A GSI file through the import: a point number beyond 32 bits and a coordinate word that is no number give no
// point and are told; the file's other lines give theirs.
TEST_F(PointFileLines, TheImportTellsGsiLinesWhoseNumberOrCoordinateIsNoNumber)
{
    Store(folder.Path("Aufnahme.gsi"), "110001+00000A12 81..00+00012345 82..00+00023456 83..00+00000789\n"
                                      "*110002+0000004294967296 81..00+0000000000001000\n"
                                      "*110003+0000000000000003 81..00+00000000000abc00 82..00+0000000000002000\n"
                                      "110004+00000004 81..00+00001000 82..00+00002000 83..00+\n"
                                      "*110005+0000004294967295 81..00+0000000000001000\n");
    KaPointList imported;
    std::vector<KaPointFileLine> problems;
    ASSERT_TRUE(ReadCooOrGSIFile(folder.WidePath("Aufnahme.gsi"), imported, &problems));
    EXPECT_EQ(Of(imported), (Points{{12, 4294967295u}, 12.345}));
    std::vector<Told> told;
    for (const KaPointFileLine& problem : problems)
        told.push_back(Of(problem.line));
    EXPECT_EQ(told, (std::vector<Told>{{2, Reason::IdDoesNotFit, "4294967296", 0},
                                       {3, Reason::GsiWordNotANumber, "81..00+00000000000abc00", 0},
                                       {4, Reason::GsiWordNotANumber, "83..00+", 0}}));
}

} // namespace
} // namespace point_file_lines_test
