/*
 * Writes small point files into a temporary folder, reads them with ReadCooOrGSIFile and checks
 * the points and the reported problems. The reader is given the .coo path alone; the .coo2 file of
 * the same name is picked up beside it and adds names and control flags to the points. Points from
 * several reads gather in one list, so the counts build on the steps before.
 */
#include "vemotools/ReadCooOrGSIFile.h"

#include "core/points/KaPointList.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(ReadCooOrGSIFile, ReadsCoordinateFilesWithTheirPartnerAndGsiFiles)
{
    ScopedTempFolder folder;
    // The columns are number, code, x, y and z, so y is 2.25 below.
    std::ofstream(folder.Path("p.coo")) << "         17    3                   1.5                  2.25                     3\n";
    // The 4 in this line comes back as kControlZ, and the quoted text as the name.
    std::ofstream(folder.Path("p.coo2")) << "         17 \"Ecke\" 0 0 0 4 0\n";
    // Coordinates here are in thousandths: 83..00+00003000 is read as z = 3.
    std::ofstream(folder.Path("g.GSI")) << "110001+00000021 81..00+00001000 82..00+00002000 83..00+00003000\n";
    KaPointList list;
    ASSERT_TRUE(ReadCooOrGSIFile(folder.WidePath("p.coo"), list));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.First()->GetName(), L"Ecke");
    EXPECT_EQ(list.First()->y, 2.25);
    EXPECT_EQ(list.First()->GetControlFlags(), KaPoint::kControlZ);
    // The second read appends: point 17 stays first and 21 becomes the last.
    ASSERT_TRUE(ReadCooOrGSIFile(folder.WidePath("g.GSI"), list));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Last()->GetId(), 21u);
    EXPECT_EQ(list.Last()->z, 3);
    // A file that can't be opened gives false and leaves the list as it was.
    EXPECT_FALSE(ReadCooOrGSIFile(folder.WidePath("none.coo"), list));
    EXPECT_EQ(list.Count(), 2);
}

// Lines of a coordinate file that give no point are told, each with its file, line and reason; comment lines
// (a saved project's point file ends with one) are not.
TEST(ReadCooOrGSIFile, TellsEachLineThatGivesNoPoint)
{
    ScopedTempFolder folder;
    std::ofstream(folder.Path("p.coo")) << "# Nr Code X Y Z\n17 3 1.5 2.25 3\n18 0 abc 1 2\n#VEMOSAVESET 0123456789abcdef\n";
    std::ofstream(folder.Path("p.coo2")) << "17 \"Ecke\" 0 0 0 4 0\nName dx dy dz\n";
    KaPointList list;
    std::vector<KaPointFileLine> problems;
    ASSERT_TRUE(ReadCooOrGSIFile(folder.WidePath("p.coo"), list, &problems));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.First()->GetName(), L"Ecke");
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].file, folder.WidePath("p.coo"));
    EXPECT_EQ(problems[0].line.line, 3u);
    EXPECT_EQ(problems[0].line.reason, KaPointLineProblem::NotANumber);
    // Fields count from 1: in "18 0 abc 1 2" the text abc is the third.
    EXPECT_EQ(problems[0].line.field, 3);
    EXPECT_EQ(problems[0].line.text, "abc");
    EXPECT_EQ(problems[1].file, folder.WidePath("p.coo2"));
    EXPECT_EQ(problems[1].line.line, 2u);
    EXPECT_EQ(problems[1].line.reason, KaPointLineProblem::NoPointNumber);
    EXPECT_EQ(problems[1].line.text, "Name dx dy dz");

    // The garbage file: no point made up, one problem per line.
    KaPointList garbage;
    problems.clear();
    // The empty wide literal in front makes the whole joined path a wide string.
    ASSERT_TRUE(ReadCooOrGSIFile(L"" KASO_TEST_DATA "/coo/garbage.coo", garbage, &problems));
    std::vector<unsigned int> ids;
    for (const KaPoint* point = garbage.First(); point; point = point->NextConst())
        ids.push_back(point->GetId());
    EXPECT_EQ(ids, (std::vector<unsigned int>{1, 10})) << "a short line gives no point either";
    std::vector<std::size_t> lines;
    for (const KaPointFileLine& problem : problems)
        lines.push_back(problem.line.line);
    EXPECT_EQ(lines, (std::vector<std::size_t>{2, 3, 4, 5, 6, 7, 8, 9}));
}

} // namespace
