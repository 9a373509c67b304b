// Stamps and point labels: the stamp commands with typed points, the stamp dialog's sequence and its registry
// value, and the point-number dialog editing the stamp database.

#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbText.h"
#include "cadplugin/AcDbUcs.h"
#include "platform/Registry.h"
#include "tests/cadplugin/PluginFixture.h"
#include "vemotools/ipc/KaIpcMessageId.h"
#include "vemotools/cad/DlgCadStempelBridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// Drives the stamp commands and the point-number dialog through the started plugin and reads the
// resulting texts from model space. A stamp's token sequence is stored in the registry before its
// command runs; the command then takes points in pairs, fills the tokens from them and places one
// AcDbMText per pair. Point labels take another path: their sequence is held in the controller's
// stamp database, and a delivered point list triggers them. Both paths have to respect the current
// UCS.
class StampTest : public PluginTest {
protected:
    StampTest() { StartPlugin(); }

    // The registry key is the prefix followed by the number of the stamp, so the sequences of the
    // three commands stay apart. The ASSERT requires a function without a return value.
    static void SetTokens(int stamp, const std::string& tokens)
    {
        ASSERT_TRUE(kaplat::Registry::SetText(DlgCadStempelBridge::kRegistryKeyPrefix + std::to_string(stamp),
                                              DlgCadStempelBridge::kTokensValue, tokens));
    }
    // Texts come in model space order, so the tests can compare the whole list with the order of
    // placement.
    std::vector<std::wstring> Contents() const
    {
        std::vector<std::wstring> texts;
        for (const AcDbMText* text : Entities<AcDbMText>())
            texts.emplace_back(text->contents());
        return texts;
    }
};

TEST_F(StampTest, EachPairOfPointsPlacesOneMultiLineStampBetweenItsPoints)
{
    SetTokens(1, "Nr {NR}{NL}DZ {DZ:2}");
    session.Execute({L"_KavStamp", L"1,2,3", L"4,6,3.5", L"10,0,0", L"10,3,0", L"7,7,7", L"^C"});

    // Cancelled at "Messung 2:": nothing for the last first point.
    const std::vector<const AcDbMText*> stamps = Entities<AcDbMText>();
    ASSERT_EQ(stamps.size(), 2u);
    // DZ is 3.5 - 3 = 0.5, written with the two decimals asked for, and {NL} becomes the MText
    // paragraph code \P. The place is the midpoint of (1,2,3) and (4,6,3.5) in all three axes.
    EXPECT_EQ(std::wstring(stamps[0]->contents()), L"Nr 1\\PDZ 0.50");
    EXPECT_TRUE(stamps[0]->location().isEqualTo({2.5, 4, 3.25}));
    // The number is still 1 for the second pair: NR does not count the stamps of a run.
    EXPECT_EQ(std::wstring(stamps[1]->contents()), L"Nr 1\\PDZ 0.00");
    EXPECT_TRUE(stamps[1]->location().isEqualTo({10, 1.5, 0}));
    EXPECT_EQ(stamps[0]->textStyle(), session.Database()->textstyle());

    const std::wstring& transcript = session.Transcript();
    EXPECT_THAT(transcript, HasSubstr(L"Messung 1:"));
    EXPECT_THAT(transcript, HasSubstr(L"Messung 2:"));
    EXPECT_THAT(transcript, HasSubstr(L"WCS: 1.000 2.000 3.000\n"));
    // A point is echoed as soon as it is typed, so the point of the cancelled pair appears here
    // although it has no stamp.
    EXPECT_THAT(transcript, HasSubstr(L"WCS: 7.000 7.000 7.000\n"));
}

TEST_F(StampTest, EachStampCommandUsesItsOwnSequenceAndEnterEndsIt)
{
    SetTokens(1, "eins");
    SetTokens(2, "zwei {D:1}");
    SetTokens(3, "drei");
    session.Execute({L"_KavStamp2", L"0,0,0", L"3,4,0", L""});
    session.Execute({L"_KavStamp3", L"0,0,0", L"1,0,0", L""});
    session.Execute({L"_KavStamp", L""});
    // The points (0,0,0) and (3,4,0) are 5 apart, hence "zwei 5.0". The first stamp's sequence is
    // missing from the list because Enter at its first prompt ended that run.
    EXPECT_EQ(Contents(), (std::vector<std::wstring>{L"zwei 5.0", L"drei"}));
}

TEST_F(StampTest, StampsShowUserCoordinatesWhileTheyArePlacedInWorldCoordinates)
{
    SetTokens(1, "{X}/{Y2:1}");
    const double up[3] = {0, 0, 1};
    // The UCS is only shifted by 10 along x. The typed points (1,2,0) and (2,5,0) therefore lie at
    // (11,2,0) and (12,5,0) in the world, with the midpoint (11.5,3.5,0), while the text keeps the
    // typed values 1.000 and 5.0.
    ASSERT_TRUE(AcDbSetUcs({10, 0, 0}, up));
    session.Execute({L"_KavStamp", L"1,2,0", L"2,5,0", L""});

    const std::vector<const AcDbMText*> stamps = Entities<AcDbMText>();
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_EQ(std::wstring(stamps[0]->contents()), L"1.000/5.0");
    EXPECT_TRUE(stamps[0]->location().isEqualTo({11.5, 3.5, 0}));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"WCS: 11.000 2.000 0.000\n"));
}

// Stamps, point labels and the area of a room lie in the plane of the current UCS, here the main program's
// plane tilted out of level: the normal is exactly the UCS's z axis and they read along its x axis.
TEST_F(StampTest, StampsPointLabelsAndRoomAreasLieInThePlaneOfTheUcs)
{
    SetTokens(1, "{NR}");
    // Already of unit length, since 0.36 + 0.64 = 1.
    const double tilted[3] = {0, 0.6, 0.8};
    ASSERT_TRUE(AcDbSetUcs({1, 2, 3}, tilted));
    const AcGeVector3d z = AcDbUcsNormal();
    const AcGeVector3d x = AcDbUcsXAxis();
    session.Execute({L"_KavStamp", L"1,2,0", L"2,5,0", L""});
    KaCadPointStempelElement label;
    label.sequence.SetTokenText(L"{NR}");
    KaCadPointStempel numbers;
    numbers.elements.push_back(label);
    // Taken by reference, so that the changes reach the database the plugin works with. The new
    // stamp must be added before it is selected, because the selection is an index, here that of
    // the last entry.
    KaCadPointStempelDatabase& stamps = Controller().StampDatabase();
    stamps.AddStempel(numbers);
    stamps.SetSelStempel(static_cast<int>(stamps.GetStempelObjects().size() - 1));
    stamps.SetActive(true);
    KaPointList points;
    points.Add(KaPoint(7, 4, 5, 6));
    // The label is not drawn by a command: the encoded point list goes in as an IPC message, as if
    // the main program had sent it.
    ASSERT_TRUE(Deliver(KaIpcPointList, KaIpcCodec::Encode(points)));
    // A room of 4 x 3 in the UCS's plane.
    session.Execute({L"KavRaum", L"1,0", L"3,0", L"4,1", L"4,2", L"3,3", L"1,3", L"0,2", L"0,1", L"", L""});

    const std::vector<const AcDbMText*> texts = Entities<AcDbMText>();
    // One text from the stamp command and one from the delivered point; the room's area is an
    // AcDbText and is counted separately.
    ASSERT_EQ(texts.size(), 2u);
    for (const AcDbMText* text : texts) {
        SCOPED_TRACE(wstring2string(text->contents()));
        EXPECT_TRUE(text->normal().isEqualTo(z, AcGeTol(1e-15, 1e-15)));
        EXPECT_TRUE(text->direction().isEqualTo(x, AcGeTol(1e-12, 1e-12)));
    }
    const std::vector<const AcDbText*> areas = Entities<AcDbText>();
    ASSERT_EQ(areas.size(), 1u) << wstring2string(session.Transcript());
    EXPECT_EQ(std::wstring(areas[0]->textString()), L"12.00");
    EXPECT_TRUE(areas[0]->normal().isEqualTo(z, AcGeTol(1e-15, 1e-15)));
    // AcDbText stores a rotation instead of a direction, measured from the x axis that follows
    // from its normal alone. The reading direction therefore has to be rebuilt as cos * X + sin *
    // Y of that plane before it can be compared with the x axis of the UCS.
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(areas[0]->normal());
    const AcGeVector3d reading = plane * AcGeVector3d::kXAxis * std::cos(areas[0]->rotation()) +
                                 plane * AcGeVector3d::kYAxis * std::sin(areas[0]->rotation());
    EXPECT_TRUE(reading.isEqualTo(x, AcGeTol(1e-12, 1e-12)));
}

TEST_F(StampTest, MissingOrUnreadableSequenceGivesTheDefaultAndTheDialogKeepsTheUsersOne)
{
    // A number where the text should be counts as missing.
    ASSERT_TRUE(kaplat::Registry::SetNumber(DlgCadStempelBridge::kRegistryKeyPrefix + std::string("1"),
                                            DlgCadStempelBridge::kTokensValue, 7));
    session.Execute({L"_KavStamp", L"0,0,0", L"3,4,1", L""});
    // D is the distance in plan: from (0,0,0) to (3,4,1) it is 5.000, whereas the length in space
    // would be about 5.099. The height goes into DZ.
    EXPECT_EQ(Contents(), (std::vector<std::wstring>{L"D 5.000\\PDZ 1.000"}));

    // The modeless dialog, changed during a prompt; the choice is kept for the next run.
    session.Execute({L"_KavStamp", L"'FORM", L"stamp1", L"tokens=Punkt {NR}", L"", L"0,0,0", L"1,1,1", L""});
    // The first text stays as it was, and the new sequence already applies to the run in which it
    // was entered.
    EXPECT_EQ(Contents(), (std::vector<std::wstring>{L"D 5.000\\PDZ 1.000", L"Punkt 1"}));
    // The text has replaced the number stored under the same value name.
    EXPECT_EQ(kaplat::Registry::GetText(DlgCadStempelBridge::kRegistryKeyPrefix + std::string("1"),
                                        DlgCadStempelBridge::kTokensValue),
              std::optional<std::string>("Punkt {NR}"));
    // The form must not outlive the command that opened it.
    EXPECT_EQ(session.FindForm(L"stamp1"), nullptr);
}

TEST_F(StampTest, PointNumberDialogEditsTheLabelsAndOnlyOkKeepsThem)
{
    int listed = 0;
    // Counts how often the list view is told of a change, which separates a dialog that was kept
    // from one that was cancelled.
    Controller().SetStampListView([&](const KaCadPointStempelDatabase&) { ++listed; });

    // Cancelled: nothing changes.
    session.Execute({L"_KavSetPointNbr", L"active=1", L"^C"});
    EXPECT_FALSE(Controller().StampDatabase().IsActive());
    EXPECT_TRUE(Controller().StampDatabase().GetStempelObjects().empty());
    EXPECT_EQ(listed, 0);

    // A layer that the drawing lacks, a negative height and an unknown stamp are refused.
    session.Execute({L"_KavSetPointNbr", L"active=1", L"tokens=Nr {NR}{NL}H {Z:2}", L"layer=Fehlt", L"height=-1",
                     L"height=0.25", L"stamp=3", L"layer=0", L""});
    // One notice for the whole dialog, not one per field. The refused entries do not end the input
    // either, as the valid height and layer after them are taken.
    EXPECT_EQ(listed, 1);
    EXPECT_THAT(session.Transcript(), HasSubstr(L"*Invalid* layer=Fehlt"));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"*Invalid* height=-1"));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"*Invalid* stamp=3"));
    const KaCadPointStempelDatabase& stamps = Controller().StampDatabase();
    EXPECT_TRUE(stamps.IsActive());
    // Fatal, because the following checks dereference the current stamp.
    ASSERT_NE(stamps.GetCurrentStempel(), nullptr);
    ASSERT_EQ(stamps.GetCurrentStempel()->elements.size(), 1u);
    const KaCadPointStempelElement& label = stamps.GetCurrentStempel()->elements[0];
    EXPECT_EQ(label.GetAsTokenText(), L"Nr {NR}{NL}H {Z:2}");
    EXPECT_EQ(label.layer, L"0");
    EXPECT_DOUBLE_EQ(label.textHeight, 0.25);
}

} // namespace
