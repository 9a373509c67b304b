#include "vemotools/ReadCooOrGSIFile.h"

#include "core/points/KaPointList.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(ReadCooOrGSIFile, ReadsCoordinateFilesWithTheirPartnerAndGsiFiles)
{
    ScopedTempFolder folder;
    std::ofstream(folder.Path("p.coo")) << "         17    3                   1.5                  2.25                     3\n";
    std::ofstream(folder.Path("p.coo2")) << "         17 \"Ecke\" 0 0 0 4 0\n";
    std::ofstream(folder.Path("g.GSI")) << "110001+00000021 81..00+00001000 82..00+00002000 83..00+00003000\n";
    KaPointList list;
    ASSERT_TRUE(ReadCooOrGSIFile(folder.WidePath("p.coo"), list));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.First()->GetName(), L"Ecke");
    EXPECT_EQ(list.First()->y, 2.25);
    EXPECT_EQ(list.First()->GetControlFlags(), KaPoint::kControlZ);
    ASSERT_TRUE(ReadCooOrGSIFile(folder.WidePath("g.GSI"), list));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Last()->GetId(), 21u);
    EXPECT_EQ(list.Last()->z, 3);
    EXPECT_FALSE(ReadCooOrGSIFile(folder.WidePath("none.coo"), list));
    EXPECT_EQ(list.Count(), 2);
}

} // namespace
