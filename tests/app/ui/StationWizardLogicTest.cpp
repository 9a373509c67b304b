// Forward intersection slots and the station wizard's navigation and measuring steps, without windows.
#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "app/survey/KaVemoMathPolarStation.h"
#include "app/ui/measure/KaForwardIntersection.h"
#include "app/ui/wizard/KaStpWizardSteps.h"
#include "core/points/KaPoint.h"
#include "tests/app/ui/StationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace survey_test;

// phi is the turn of the horizontal circle. WizardSight uses it to make the readings and
// WizardOccupy passes the same value on as the orientation angle, so both must come from one SetUp
// or the rays no longer meet in the target.
struct SetUp {
    CVemoStandpunkt station;
    double phi;
};

// The worked example: S1 at the origin, S2 100 m east, both with ih 1.5; the target (40, 60, 10).
const SetUp kS1{CVemoStandpunkt(L"S1", 0, 0, 0, 1.5), 0};
const SetUp kS2{CVemoStandpunkt(L"S2", 100, 0, 0, 1.5), 0.5};
// Differs from S1 and S2 in height, instrument height and circle turn, so values left over from
// another station would show up in the computed point.
const SetUp kS3{CVemoStandpunkt(L"S3", 50, -80, 2, 1.4), 1.1};

// The last argument, the reflector height, is 0: the sight goes to the point itself, which suits
// AddMeasurement, as it is given no reflector height.
Observation WizardSight(const SetUp& s, double x, double y, double z)
{
    const CVemoStandpunkt& st = s.station;
    return Observe(st.GetX(), st.GetY(), st.GetZ(), st.GetInstrumentHeight(), s.phi, x, y, z, 0);
}

// The station goes first because it picks the slot, and the orientation then belongs to that
// station. Readings added afterwards count for this slot.
void WizardOccupy(KaForwardIntersection& vws, const SetUp& s)
{
    vws.OnStationSet(s.station);
    vws.OnOrientationSet(s.station, KaVemoOrientation(s.phi, 1, 0, true), DeviceInfo{});
}

// Only the two angles are handed over, never the distance, so the point can come from nothing but
// the crossing of two directions. The result is false while the number has been sighted from one
// station only, and p is then not to be used.
bool WizardMeasure(KaForwardIntersection& vws, const SetUp& s, unsigned number, double x, double y, double z, KaPoint& p)
{
    const Observation o = WizardSight(s, x, y, z);
    return vws.AddMeasurement(number, o.hz, o.v, p);
}

TEST(KaForwardIntersection, TwoStationsGiveTheWorkedPoint)
{
    KaForwardIntersection vws;
    WizardOccupy(vws, kS1);
    KaPoint point;
    // Sighted 1 m off in x on purpose: if this direction survived the next one, the intersection
    // below would miss (40, 60, 10) by far more than 1e-9.
    EXPECT_FALSE(WizardMeasure(vws, kS1, 5, 41, 60, 10, point));
    EXPECT_FALSE(WizardMeasure(vws, kS1, 5, 40, 60, 10, point)); // replaces the first direction to 5
    EXPECT_EQ(vws.GetSlot(0).rows.Count(), 1);
    WizardOccupy(vws, kS2);
    EXPECT_EQ(vws.GetCurrentSlot(), 1);
    ASSERT_TRUE(WizardMeasure(vws, kS2, 5, 40, 60, 10, point));
    EXPECT_EQ(point.GetId(), 5u);
    EXPECT_NEAR(point.x, 40, 1e-9);
    EXPECT_NEAR(point.y, 60, 1e-9);
    EXPECT_NEAR(point.z, 10, 1e-9);
    EXPECT_TRUE(vws.IsInBoth(5));
    EXPECT_FALSE(vws.IsInBoth(6));
    ASSERT_TRUE(WizardMeasure(vws, kS2, 5, 40, 60, 10, point)); // again from S2: replaced, computed again
    EXPECT_EQ(vws.GetSlot(1).rows.Count(), 1);
}

TEST(KaForwardIntersection, AThirdStationReplacesTheOlderSlotCleanly)
{
    KaForwardIntersection vws;
    WizardOccupy(vws, kS1);
    KaPoint point;
    // Point 5 is sighted from S1 only, point 7 from S1 and S2, so 7 is the number that could
    // wrongly stay paired once S1's slot is taken over.
    WizardMeasure(vws, kS1, 5, 40, 60, 10, point);
    WizardMeasure(vws, kS1, 7, -20, 30, 3, point);
    WizardOccupy(vws, kS2);
    WizardMeasure(vws, kS2, 7, -20, 30, 3, point);
    // There are two slots used in turn: S1 took 0, S2 took 1, so S3 goes back to 0 and S1's rows
    // must go with it.
    WizardOccupy(vws, kS3);
    EXPECT_EQ(vws.GetCurrentSlot(), 0);
    EXPECT_TRUE(vws.GetSlot(0).rows.IsEmpty()); // S1's directions are not read as S3's
    EXPECT_EQ(vws.GetSlot(0).station.GetName(), L"S3");
    EXPECT_FALSE(vws.IsInBoth(7));
    // One sight from S3 is enough, since slot 1 still holds S2's direction to 7.
    ASSERT_TRUE(WizardMeasure(vws, kS3, 7, -20, 30, 3, point));
    EXPECT_NEAR(point.x, -20, 1e-9);
    EXPECT_NEAR(point.y, 30, 1e-9);
    EXPECT_NEAR(point.z, 3, 1e-9);
}

TEST(KaForwardIntersection, ACorrectedInstrumentHeightKeepsTheSlot)
{
    KaForwardIntersection vws;
    WizardOccupy(vws, kS1);
    KaPoint point;
    WizardMeasure(vws, kS1, 5, 40, 60, 10, point);
    // The copy keeps name and position and changes only the instrument height. Such a station must
    // update the current slot rather than move on to the other, or the direction already measured
    // to 5 would be lost for it.
    CVemoStandpunkt corrected(kS1.station);
    corrected.SetInstrumentHeight(1.6);
    vws.OnStationSet(corrected);
    EXPECT_EQ(vws.GetCurrentSlot(), 0);
    EXPECT_EQ(vws.GetSlot(0).rows.Count(), 1);
    EXPECT_EQ(vws.GetSlot(0).station.GetInstrumentHeight(), 1.6);
}

TEST(KaForwardIntersection, OpenedWhileOrientedTakesTheInstrumentsSetUp)
{
    CVemoDriver driver;
    KaTheodolit instrument(&driver);
    instrument.SetStation(kS1.station);
    instrument.SetOrientation(KaVemoOrientation(kS1.phi, 1, 0, true));
    KaForwardIntersection vws;
    // Start takes station and orientation from the instrument itself, without the two On... calls
    // that WizardOccupy makes. S2 then lands in the other slot and pairs with the sight from S1.
    vws.Start(instrument);
    EXPECT_TRUE(vws.IsStationPresent());
    EXPECT_EQ(vws.GetSlot(0).station.GetName(), L"S1");
    EXPECT_TRUE(vws.GetSlot(0).orientation.IsValid());
    KaPoint point;
    WizardMeasure(vws, kS1, 5, 40, 60, 10, point);
    WizardOccupy(vws, kS2);
    ASSERT_TRUE(WizardMeasure(vws, kS2, 5, 40, 60, 10, point));
    EXPECT_NEAR(point.x, 40, 1e-9);
    EXPECT_NEAR(point.y, 60, 1e-9);

    KaForwardIntersection notOriented;
    // Without a valid orientation Start adopts no station, because directions could not be turned
    // into azimuths.
    instrument.ResetOrientation();
    notOriented.Start(instrument);
    EXPECT_FALSE(notOriented.IsStationPresent());
}

// From the define page both ways depend on the mode: the two local modes go back to the local
// system page, the known point to the selection. StayOnPage means that no page follows in that
// direction.
TEST(KaStpWizardState, NavigationByPageAndMode)
{
    using W = KaStpWizardState;
    struct Case {
        int page, mode, next, back;
    };
    const Case cases[] = {
        {W::PageLocalSys, W::ModeOriginAtStation, W::PageDefine, W::StayOnPage},
        {W::PageDefine, W::ModeOriginAtStation, W::PageXAxis, W::PageLocalSys},
        {W::PageDefine, W::ModeFreeXAxis, W::PageXAxisFree, W::PageLocalSys},
        {W::PageDefine, W::ModeKnownPoint, W::StayOnPage, W::PageSelect},
        {W::PageXAxis, W::ModeOriginAtStation, W::StayOnPage, W::PageDefine},
        {W::PageXAxisFree, W::ModeFreeXAxis, W::StayOnPage, W::PageDefine},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(W::NextPage(c.page, c.mode), c.next) << c.page << " " << c.mode;
        EXPECT_EQ(W::BackPage(c.page, c.mode), c.back) << c.page << " " << c.mode;
    }
    W wizard;
    // Setting the angle alone must give a complete, valid orientation, with scale 1.
    wizard.SetOrientationAngle(1.25);
    EXPECT_TRUE(wizard.IsOrientationSet());
    const KaVemoOrientation orientation = wizard.GetOrientation();
    EXPECT_TRUE(orientation.IsValid());
    EXPECT_EQ(orientation.GetScale(), 1);
    EXPECT_EQ(orientation.GetAngle(), 1.25);
}

// The flags mark which values count as present, while the tests always pass a full observation.
// 0x02 alone is enough for the direction of the x-axis and 0x0C is not; the height reference and
// the free axis' origin are refused with 0x06 and accepted with 0x0E.
MeasurementRecord Full(const Observation& o, unsigned flags = 0x0E)
{
    return station_test::Record(o, flags);
}

// The station as the wizard's define page gave it, and the truth the instrument stands in.
class WizardFixture : public ::testing::Test {
protected:
    WizardFixture() { wizard.SetStation(CVemoStandpunkt(L"1", 10, 20, 5, 1.5)); }

    // What the instrument at the wizard's station reads with its horizontal circle turned by phi.
    Observation Read(double x, double y, double z, double r = 0) const
    {
        // Reads from the station as it stands in the wizard now. Finish may move that station, so
        // readings that belong to the measuring steps have to be made before it.
        const CVemoStandpunkt& s = wizard.GetStation();
        return Observe(s.GetX(), s.GetY(), s.GetZ(), s.GetInstrumentHeight(), kPhi, x, y, z, r);
    }
    // The point a finished wizard's station and orientation compute from a reading.
    KaPoint Compute(const Observation& o, double r = 0) const
    {
        // r must be the reflector height the reading was made with, otherwise z is off by the
        // difference.
        const KaVemoMathPolarStation polar(wizard.GetStation(), wizard.GetOrientation(), DeviceInfo{});
        KaPoint p;
        polar.CalcPoint(o.hz, o.v, o.d, r, 0, p);
        return p;
    }

    // Enters the readings only and is never given to the wizard, which has to find its orientation
    // from the measurements.
    static constexpr double kPhi = 0.7;
    KaStpWizardState wizard;
    DeviceInfo device{};
};

TEST_F(WizardFixture, OriginAtStationWithAutomaticClosingFinishesOnTheFirstDirection)
{
    KaStpXAxisSteps steps;
    // A refused reading does not advance the steps: the next one is still taken as the axis
    // direction.
    EXPECT_EQ(steps.OnMeasurement(Full(Read(30, 40, 5), 0x0C), device, wizard, true), KaStpOutcome::MissingValues);
    const Observation axis = Read(30, 40, 5);
    ASSERT_EQ(steps.OnMeasurement(Full(axis, 0x02), device, wizard, true), KaStpOutcome::Finish);
    steps.Finish(wizard);
    EXPECT_TRUE(wizard.IsOrientationSet());
    // The target's true azimuth is pi/4 (20 m in x and in y), but it defines the new x-axis and so
    // becomes 0. The remainder lets any full turn count as 0.
    EXPECT_NEAR(std::remainder(axis.hz + wizard.GetOrientationAngle(), 2 * kPi), 0, 1e-12); // azimuth 0
    const KaPoint p = Compute(Read(30, 40, 5));
    EXPECT_NEAR(p.y, 20, 1e-9); // on the new x-axis through the station
    EXPECT_GT(p.x, 10);
}

TEST_F(WizardFixture, OriginAtStationWithHeightReferenceGivesTheTypedHeight)
{
    wizard.heightReferenceWanted = 1;
    wizard.referenceHeight = 100;
    KaStpXAxisSteps steps;
    // The same direction that finished the wizard before now leads to step 1, because a height
    // reference is wanted. CanFinish is already true there, with the axis known.
    ASSERT_EQ(steps.OnMeasurement(Full(Read(30, 40, 5), 0x02), device, wizard, true), KaStpOutcome::NextStep);
    EXPECT_EQ(steps.GetStep(), 1);
    EXPECT_TRUE(steps.CanFinish());
    EXPECT_EQ(steps.OnMeasurement(Full(Read(0, 0, 7), 0x06), device, wizard, true), KaStpOutcome::MissingValues);
    const Observation reference = Read(0, 0, 7);
    // With automatic closing off the reading is only taken and the step stays open, so the
    // reference can be measured again.
    ASSERT_EQ(steps.OnMeasurement(Full(reference), device, wizard, false), KaStpOutcome::Taken);
    ASSERT_EQ(steps.OnMeasurement(Full(reference), device, wizard, true), KaStpOutcome::Finish);
    steps.Finish(wizard);
    EXPECT_NEAR(Compute(reference).z, 100, 1e-9);
    // The reference at height 7 is to become 100, a lift of 93, which takes the station from 5 to
    // 98.
    EXPECT_NEAR(wizard.GetStation().GetZ(), 98, 1e-9);
}

TEST_F(WizardFixture, FreeXAxisWithTheMeasuredOriginAsLocalOrigin)
{
    KaStpFreeXAxisSteps steps;
    // Finish now shifts the station so that the first point becomes (0, 0, 0). The second lies 3 m
    // and 4 m away in x and y, hence 5 m along the new x-axis.
    steps.takeOrigin = true;
    const Observation origin = Read(15, 25, 6);
    const Observation direction = Read(18, 29, 6.5);
    EXPECT_EQ(steps.OnMeasurement(Full(origin, 0x06), device, wizard, true), KaStpOutcome::MissingValues);
    ASSERT_EQ(steps.OnMeasurement(Full(origin), device, wizard, true), KaStpOutcome::NextStep);
    ASSERT_EQ(steps.OnMeasurement(Full(direction), device, wizard, true), KaStpOutcome::Finish);
    steps.Finish(wizard);
    const KaPoint o = Compute(origin);
    EXPECT_NEAR(o.x, 0, 1e-9);
    EXPECT_NEAR(o.y, 0, 1e-9);
    EXPECT_NEAR(o.z, 0, 1e-9);
    const KaPoint d = Compute(direction);
    EXPECT_NEAR(d.x, 5, 1e-9);
    EXPECT_NEAR(d.y, 0, 1e-9);
}

TEST_F(WizardFixture, FreeXAxisKeepingTheTypedStationWithHeightReference)
{
    wizard.heightReferenceWanted = 1;
    wizard.referenceHeight = 50;
    KaStpFreeXAxisSteps steps;
    // Must match the 0.2 given to Read and Compute, or the reference height would not come out as
    // 50.
    steps.reflectorHeight = 0.2;
    // takeOrigin is not switched on here, and the station keeps its x of 10: the shift must not
    // reach it.
    steps.shiftX = 100;
    const Observation origin = Read(15, 25, 6, 0.2);
    ASSERT_EQ(steps.OnMeasurement(Full(origin), device, wizard, true), KaStpOutcome::NextStep);
    ASSERT_EQ(steps.OnMeasurement(Full(Read(18, 29, 6.5, 0.2)), device, wizard, true), KaStpOutcome::NextStep);
    EXPECT_EQ(steps.GetStep(), 2); // the height reference is wanted
    const Observation reference = Read(12, 22, 4, 0.2);
    ASSERT_EQ(steps.OnMeasurement(Full(reference), device, wizard, true), KaStpOutcome::Finish);
    steps.Finish(wizard);
    EXPECT_EQ(wizard.GetStation().GetX(), 10); // the typed position stays
    EXPECT_EQ(wizard.GetStation().GetY(), 20);
    EXPECT_NEAR(Compute(reference, 0.2).z, 50, 1e-9);

    steps.Reset();
    EXPECT_EQ(steps.GetStep(), 0);
    EXPECT_FALSE(steps.CanFinish());
    ASSERT_EQ(steps.OnMeasurement(Full(origin), device, wizard, true), KaStpOutcome::NextStep);
    // Two equal points give no direction for the axis. The failure leaves step 1 open, so the
    // origin is kept and another direction can be measured.
    EXPECT_EQ(steps.OnMeasurement(Full(origin), device, wizard, true), KaStpOutcome::Failed); // same point twice
    EXPECT_EQ(steps.GetStep(), 1);
}

} // namespace
