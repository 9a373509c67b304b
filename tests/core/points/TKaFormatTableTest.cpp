#include "core/points/KaPointRWMask.h"
#include "core/points/TKaFormatTable.h"

#include <gtest/gtest.h>

#include <sstream>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace format_table_test {
namespace {

using Table = TKaFormatTable<eKaPointRWMask>;

constexpr eKaPointRWMask kXyz[] = {KaPointRWId, KaPointRWX, KaPointRWY, KaPointRWZ, KaPointRWEnd};

TEST(TKaFormatTable, HoldsTheCodesUpToTheTerminatingZero)
{
    Table table(kXyz);
    EXPECT_EQ(table.Size(), 4);
    EXPECT_EQ(table[0], KaPointRWId);
    EXPECT_EQ(table[3], KaPointRWZ);
    EXPECT_EQ(table[4], KaPointRWEnd) << "beyond the end";
    EXPECT_EQ(table[-1], KaPointRWEnd);
    EXPECT_EQ(table.HasEntry(KaPointRWY), 2);
    EXPECT_EQ(table.HasEntry(KaPointRWName), -1);

    table = kKaCoo2Columns;
    EXPECT_EQ(table.Size(), 7);
    EXPECT_EQ(table[6], KaPointRWColor);

    table.SetTable(static_cast<const eKaPointRWMask*>(nullptr));
    EXPECT_EQ(table.Size(), 0);
    const eKaPointRWMask empty[] = {KaPointRWEnd, KaPointRWX};
    table = empty;
    EXPECT_EQ(table.Size(), 0);

    // Codes without a meaning of their own are kept, for tables of other users.
    const eKaPointRWMask extra[] = {KaPointRWId, static_cast<eKaPointRWMask>(115), KaPointRWEnd};
    table = extra;
    EXPECT_EQ(table[1], 115);
}

TEST(TKaFormatTable, ConvertsDisplayValuesByTheUnitsOfTheColumn)
{
    Table table(kXyz);
    EXPECT_EQ(table.GetDisplayValue(1, 2.5), 2.5) << "pairs start as {0, 0}";
    EXPECT_EQ(table.SetUnit(KaPointRWX, KaUnitMeter, KaUnitMillimeter), 1);
    EXPECT_DOUBLE_EQ(table.GetDisplayValue(1, 2.5), 2500);
    EXPECT_DOUBLE_EQ(table.GetDisplayValue(KaPointRWX, 2.5), 2500);
    EXPECT_EQ(table.GetUnit(1), KaUnitMillimeter);
    EXPECT_EQ(table.GetUnit(KaPointRWX), KaUnitMillimeter);
    EXPECT_EQ(table.GetDisplayValue(KaPointRWY, 2.5), 2.5);

    table.SetUnit(1, KaUnitCentimeter);
    EXPECT_DOUBLE_EQ(table.GetDisplayValue(KaPointRWX, 2.5), 250);
    table.SetUnit(9, KaUnitCentimeter);
    EXPECT_EQ(table.SetUnit(KaPointRWName, KaUnitMeter, KaUnitFoot), -1);
    EXPECT_EQ(table.GetUnit(9), KaUnitUnknown);
    EXPECT_EQ(table.GetDisplayValue(9, 2.5), 2.5);

    const Table copy(table);
    EXPECT_EQ(copy.Size(), 4);
    EXPECT_EQ(copy.GetDisplayValue(KaPointRWX, 2.5), 2.5) << "a copy has no unit pairs";
    EXPECT_EQ(copy.GetUnit(KaPointRWX), KaUnitUnknown);

    Table added(kXyz);
    added.DelTable();
    EXPECT_EQ(added.Size(), 0);
    added = kXyz;
    added.AddUnitEntry(KaUnitFoot, KaUnitInch);
    EXPECT_EQ(added.GetDisplayValue(4, 1), 1) << "a pair beyond the columns belongs to none";
}

TEST(TKaFormatTable, WritesTheHeadingsOfItsColumns)
{
    const eKaPointRWMask codes[] = {KaPointRWId,      KaPointRWName,  KaPointRWAlphaNumId, KaPointRWControl123,
                                    KaPointRWFlag,    KaPointRWX,     KaPointRWDx,         KaPointRWColor,
                                    KaPointRWZero,    KaPointRWVz,    KaPointRWResidualY,  KaPointRWSz,
                                    KaPointRWEnd};
    std::ostringstream os;
    os << Table(codes);
    EXPECT_EQ(os.str(), "          #                  Name Code       Flag                     X"
                        "                       dx      Color                    vz"
                        "               Residual y                       Sz");
}

} // namespace
} // namespace format_table_test
