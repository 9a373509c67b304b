// The plain logic of the station windows: hand-over of receiver and Link, stations held by identity, the
// control-point rows, free stationing and orientation, the parameter list's columns and the station page.
#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "app/ui/station/KaControlPointRows.h"
#include "app/ui/station/KaFSParameterColumns.h"
#include "app/ui/station/KaFreeStationingLogic.h"
#include "app/ui/sheet/KaOverrideStack.h"
#include "app/ui/station/KaStationOrientationLogic.h"
#include "app/ui/station/KaStationPageLogic.h"
#include "app/ui/station/KaStationRef.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "core/points/KaPointList.h"
#include "langres/KaStringTable.h"
#include "tests/app/ui/StationTestSupport.h"
#include "tests/support/ScopedTempFolder.h"
#include "vemotools/CVemoStandpunktList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

using namespace survey_test;
using station_test::Record;

// A target whose value the stack puts in force.
struct Target {
    int value = 0;
    // Returns the value replaced, which is what the stack keeps in order to put it back later.
    int Set(int v) { return std::exchange(value, v); }
};

// The address of the target names its stack, so targets do not disturb each other. The token keeps
// a reference to the target through the lambda, so the target has to outlive it.
KaOverrideStack<int>::Token Take(Target& t, int v)
{
    return KaOverrideStack<int>::Take(&t, [&t](const int& x) { return t.Set(x); }, v);
}

// Walks through a release out of order: 7 is replaced by 1, 2 and 3 in turn, the two lower holders
// go first, and only the end of the last one brings 7 back. Putting back the value each holder
// found would instead leave the target at 1 or 2.
TEST(KaOverrideStack, HoldersMayGoInAnyOrder)
{
    Target target{7};
    {
        auto a = Take(target, 1);
        auto b = Take(target, 2);
        EXPECT_EQ(target.value, 2);
        a.Release(); // not on top: only leaves the stack
        EXPECT_EQ(target.value, 2);
        auto c = Take(target, 3);
        // Again a holder below the top: 3 stays in force, and the third holder is the only one
        // left, hence the depth of 1.
        b.Release();
        EXPECT_EQ(target.value, 3);
        EXPECT_EQ(KaOverrideStack<int>::Depth(&target), 1u);
    }
    EXPECT_EQ(target.value, 7); // the value before the first holder
    EXPECT_EQ(KaOverrideStack<int>::Depth(&target), 0u);

    // Moving hands the hold over: the source no longer holds anything and releasing it changes
    // nothing, so the value 4 cannot be given back twice.
    auto moved = Take(target, 4);
    KaOverrideStack<int>::Token keeper = std::move(moved);
    EXPECT_FALSE(moved.IsHeld());
    moved.Release();
    EXPECT_EQ(target.value, 4);
    // Assigning an empty token releases what the variable held before, so the value goes back to 7
    // without a call to Release.
    keeper = KaOverrideStack<int>::Token();
    EXPECT_EQ(target.value, 7);
}

// Two stations in one list. Add takes a temporary and returns the address of the station kept in
// the list, so both pointers are valid only as long as the list keeps those stations.
class StationListFixture : public ::testing::Test {
protected:
    StationListFixture()
    {
        a = stations.Add(CVemoStandpunkt(L"A", 1, 2, 3, 1.5));
        b = stations.Add(CVemoStandpunkt(L"B", 4, 5, 6, 1.6));
    }
    CVemoStandpunktList stations;
    CVemoStandpunkt* a;
    CVemoStandpunkt* b;
};

// Neither the loss of another station nor a change to its own may affect the reference; only the
// removal of the station it holds does, and this is reported once.
TEST_F(StationListFixture, ReferenceLetsGoWhenItsStationLeavesTheList)
{
    int lost = 0;
    KaStationRef ref(&stations, a);
    ref.SetOnLost([&] { ++lost; });
    // Subtract takes the station out without deleting it, so the caller has to own it from then
    // on.
    std::unique_ptr<CVemoStandpunkt> other(stations.Subtract(b));
    EXPECT_EQ(ref.Get(), a);
    a->SetInstrumentHeight(1.7);
    // A change is announced to the same listeners as a removal. The reference must tell the two
    // apart, or editing a station would look like its deletion.
    stations.NotifyChanged(a, nullptr);
    EXPECT_EQ(ref.Get(), a);
    std::unique_ptr<CVemoStandpunkt> gone(stations.Subtract(a));
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(lost, 1);
}

// Covers the ways in which all stations go at once, the list emptied or destroyed while a
// reference still points into it, and a station that was never in the list.
TEST_F(StationListFixture, ReferenceLetsGoWhenTheListIsEmptiedOrGoes)
{
    KaStationRef emptied(&stations, a);
    stations.Destroy(); // a new or another project
    EXPECT_EQ(emptied.Get(), nullptr);

    auto list = std::make_unique<CVemoStandpunktList>();
    CVemoStandpunkt* s = list->Add(CVemoStandpunkt(L"S", 0, 0, 0, 1));
    int lost = 0;
    KaStationRef ref(list.get(), s);
    ref.SetOnLost([&] { ++lost; });
    // The list goes before the reference, so the reference must have let go by then and must not
    // turn to the list again in its own destructor.
    list.reset();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(lost, 1);

    // A station that is not in the list is not taken up, so the reference is empty from the start.
    CVemoStandpunkt stranger;
    EXPECT_EQ(KaStationRef(&stations, &stranger).Get(), nullptr);
}

// Both lists hold two stations, so a reference kept by position would now give X. Stations are
// held by identity, and the assignment removes the one that was held.
TEST_F(StationListFixture, ReferenceLetsGoWhenTheListIsReplacedByOtherStations)
{
    KaStationRef ref(&stations, a);
    CVemoStandpunktList other;
    other.Add(CVemoStandpunkt(L"X", 9, 9, 9, 1));
    other.Add(CVemoStandpunkt(L"Y", 8, 8, 8, 1));
    stations = other;
    EXPECT_EQ(ref.Get(), nullptr);
}

// Project points 1..3 of the worked example, activated, plus point 4 not activated.
class ControlPointFixture : public ::testing::Test {
protected:
    ControlPointFixture()
    {
        for (const ControlPoint& p : kControlPoints) {
            // The flag is set on the point returned by Add, the one kept in the list, and not on
            // the temporary passed in.
            KaPoint* point = points.Add(KaPoint(p.id, p.x, p.y, p.z));
            point->SetFlag(KaControlPointRows::FlagActive);
        }
        points.Add(KaPoint(4, 1, 1, 1));
    }

    KaPointList points;
    CVemoStandpunktList stations;
    CVemoDriver driver;
};

// Rows are matched to the points by number: synchronising again removes rows whose point is no
// longer activated and adds rows for newly activated ones, with the given reflector height.
TEST_F(ControlPointFixture, RowsFollowTheActivatedPoints)
{
    KaFreeStationingLogic logic(&points, &stations, nullptr);
    logic.SyncWithPoints(0);
    ASSERT_EQ(logic.Rows().Count(), 3);
    KaVemoMathMeasurement* row = logic.Rows().Find(2u);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetY(), 260);
    EXPECT_FALSE(row->IsUsed());
    // Gives the row a measurement first, to show that this does not protect it when its point is
    // deactivated.
    ASSERT_TRUE(logic.AssignMeasurement(*row, Record(ObserveControlPoint(kControlPoints[1])), kReflector));

    points.Find(4u)->SetFlag(KaControlPointRows::FlagActive);
    points.Find(2u)->ClearFlag(KaControlPointRows::FlagActive);
    // Only the row for point 4 is new in this pass, so it is the one to receive the height 1.25.
    logic.SyncWithPoints(1.25);
    EXPECT_EQ(logic.Rows().Find(2u), nullptr); // removed although measured
    ASSERT_NE(logic.Rows().Find(4u), nullptr);
    EXPECT_EQ(logic.Rows().Find(4u)->GetReflectorHeight(), 1.25);

    // A picked point arrives with the number 0 and is given a free one from 10000 upwards; the
    // second gets 10001 because the first has taken 10000.
    EXPECT_EQ(logic.AddPickedPoint(KaPoint(0, 5, 6, 7), 0)->GetId(), 10000u);
    EXPECT_EQ(logic.AddPickedPoint(KaPoint(0, 5, 6, 7), 0)->GetId(), 10001u);
    // After the last row the next one is the first again, so stepping through the rows goes round
    // in a circle.
    EXPECT_EQ(KaControlPointRows::NextRow(logic.Rows(), logic.Rows().Last()), logic.Rows().First());
}

// A sighting to a control point at the station is refused; the status names the point.
TEST_F(ControlPointFixture, FreeStationingNamesAControlPointAtTheStation)
{
    KaTheodolit instrument(&driver);
    KaFreeStationingLogic logic(&points, &stations, &instrument);
    logic.SyncWithPoints(0);
    // All three regular rows are measured properly, so the refusal below can only come from the
    // additional sighting.
    for (const ControlPoint& p : kControlPoints)
        ASSERT_TRUE(logic.AssignMeasurement(*logic.Rows().Find(p.id), Record(ObserveControlPoint(p)), kReflector));
    // Control point 8 is placed exactly on the station, with a measured distance of 0.4 m, which
    // is under the limit of 1 m named in the message. It goes directly into the computation, past
    // the rows.
    logic.Computation().AddMeasurement(true, kTrueX, kTrueY, kTrueZ, 1.0, kPi / 2, 0.4, 0, 8);
    const DeviceInfo device{};
    const int status = logic.Compute(kIh, false, device);
    EXPECT_EQ(status, KaVemoMathFreeStation::kSightTooShort);
    EXPECT_EQ(logic.StatusMessage(status), L"Fehler: Der Passpunkt 8 liegt näher als 1 m am Standpunkt und "
                                           L"orientiert nicht. Nehmen Sie ihn aus der Berechnung.");
    EXPECT_EQ(logic.StatusMessage(0), L"Berechnung erfolgreich.");
    EXPECT_EQ(logic.StatusColor(status), 0x640000u);
}

// The whole way of a free stationing: measurements into rows, the computation after each, the
// check of the name, and finally the hand-over to the project, the instrument and the log file.
TEST_F(ControlPointFixture, FreeStationingFindsTheWorkedExampleAndTakesIt)
{
    KaTheodolit instrument(&driver);
    KaFreeStationingLogic logic(&points, &stations, &instrument);
    logic.SyncWithPoints(0);
    DeviceInfo device{};
    KaVemoMathMeasurement* first = logic.Rows().First();
    // A record with these flags is refused and leaves the row unused, although its observation is
    // a good one.
    EXPECT_FALSE(logic.AssignMeasurement(*first, Record(ObserveControlPoint(kControlPoints[0]), 0x06), kReflector));
    EXPECT_FALSE(first->IsUsed());
    for (const ControlPoint& p : kControlPoints) {
        // Computed before the row gets its measurement, so at point 1 there are none, at point 2
        // one and at point 3 two. Two measured points are enough for a result.
        EXPECT_EQ(logic.Compute(kIh, false, device), p.id <= 2 ? KaFreeStationingLogic::kNotComputed : 0);
        ASSERT_TRUE(logic.AssignMeasurement(*logic.Rows().Find(p.id), Record(ObserveControlPoint(p)), kReflector));
    }
    ASSERT_EQ(logic.Compute(kIh, false, device), 0);
    EXPECT_NEAR(logic.GetX(), kTrueX, 1e-9);
    EXPECT_NEAR(logic.GetY(), kTrueY, 1e-9);
    EXPECT_NEAR(logic.GetZ(), kTrueZ, 1e-9);
    EXPECT_NEAR(logic.GetOrientationGon(), 50, 1e-9);
    EXPECT_NEAR(logic.GetScale(), 1, 1e-12);
    EXPECT_EQ(KaVemoString(logic.StatusText(0)), L"Berechnung erfolgreich.");
    EXPECT_EQ(logic.StatusColor(0), 0x006400u);
    EXPECT_EQ(logic.StatusColor(2), 0x640000u);

    // A name of blanks only is refused, and so is one that differs from an existing station in
    // letter case alone. An accepted name is trimmed in place, which is why it is passed as a
    // variable.
    std::wstring name = L"  ";
    EXPECT_FALSE(logic.CheckName(name));
    stations.Add(CVemoStandpunkt(L"Station 1", 0, 0, 0, 0));
    name = L"station 1";
    EXPECT_FALSE(logic.CheckName(name));
    name = L"  S2";
    ASSERT_TRUE(logic.CheckName(name));
    EXPECT_EQ(name, L"S2");

    ScopedTempFolder folder;
    // Taking the station has three effects, checked one after the other: a new station in the
    // project's list, the instrument set up and oriented on it, and an entry in the log file.
    logic.TakeStation(name, folder.WidePath("project.log"));
    const CVemoStandpunkt* taken = stations.Find(L"S2", true);
    ASSERT_NE(taken, nullptr);
    EXPECT_NEAR(taken->GetX(), kTrueX, 1e-9);
    EXPECT_EQ(taken->GetInstrumentHeight(), kIh);
    EXPECT_EQ(instrument.GetStation().GetName(), L"S2");
    EXPECT_TRUE(instrument.IsOriented());
    EXPECT_NEAR(instrument.GetOrientation().GetAngle(), kTruePhi, 1e-12);
    std::ifstream log(folder.Path("project.log"));
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("Freie Stationierung 3D"), std::string::npos);
    EXPECT_NE(text.str().find("//  S2"), std::string::npos);
}

// Removes control points one by one after a computation. Once too few are left the status says so,
// but the coordinates of the last successful computation stay readable.
TEST_F(ControlPointFixture, TooFewRowsAfterARemovalKeepTheLastResult)
{
    KaFreeStationingLogic logic(&points, &stations, nullptr);
    logic.SyncWithPoints(0);
    for (const ControlPoint& p : kControlPoints)
        logic.AssignMeasurement(*logic.Rows().Find(p.id), Record(ObserveControlPoint(p)), kReflector);
    const DeviceInfo device{};
    // Computed in 2D, which leaves the height at 0; the 3D computation below has to bring the true
    // height back.
    ASSERT_EQ(logic.Compute(kIh, true, device), 0);
    EXPECT_EQ(logic.GetZ(), 0);
    points.Find(1u)->ClearFlag(KaControlPointRows::FlagActive);
    logic.SyncWithPoints(0);
    ASSERT_EQ(logic.Compute(kIh, false, device), 0); // two are left: still exact
    EXPECT_NEAR(logic.GetX(), kTrueX, 1e-9);
    EXPECT_NEAR(logic.GetZ(), kTrueZ, 1e-9);
    points.Find(2u)->ClearFlag(KaControlPointRows::FlagActive);
    logic.SyncWithPoints(0);
    // One measured point is left, too few to compute, so X still comes from the computation with
    // two.
    EXPECT_EQ(logic.Compute(kIh, false, device), KaFreeStationingLogic::kNotComputed);
    EXPECT_NEAR(logic.GetX(), kTrueX, 1e-9);
}

// Orients a known station where the directions lie around the zero of the circle, and then checks
// the picked numbers and the effect of a new instrument height.
TEST_F(ControlPointFixture, OrientationOnAKnownStationAcrossTheSeam)
{
    KaTheodolit instrument(&driver);
    CVemoStandpunkt* station = stations.Add(CVemoStandpunkt(L"S", kTrueX, kTrueY, kTrueZ, kIh));
    instrument.SetStation(*station);
    KaStationOrientationLogic logic(&points, &stations, station, &instrument);
    logic.SyncWithPoints();
    ASSERT_EQ(logic.Rows().Count(), 3);
    EXPECT_EQ(logic.Rows().First()->GetZ(), 0);
    // There are rows but none has been measured yet, so there is nothing to compute from.
    EXPECT_EQ(logic.Compute(), KaStationOrientationLogic::kNotComputed);

    // Orientation 0.3 mgon under a full turn: single directions come out on both sides of the seam.
    const double phi = -0.0003 * kGon;
    // The offsets add up to zero, so the mean must be the orientation itself. The single values
    // are 0.0002, 399.9992 and 399.9997 gon; averaging them as plain numbers would give about
    // 266.6664 gon instead of 399.9997.
    const double offsets[] = {+0.0005 * kGon, -0.0005 * kGon, 0};
    int i = 0;
    for (const ControlPoint& p : kControlPoints) {
        // Each observation is made with its own slightly turned orientation, and that offset must
        // come back as the residual of its row.
        Observation o = Observe(kTrueX, kTrueY, kTrueZ, kIh, phi + offsets[i++], p.x, p.y, p.z, 0);
        MeasurementRecord record{};
        record.flags = 0x02;
        record.hz = o.hz;
        ASSERT_TRUE(logic.AssignDirection(*logic.Rows().Find(p.id), record));
        if (p.id == 1) {
            ASSERT_EQ(logic.Compute(), KaStationOrientationLogic::kComputed);
            // A single direction has nothing to deviate from, so the standard deviation is 0 and
            // not an error.
            EXPECT_EQ(logic.GetStdDev(), 0); // one direction
        }
    }
    ASSERT_EQ(logic.Compute(), KaStationOrientationLogic::kComputed);
    // The result is given within one turn: -0.0003 gon is shown as 399.9997.
    EXPECT_NEAR(logic.GetOrientationGon(), 400 - 0.0003, 1e-7);
    EXPECT_NEAR(logic.Rows().Find(1u)->GetDX(), 0.0005, 1e-7);
    EXPECT_NEAR(logic.Rows().Find(2u)->GetDX(), -0.0005, 1e-7);
    EXPECT_EQ(KaVemoString(logic.StatusText(0)), L"Berechnung erfolgreich.");

    EXPECT_EQ(logic.AddPickedPoint(KaPoint(0, 1, 2, 3))->GetId(), 10000u);
    // Occupies 10000 in the project, beside the row that already uses it, so the next picked point
    // has to move on to 10001.
    points.Add(KaPoint(10000, 0, 0, 0));
    EXPECT_EQ(logic.AddPickedPoint(KaPoint(0, 1, 2, 3))->GetId(), 10001u); // free among the project's points

    ASSERT_TRUE(logic.TakeOrientation(L""));
    EXPECT_TRUE(instrument.IsOriented());
    // A new height makes the orientation invalid. The height has to reach three places together:
    // the station in the list, the instrument's station and the one in the computation, or later
    // measurements would be reduced with different heights.
    ASSERT_TRUE(logic.SetInstrumentHeight(1.75));
    EXPECT_FALSE(instrument.IsOriented());
    EXPECT_EQ(station->GetInstrumentHeight(), 1.75);
    EXPECT_EQ(instrument.GetStation().GetInstrumentHeight(), 1.75);
    EXPECT_EQ(logic.Computation().GetStation().GetInstrumentHeight(), 1.75);
}

// The station disappears after a successful computation. The result is then no longer usable: both
// ways of applying it return false and the instrument stays without orientation.
TEST_F(ControlPointFixture, OrientationOfADeletedStationChangesNothing)
{
    KaTheodolit instrument(&driver);
    CVemoStandpunkt* station = stations.Add(CVemoStandpunkt(L"S", 0, 0, 0, 1.5));
    instrument.SetStation(*station);
    KaStationOrientationLogic logic(&points, &stations, station, &instrument);
    bool lost = false;
    logic.SetOnStationLost([&] { lost = true; });
    logic.SyncWithPoints();
    MeasurementRecord record{};
    record.flags = 0x02;
    record.hz = 1;
    logic.AssignDirection(*logic.Rows().First(), record);
    ASSERT_EQ(logic.Compute(), KaStationOrientationLogic::kComputed);
    // Empties the whole list, as a change of project does; the logic learns of it through its
    // station reference and calls the function set above.
    stations.Destroy();
    EXPECT_TRUE(lost);
    EXPECT_EQ(logic.GetStation(), nullptr);
    EXPECT_FALSE(logic.SetInstrumentHeight(2));
    EXPECT_FALSE(logic.TakeOrientation(L""));
    EXPECT_FALSE(instrument.IsOriented());
}

// Checks how the same row appears under the various column sets: which columns there are, in what
// unit, and how stored angles turn into the readings shown.
TEST(KaFSParameterColumns, ColumnSetsTitlesAndCells)
{
    KaFSParameterColumns columns;
    columns.SetFreeStationing(false, KaUnitMeter);
    ASSERT_EQ(columns.Count(), 12);
    EXPECT_EQ(columns.Title(1), L"X Koord [m]");
    EXPECT_EQ(columns.Title(8), L"Delta X [mm]");
    EXPECT_EQ(columns.Title(11), L"Fehler [mm]");
    EXPECT_EQ(columns.Title(0), L"Nummer");
    EXPECT_EQ(columns.Title(7), L"Horizontalwinkel [gon]");
    // In 2D there is one column less, so the error column moves from 11 to 10. Code tells what a
    // column shows independently of its position.
    columns.SetFreeStationing(true, KaUnitMeter);
    ASSERT_EQ(columns.Count(), 11);
    EXPECT_EQ(columns.Code(10), KaFSParameterColumns::FormatError);
    EXPECT_EQ(columns.Title(9), L"Delta Y [mm]");

    // The arguments after the coordinates are the horizontal angle, the vertical angle, the
    // distance, the reflector height and the number, as the cells below show: 10 appears as the
    // distance and a quarter turn as 100 gon.
    KaVemoMathMeasurement row(false, 1.5, 2, 3, 2 * kPi, kPi / 2, 10, 1.3, 17);
    EXPECT_EQ(columns.CellText(row, 0, true), L"17");
    EXPECT_EQ(columns.CellText(row, 1, true), L"1.5000");
    EXPECT_EQ(columns.CellText(row, 5, true), L""); // unused rows show the control point only
    row.SetUsed(true);
    // Residuals of 3, 4 and 12 mm give round errors: 5 in the plane from 3 and 4, and 13 in space
    // from all three.
    row.SetResiduals(0.003, 0.004, 0.012);
    EXPECT_EQ(columns.CellText(row, 5, true), L"10.0000");
    EXPECT_EQ(columns.CellText(row, 6, true), L"100.0000");
    EXPECT_EQ(columns.CellText(row, 7, true), L"100.0000"); // 500 − 400
    EXPECT_EQ(columns.CellText(row, 8, true), L"3.0000");
    EXPECT_EQ(columns.CellText(row, 10, true), L"5.0000"); // horizontal residual after 2D
    columns.SetFreeStationing(false, KaUnitMeter);
    EXPECT_EQ(columns.CellText(row, 11, false), L"13.0000");

    // In a millimetre project the stored values count as millimetres: 1.5 is shown as 0.0015 m,
    // and a residual of 0.003 is shown unscaled in the mm column.
    columns.SetFreeStationing(false, KaUnitMillimeter); // project in millimetres
    EXPECT_EQ(columns.CellText(row, 1, false), L"0.0015");
    EXPECT_EQ(columns.CellText(row, 8, false), L"0.0030");

    // The angle of 0.5 rad is 31.8310 gon, so the reading shown is 100 - 31.8310 = 68.1690 gon.
    KaVemoMathMeasurement unreduced(true, 0, 0, 0, 0.5, 1, 1, 0, 1);
    columns.SetOrientation(KaUnitMeter);
    ASSERT_EQ(columns.Count(), 5);
    EXPECT_NEAR(std::stod(columns.CellText(unreduced, 3, false)), 100 - 0.5 * 200 / kPi, 1e-4) << "within a turn";
    // In the orientation set the residual is already an angle in gon, so it is shown as it is,
    // with its sign and without the conversion to millimetres.
    unreduced.SetResiduals(-6.3662, 0, 0);
    EXPECT_EQ(columns.CellText(unreduced, 4, false), L"-6.3662");
    EXPECT_EQ(columns.Title(4), L"Fehler [gon]") << "the direction residual's unit";
    const KaVemoMathMeasurement fullTurn(true, 0, 0, 0, kPi / 2, 1, 1, 0, 3);
    EXPECT_EQ(columns.CellText(fullTurn, 3, false), L"0.0000") << "a reading of 500 - 100 gon is no 400 gon";
    columns.SetIntersection();
    ASSERT_EQ(columns.Count(), 3);
    EXPECT_EQ(columns.Title(2), L"Vertikalwinkel [gon]") << "readings in gon in every column set";

    KaVemoMathMeasurement other(true, 0, 0, 0, 0.4, 1, 1, 0, 2);
    // Column 0 compares the numbers, 1 against 2.
    EXPECT_LT(columns.Compare(unreduced, other, 0, false), 0);
    // Sorting follows the reading shown, not the stored angle: 0.5 rad reads 68.1690 gon and 0.4
    // rad reads 74.5352 gon, so the larger angle comes first.
    EXPECT_LT(columns.Compare(unreduced, other, 1, false), 0); // reading of 0.5 rad is the smaller
}

// The wizard and free stationing need both dialogs closed; making a station current also needs
// exactly one selected. Taking stations as control points needs only a selection and stays
// possible while a dialog is open.
TEST(KaStationPageLogic, CommandsFollowTheOpenDialogsAndTheSelection)
{
    using KaStationPageLogic::EnabledCommands;
    struct Case {
        bool freeOpen, orientationOpen;
        int selected;
        bool wizard, select, take;
    };
    const Case cases[] = {
        {false, false, 0, true, false, false}, {false, false, 1, true, true, true},
        {false, false, 2, true, false, true},  {true, false, 1, false, false, true},
        {false, true, 2, false, false, true},
    };
    for (const Case& c : cases) {
        const auto commands = EnabledCommands(c.freeOpen, c.orientationOpen, c.selected);
        EXPECT_EQ(commands.wizard, c.wizard);
        EXPECT_EQ(commands.freeStationing, c.wizard);
        EXPECT_EQ(commands.selectCurrent, c.select);
        EXPECT_EQ(commands.takeAsControlPoints, c.take);
    }
}

// A station alone is not enough for measuring: as long as the instrument is not oriented, the text
// says that no station is active, even though S1 has been set.
TEST(KaStationPageLogic, StationTextNamesOnlyAnOrientedStation)
{
    CVemoDriver driver;
    KaTheodolit instrument(&driver);
    instrument.SetStation(CVemoStandpunkt(L"S1", 1, 2.5, 3.25, 1.5));
    auto text = KaStationPageLogic::CurrentStationText(instrument);
    EXPECT_EQ(text.text, L"Es ist kein Standpunkt aktiv. Keine Messung möglich!");
    EXPECT_EQ(text.color, 0xD00000u);
    instrument.SetOrientation(KaVemoOrientation(1, 1, 0, true));
    text = KaStationPageLogic::CurrentStationText(instrument);
    EXPECT_EQ(text.text, L"S1  [X=1.000  Y=2.500  Z=3.250]");
    EXPECT_EQ(text.color, 0u);
    // Typed as "-0,0", or computed a hair below zero: zero shows without a minus.
    instrument.SetStation(CVemoStandpunkt(L"-0", -0.0, -0.0004, 2, 1.5));
    instrument.SetOrientation(KaVemoOrientation(1, 1, 0, true));
    EXPECT_EQ(KaStationPageLogic::CurrentStationText(instrument).text, L"-0  [X=0.000  Y=0.000  Z=2.000]");
}

TEST(KaStationPageLogic, StationsBecomeControlPointsWithFreeNumbers)
{
    // Leading blanks and anything after the digits are ignored. A text without a number at its
    // start gives 0, and so does one too large for an int.
    EXPECT_EQ(KaStationPageLogic::LeadingInteger(L"  12abc"), 12);
    EXPECT_EQ(KaStationPageLogic::LeadingInteger(L"-3"), -3);
    EXPECT_EQ(KaStationPageLogic::LeadingInteger(L"A1"), 0);
    EXPECT_EQ(KaStationPageLogic::LeadingInteger(L"99999999999"), 0);

    KaPointList points;
    points.Add(KaPoint(5, 0, 0, 0));
    const CVemoStandpunkt s12(L"12", 1, 2, 3, 1.5), s5(L"5", 4, 5, 6, 1.5), sA(L"A1", 7, 8, 9, 1.5),
        sNeg(L"-3", 0, 0, 0, 1.5);
    // The stations' names decide the numbers: "12" is free and used as it is, "5" is taken by an
    // existing point, "A1" gives 0 and "-3" is negative. The last three therefore get 20000, 20001
    // and 20002 in the order given.
    EXPECT_EQ(KaStationPageLogic::TakeAsControlPoints({&s12, &s5, &sA, &sNeg}, points), 4);
    const KaPoint* p12 = points.Find(12u);
    ASSERT_NE(p12, nullptr);
    // The station's name is kept as the point's name, so a station that could not keep its number
    // can still be recognised.
    EXPECT_EQ(p12->GetName(), L"12");
    EXPECT_EQ(p12->GetControlFlags(), 7);
    EXPECT_EQ(p12->z, 3);
    ASSERT_NE(points.Find(20000u), nullptr);
    EXPECT_EQ(points.Find(20000u)->GetName(), L"5");
    EXPECT_EQ(points.Find(20001u)->GetName(), L"A1");
    EXPECT_EQ(points.Find(20002u)->GetName(), L"-3");
    EXPECT_EQ(points.Find(5u)->x, 0); // never replaced
}

// Goes through the three outcomes: no clash and no question, a clash that is refused, and a clash
// that is allowed.
TEST(KaStationPageLogic, AWizardStationOfAnExistingNameReplacesItOnlyWhenAllowed)
{
    CVemoStandpunktList list;
    list.Add(CVemoStandpunkt(L"S1", 0, 0, 0, 1));
    int asked = 0;
    // The comma counts the question first and then gives the answer, so the test sees how often
    // the user would have been asked.
    auto no = [&](const std::wstring&) { return ++asked, false; };
    auto yes = [&](const std::wstring&) { return ++asked, true; };
    EXPECT_NE(KaStationPageLogic::AddStationToProject(list, CVemoStandpunkt(L"s1", 1, 1, 1, 1), no), nullptr);
    EXPECT_EQ(asked, 0); // another letter case is another name
    // After a refusal null is returned and the station already in the list keeps its coordinates.
    EXPECT_EQ(KaStationPageLogic::AddStationToProject(list, CVemoStandpunkt(L"S1", 2, 2, 2, 1), no), nullptr);
    EXPECT_EQ(list.Find(L"S1", true)->GetX(), 0);
    CVemoStandpunkt* added = KaStationPageLogic::AddStationToProject(list, CVemoStandpunkt(L"S1", 3, 3, 3, 1), yes);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(asked, 2);
    // Still two stations, "s1" and the new "S1": the old one of that name is replaced and not kept
    // beside it.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Find(L"S1", true), added);
    EXPECT_EQ(added->GetX(), 3);
}

// insert reports false for an id already in the set, so a number given to two texts fails here and
// is named; looking up by id could find only one of them.
TEST(KaVemoStationStrings, EveryTextHasAnIdOfItsOwn)
{
    std::set<std::uint32_t> ids;
    for (const KaStringEntry& entry : KaVemoBuiltInStrings().Entries())
        EXPECT_TRUE(ids.insert(entry.id).second) << "id twice: " << entry.id << " " << entry.text;
    EXPECT_EQ(KaVemoString(kStrCompute), L"Berechnen");
    EXPECT_EQ(KaVemoString(kStrCancel), L"Abbrechen");
}

} // namespace
