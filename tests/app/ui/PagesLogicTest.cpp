// The logic of the stake-out and points pages: pointing values, check measurements, the stake-out list, the
// selection text and received point lists.

#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "app/ui/measure/KaPointingValues.h"
#include "app/ui/points/KaPointsPageLogic.h"
#include "app/ui/sheet/KaReceiverTakeOver.h"
#include "app/ui/sheet/KaVemoHandOver.h"
#include "app/ui/points/KaStakeOutLogic.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "drivers/common/VemoApi.h"
#include "platform/Beeper.h"
#include "tests/app/survey/SurveyTestSupport.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace survey_test;

// Drives the page logic against a KaTheodolit without opening a page: a test sets a station with
// Orient, hands over finished measurements with Queue, calls the logic and reads back values,
// flags or the current receiver. The fixture replaces the global beeper player with one that
// records each duration in beeps, and puts the old one back at the end. The instrument starts
// without an orientation, so tests of pointing or comparing call Orient first. The tests written
// with TEST instead of TEST_F work on point lists alone.
class PagesLogic : public testing::Test {
protected:
    PagesLogic()
    {
        // The lambda captures this and writes to beeps, so it must not stay installed after the
        // fixture is gone. The player it replaces is kept for the destructor.
        m_previousBeeper = kaplat::Beeper::SetPlayer([this](int, int ms) {
            beeps.push_back(ms);
            return true;
        });
    }
    ~PagesLogic() override
    {
        // Shutdown comes first, while the recording player and its list still exist: a beep during
        // shutdown would land in beeps. Members are destroyed only after this body.
        instrument.Shutdown();
        kaplat::Beeper::SetPlayer(m_previousBeeper);
    }
    // The angle is in radians; callers with gon values multiply by kGon.
    void Orient(const CVemoStandpunkt& station, double phi)
    {
        instrument.SetStation(station);
        instrument.SetOrientation(KaVemoOrientation(phi, 1, 0, true));
    }
    // Angles are in radians, and kPi / 2 for v is a level sight. The flags decide which values
    // count, so a distance of 0 without kHasSlopeDistance is a missing one. The heap object passes
    // to the instrument's queue and is not deleted here.
    void Queue(std::uint32_t flags, double hz, double v, double d)
    {
        auto* m = new KaTheodolitMeasurement;
        m->Record().flags = flags;
        m->Record().hz = hz;
        m->Record().v = v;
        m->Record().slopeDistance = d;
        instrument.QueueMeasurement(m);
    }

    // Must stand before instrument, which is given its address: members are destroyed in reverse
    // order, so the driver outlives the instrument.
    CVemoDriver driver;
    KaTheodolit instrument{&driver};
    std::vector<int> beeps;
    kasotest::ScriptedMessageBoxes boxes;

private:
    kaplat::Beeper::Player m_previousBeeper;
};

// The reading of a pointing command is brought into [0, 400] gon by whole turns; 400 stays 400.
TEST_F(PagesLogic, PointingValuesAreReducedIntoOneTurn)
{
    struct Case {
        double phiGon;
        double directionGon; // of the target from the station, counted from the x axis
        double dz;           // height of the target above the tilting axis
        double hzGon;
        double vGon;
    };
    // The expected hzGon values fit 500 - direction + phi, less whole turns of 400. For phi 399
    // and direction -199 that is 500 + 199 + 399 = 1098, and 1098 - 800 = 298. Direction 100 gives
    // exactly 400, which is kept. Vertical readings count from the zenith: level is 100, and 10 up
    // over 10 across is 50.
    const Case cases[] = {
        {0, 0, 0, 100, 100},      // Hz = 0
        {0, 100, 0, 400, 100},    // Hz = π/2: exactly 400, not 0
        {0, 200, 0, 300, 100},    // Hz = π
        {399, -199, 0, 298, 100}, // the worked example: 1098 gon before the reduction
        {0, 0, 10, 100, 50},      // 45° upwards
    };
    for (const Case& c : cases) {
        Orient(CVemoStandpunkt(L"S", 0, 0, 0, 0), c.phiGon * kGon);
        const double a = c.directionGon * kGon;
        KaPointingValues values;
        ASSERT_TRUE(CalcPointingValues(instrument, KaPoint(1, 10 * std::cos(a), 10 * std::sin(a), c.dz), values));
        EXPECT_NEAR(values.hzGon, c.hzGon, 1e-9) << c.phiGon << " " << c.directionGon;
        EXPECT_NEAR(values.vGon, c.vGon, 1e-9) << c.phiGon << " " << c.directionGon;
        // The distance is the horizontal one: the case with dz = 10 has a slope distance of about
        // 14.14 and still expects 10.
        EXPECT_NEAR(values.distance, 10, 1e-9);
    }
}

// Both pages turn the instrument only while a station is oriented (the points page too).
TEST_F(PagesLogic, NoPointingWithoutOrientation)
{
    KaPointingValues values;
    EXPECT_FALSE(CalcPointingValues(instrument, KaPoint(1, 10, 0, 0), values));
    // This object is built before there is a station and used again after Orient, so SetTarget has
    // to ask the instrument at each call instead of remembering its state from construction.
    KaStakeOutLogic stakeOut(&instrument);
    EXPECT_FALSE(stakeOut.SetTarget(KaPoint(1, 10, 0, 0)));
    EXPECT_FALSE(KaPointsPageLogic::PositionInstrument(instrument, KaPoint(1, 10, 0, 0)));
    Orient(CVemoStandpunkt(L"S", 0, 0, 0, 0), 0);
    EXPECT_TRUE(stakeOut.SetTarget(KaPoint(1, 10, 0, 0)));
    EXPECT_NEAR(stakeOut.GetTargetValues().hzGon, 100, 1e-9);
    EXPECT_TRUE(KaPointsPageLogic::PositionInstrument(instrument, KaPoint(1, 10, 0, 0)));
}

TEST_F(PagesLogic, CheckMeasurementsStoreTheirDifferencesOnTheTarget)
{
    KaStakeOutLogic logic(&instrument);
    KaPoint target(5, 10, 0, 1);
    Queue(vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance, 0, kPi / 2, 10.02);
    // Without a station the check leaves the measurement in the queue. The next check, after
    // Orient, compares this same one; nothing is queued in between.
    EXPECT_EQ(logic.CheckMeasurement(&target, 0, 0), KaStakeOutLogic::CheckNotOriented);
    EXPECT_EQ(instrument.GetMeasurementCount(), 1) << "the measurement waits for a station";

    Orient(CVemoStandpunkt(L"S", 0, 0, 0, 1.5), 0);
    EXPECT_EQ(logic.CheckMeasurement(&target, 0, 0), KaStakeOutLogic::CheckCompared);
    // Differences are measured minus target. The sight runs along x, so dx = 10.02 - 10 = 0.02.
    // The level sight from instrument height 1.5 hits z = 1.5, and dz = 1.5 - 1 = 0.5.
    EXPECT_NEAR(target.dx, 0.02, 1e-9);
    EXPECT_NEAR(target.dz, 0.5, 1e-9);
    // A second check on the same target overwrites; the reflector height and the addition count at once.
    Queue(vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance, 0, kPi / 2, 10);
    // The reflector height 0.5 lowers the measured z from 1.5 to 1, so dz becomes 0. The addition
    // -0.01 shortens the distance to 9.99, so dx becomes -0.01.
    EXPECT_EQ(logic.CheckMeasurement(&target, 0.5, -0.01), KaStakeOutLogic::CheckCompared);
    EXPECT_NEAR(target.dx, -0.01, 1e-9);
    EXPECT_NEAR(target.dz, 0, 1e-9);
    EXPECT_NEAR(logic.GetDx(), -0.01, 1e-9);

    Queue(vemo::kHasHz | vemo::kHasV, 0, kPi / 2, 0);
    EXPECT_EQ(logic.CheckMeasurement(&target, 0, 0), KaStakeOutLogic::CheckMissingValues);
    // The count runs over the whole test, so exactly one box has come up by now.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // All values are present here, so the result shows that the error flag outranks complete data.
    Queue(vemo::kInstrumentError | vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance, 0, kPi / 2, 10);
    EXPECT_EQ(logic.CheckMeasurement(&target, 0, 0), KaStakeOutLogic::CheckInstrumentError);
    Queue(vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance, 0, kPi / 2, 10);
    // A check without a target still uses up its measurement, which is why the next call finds the
    // queue empty.
    EXPECT_EQ(logic.CheckMeasurement(nullptr, 0, 0), KaStakeOutLogic::CheckNoTarget);
    EXPECT_EQ(logic.CheckMeasurement(&target, 0, 0), KaStakeOutLogic::CheckQueueEmpty);
    EXPECT_NEAR(target.dx, -0.01, 1e-9) << "unchanged by the checks that compared nothing";
    // There are as many entries as calls of CheckMeasurement, seven, and the single 100 stands
    // fifth, like the call that returned CheckInstrumentError.
    EXPECT_EQ(beeps, (std::vector<int>{25, 25, 25, 25, 100, 25, 25}));
    EXPECT_EQ(instrument.GetMeasurementCount(), 0);
}

TEST_F(PagesLogic, StakeOutListTakesTheSelectedAndActivePoints)
{
    KaPointList project;
    // Bit 1 or bit 4 is enough to be taken, as flags 1, 4 and 5 show; 0, 2 and 8 are left out.
    // Flag n belongs to id n + 1, counting n from 0.
    const int flags[] = {0, 1, 4, 5, 2, 8};
    for (unsigned id = 1; id <= 6; ++id)
        project.Add(KaPoint(id, id, 0, 0))->SetFlag(flags[id - 1]);
    KaPointList stakeOut;
    // This older entry must be gone afterwards: the list is replaced, not extended.
    stakeOut.Add(KaPoint(99));
    KaStakeOutLogic::TakeControlPoints(project, stakeOut);
    std::vector<unsigned> ids;
    for (KaPoint* p = stakeOut.First(); p; p = p->Next())
        ids.push_back(p->GetId());
    EXPECT_EQ(ids, (std::vector<unsigned>{2, 3, 4}));
    EXPECT_EQ(stakeOut.Find(4u)->GetFlag(), 5) << "copies with their flags";
    // Different addresses show that the stake-out list holds points of its own, so changing one
    // there leaves the project's point alone.
    EXPECT_NE(stakeOut.Find(2u), project.Find(2u));
}

TEST(PointsPageLogic, SelectionTextMarksExactlyTheNamedPoints)
{
    struct Case {
        std::wstring text;
        std::vector<unsigned> active;
    };
    // Comma, dot, blank and tab all separate, and empty pieces or repeats do no harm. "10-12" is
    // no range: only its leading 10 counts. A number too large for an id marks nothing.
    const Case cases[] = {
        {L"1, 2.5\t7", {1, 2, 5, 7}},
        {L"", {}},
        {L"10-12", {10}},
        {L"abc", {}},
        {L" 3   3,,12 ", {3, 12}},
        {L"99999999999", {}},
    };
    KaPointList points;
    // Point 4 starts out active and is named in no case, so the first case already shows that old
    // marks are cleared. All cases share this list, so each one must also remove the marks of the
    // one before.
    for (unsigned id = 1; id <= 12; ++id)
        points.Add(KaPoint(id))->SetFlag(id == 4 ? KaPointsPageLogic::kFlagActive : 0);
    for (const Case& c : cases) {
        KaPointsPageLogic::ApplySelectionText(c.text, points);
        std::vector<unsigned> active;
        for (KaPoint* p = points.First(); p; p = p->Next())
            if (p->IsFlagSet(KaPointsPageLogic::kFlagActive))
                active.push_back(p->GetId());
        EXPECT_EQ(active, c.active) << std::string(c.text.begin(), c.text.end());
    }
    KaPointsPageLogic::ApplySelectionText(L"12 3 7", points);
    EXPECT_EQ(KaPointsPageLogic::SelectionText(points), L"3 7 12 ") << "list order, a blank after each";
}

TEST(PointsPageLogic, ReceivedPointsAreNumberedBehindTheProject)
{
    KaPointList project;
    for (unsigned id = 1; id <= 20; ++id)
        project.Add(KaPoint(id));
    KaPointList received;
    // Ids 5 and 3 are already used in the project and 500 lies far above it. None survives: new
    // ids follow list order, not the old numbers.
    for (unsigned id : {5u, 3u, 500u})
        received.Add(KaPoint(id));
    KaPointsPageLogic::RenumberReceived(received, project);
    std::vector<unsigned> ids;
    for (KaPoint* p = received.First(); p; p = p->Next())
        ids.push_back(p->GetId());
    EXPECT_EQ(ids, (std::vector<unsigned>{21, 22, 23}));
    KaPointList empty;
    // Without project points the numbering starts at 1, even though the received points carry 21
    // to 23 from the first call.
    KaPointsPageLogic::RenumberReceived(received, empty);
    EXPECT_EQ(received.First()->GetId(), 1u);
}

// The measurement page keeps the receiver; a modeless station window (a token) and the stake-out page or the
// plane definition dialog (a take-over) borrow it and go in either order, also while the other is still
// there: the one left holds it, and at the end the measurement page has it again.
TEST_F(PagesLogic, TakeOversAndStationWindowsGiveTheReceiverBackInAnyOrder)
{
    // Only the three distinct addresses are needed, as handles to compare; no real window stands
    // behind them.
    int windows[3] = {};
    auto page = reinterpret_cast<kaplat::WindowHandle>(&windows[0]);
    auto station = reinterpret_cast<kaplat::WindowHandle>(&windows[1]);
    auto stakeOut = reinterpret_cast<kaplat::WindowHandle>(&windows[2]);
    instrument.SetReceiver(page);
    for (const bool stationFirst : {true, false}) {
        for (const bool stationGoesFirst : {true, false}) {
            const std::string what = std::string(stationFirst ? "station window opened first" : "page first") +
                                     (stationGoesFirst ? ", station window goes first" : ", page goes first");
            KaReceiverToken token;
            KaReceiverTakeOver takeOver;
            if (stationFirst)
                token = TakeReceiver(instrument, station);
            takeOver.Take(&instrument, stakeOut);
            if (!stationFirst)
                token = TakeReceiver(instrument, station);
            // Whoever borrowed last holds the receiver.
            EXPECT_EQ(instrument.GetReceiver(), stationFirst ? stakeOut : station) << what;
            if (stationGoesFirst) {
                token.Release();
                // If the station window opened first, its token is released from beneath the
                // take-over, which must keep the receiver. If it opened last, the receiver falls
                // back to the take-over.
                EXPECT_EQ(instrument.GetReceiver(), stakeOut) << what;
                takeOver.Restore();
            } else {
                takeOver.Restore();
                EXPECT_EQ(instrument.GetReceiver(), station) << what;
                token.Release();
            }
            EXPECT_EQ(instrument.GetReceiver(), page) << what;
            EXPECT_FALSE(takeOver.IsTaken()) << what;
        }
    }
    {
        // Restore is deliberately not called, so the destructor at the end of this block has to do
        // it.
        KaReceiverTakeOver leftBehind;
        leftBehind.Take(&instrument, stakeOut);
    }
    EXPECT_EQ(instrument.GetReceiver(), page) << "a take-over that goes gives the receiver back";
    // The handles point into a local array that ends with this body, while the instrument lives on
    // until the fixture is destroyed.
    instrument.SetReceiver(nullptr);
}

} // namespace
