// The station windows with the instrument simulator on a pseudo-terminal and the real driver modules: free
// stationing, orientation, forward intersection, the wizard's modes, and the hand-over of receiver and Link
// while windows open and close in every order.
#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/station/CDlgFreieStationierung.h"
#include "app/ui/wizard/CDlgStpWizard.h"
#include "app/ui/station/CDlgVemoOrientation.h"
#include "app/ui/measure/CDlgVws.h"
#include "app/ui/station/CFSParameterListCtrl.h"
#include "app/ui/station/CPropPageStandpunkt.h"
#include "app/ui/wizard/CPropPageWizStpDefine.h"
#include "app/ui/wizard/CPropPageWizStpLocalSys.h"
#include "app/ui/wizard/CPropPageWizStpSetXAxis.h"
#include "app/ui/wizard/CPropPageWizStpSetXAxisFree.h"
#include "app/ui/station/CStandpunktListCtrl.h"
#include "app/ui/station/KaControlPointRows.h"
#include "app/ui/sheet/KaOverrideStack.h"
#include "app/survey/KaVemoMathPolarStation.h"
#include "core/points/KaPointList.h"
#include "core/util/KaTextCodec.h"
#include "platform/Registry.h"
#include "tests/app/survey/SurveyTestSupport.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedUserLocale.h"
#include "tests/support/TempRegistry.h"
#include "tests/support/WaitUntil.h"
#include "uikit/CStaticEx.h"
#include "uikit/KaQtPlatform.h"
#include "vemotools/CVemoStandpunktList.h"
#include "vemotools/ipc/CKaVemoIpc.h"
#include "vemotools/ipc/KasoIpcComm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace station_windows_test {
namespace {

using namespace survey_test;
using testsupport::InstrumentSimulator;

using testsupport::kPatienceMs;

// Turns a direction in radians, counted counter-clockwise from the x-axis, into a circle reading
// in gon, counted clockwise from the y-axis. Direction 0 gives 500 - 0 = 500, folded to 100 gon;
// pi/2 gives 400, folded to 0; pi gives 300.
double ReadingGon(double hz)
{
    // fmod keeps the sign of its first operand, so directions beyond 2.5 pi come out negative: 3
    // pi gives 500 - 600 = -100, which the next line lifts to 300. The result lies in 0 to below
    // 400.
    double reading = std::fmod(500 - hz * 200 / kPi, 400);
    return reading < 0 ? reading + 400 : reading;
}

// Makes the simulator's reading from a computed observation. The horizontal direction changes its
// sense and zero in ReadingGon; the vertical angle is just rescaled from radians to gon, and the
// distance passes unchanged. The number matters where measurements are matched by point, as in the
// intersection tests.
InstrumentSimulator::Reading ToWindowReading(const Observation& o, int number = 1)
{
    return {ReadingGon(o.hz), o.v * 200 / kPi, o.d, number};
}

// The program's surroundings: registry, Qt delivery of posted messages, a project with the worked example's
// control points activated, and an instrument with a real driver on a simulated instrument.
class StationRig : public ::testing::Test {
protected:
    // Brings up the simulated instrument and the driver together. A constructor cannot hold
    // gtest's fatal assertions, so the outcome goes into driverLoaded and connected, which the
    // tests assert before they measure. The protocol and the driver path must belong together.
    explicit StationRig(InstrumentSimulator::Protocol protocol = InstrumentSimulator::Protocol::GeoCom,
                        const char* driverPath = DRV_LEICA)
        : platform("KaVemo"), project(&settings), sim(protocol), ipc(folder.WidePath("ipc.sock").c_str())
    {
        // Written before the driver is loaded, so the setting is in place whenever the driver
        // reads it. The doubled backslash stores a backslash and the letter r as two characters,
        // not a carriage return.
        if (protocol == InstrumentSimulator::Protocol::TrimbleM5)
            kaplat::Registry::SetText("Software\\Dravenko\\KaVemoV9\\Drivers\\Trimble", "ACK", "OK\\r");
        driverLoaded = driver.Load(string2wstring(driverPath)) == 0;
        instrument = std::make_unique<KaTheodolit>(&driver);
        // Connect is tried just when the simulator came up, because its port path means nothing
        // otherwise. Both failures end in the same false.
        connected = sim.Ok() && instrument->Connect(string2wstring(sim.PortPath())) == 0;
        // The points are active from the start, so a measuring dialog opened on this project lists
        // three rows at once. A test that needs an empty list has to clear the flags before it
        // opens the dialog.
        for (const ControlPoint& p : kControlPoints)
            project.GetPointList()->Add(KaPoint(p.id, p.x, p.y, p.z))->SetFlag(KaControlPointRows::FlagActive);
    }
    // Shuts the instrument down while the driver, the simulator and the message platform still
    // exist. The members are destroyed after this body has run.
    ~StationRig() override
    {
        if (instrument)
            instrument->Shutdown();
    }

    // The station page on the project and the instrument, its controls built.
    std::unique_ptr<CPropPageStandpunkt> MakePage()
    {
        // Project, instrument and IPC are handed over before OnInitDialog, so they are known when
        // the page builds its controls. The page keeps plain pointers or references into the rig
        // at most, and the tests let it go before the rig.
        auto page = std::make_unique<CPropPageStandpunkt>();
        page->SetProject(&project);
        page->SetTheodolit(instrument.get());
        page->SetKaVemoIpc(&ipc);
        page->OnInitDialog();
        return page;
    }

    // Sends the reading, measures and waits until the instrument's answer was taken.
    bool Measure(const InstrumentSimulator::Reading& reading, std::int32_t kind, const std::function<bool()>& taken)
    {
        // The reading is set before the trigger, so the simulator answers with it. The function
        // gives false when the trigger is refused, without waiting, and also when the patience
        // runs out. qWaitFor runs the event loop meanwhile, which lets the posted data message
        // reach its window. The condition must be false beforehand, or the wait ends before the
        // answer has come.
        sim.SetReading(reading);
        if (instrument->TriggerMeasurement(kind) != 0)
            return false;
        return QTest::qWaitFor(taken, kPatienceMs);
    }

    // The order of the members is part of the set-up: they are built from top to bottom and
    // destroyed in reverse. The project takes the address of the settings, the IPC takes its
    // socket path from the folder, and the instrument uses the driver, so each of these stands
    // below what it needs.
    kasotest::TempRegistry registry;
    KaQtPlatform platform;
    ScopedTempFolder folder;
    KaVemoAppSettings settings;
    CVemoProject project;
    InstrumentSimulator sim;
    CKaVemoIpc ipc;
    CVemoDriver driver;
    // Built in the constructor's body, after the driver has been loaded. As the last member with a
    // destructor of its own it is also the first to go.
    std::unique_ptr<KaTheodolit> instrument;
    bool driverLoaded = false;
    bool connected = false;
};

// The controls carry their numeric id as Qt object name, which is how the tests find them. A field
// that does not exist reads as empty text, so the comparison fails instead of the test crashing.
QString FieldText(QWidget* dialog, int id)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    return edit ? edit->text() : QString();
}

class FreeStationingEndToEnd : public StationRig {
protected:
    // The station page with its free stationing dialog opened (null when it did not open).
    struct OpenedPage {
        // The page is owned here and has to outlive the use of the dialog. The dialog is a bare
        // pointer that ends with the window: after OK or Cancel it must not be used, and the
        // page's GetFreeStationingDialog tells whether it is still there.
        std::unique_ptr<CPropPageStandpunkt> page;
        CDlgFreieStationierung* dialog;
    };
    OpenedPage OpenFreeStationing()
    {
        // Goes through the page's own command instead of creating the dialog directly, so the
        // page's bookkeeping of open windows and its button states are tested too.
        OpenedPage opened{MakePage(), nullptr};
        opened.page->OnFreeStationing();
        opened.dialog = opened.page->GetFreeStationingDialog();
        return opened;
    }
};

TEST_F(FreeStationingEndToEnd, ThreeControlPointsMeasuredOneAfterAnother)
{
    ASSERT_TRUE(driverLoaded);
    ASSERT_TRUE(connected);
    kasotest::ScriptedMessageBoxes boxes;
    auto [pagePtr, dialog] = OpenFreeStationing();
    // A plain reference, because the waiting lambda further down captures the page, and structured
    // bindings cannot be captured before C++20.
    CPropPageStandpunkt& page = *pagePtr;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(page.IsFreeStationingOpen());
    // While the free stationing is open the wizard is locked, since both would want the
    // instrument's measurements.
    EXPECT_FALSE(page.GetControl(CPropPageStandpunkt::IdStationWizard)->isEnabled());
    EXPECT_EQ(instrument->GetReceiver(), dialog->GetReceiverHandle());
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 3);

    dialog->findChild<QLineEdit*>(QString::number(CDlgFreieStationierung::IdReflectorHeight))->setText("1.3");
    dialog->findChild<QLineEdit*>(QString::number(CDlgFreieStationierung::IdInstrumentHeight))->setText("1.6");
    auto& rows = dialog->Logic().Rows();
    // A measurement goes into the list's current row, and the list then moves on by itself. The
    // loop therefore has to follow the order of the rows: it waits for the row of this point, and
    // a sight that landed in another row would end in a timeout.
    for (const ControlPoint& p : kControlPoints) {
        const KaVemoMathMeasurement* row = rows.Find(p.id);
        ASSERT_TRUE(Measure(ToWindowReading(ObserveControlPoint(p)), KaTheodolit::MeasureAll, [row] { return row->IsUsed(); }))
            << p.id;
    }
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(dialog->GetList()->GetCurrentMeasurement(), rows.First()); // wrapped to the first row
    // Coordinates are compared to 2 mm, because the observation has gone through the instrument's
    // protocol and back and is not bit-exact any more.
    EXPECT_NEAR(dialog->Logic().GetX(), kTrueX, 2e-3);
    EXPECT_NEAR(dialog->Logic().GetY(), kTrueY, 2e-3);
    EXPECT_NEAR(dialog->Logic().GetZ(), kTrueZ, 2e-3);
    EXPECT_NEAR(dialog->Logic().GetOrientationGon(), 50, 1e-3);
    EXPECT_EQ(FieldText(dialog, CDlgFreieStationierung::IdX), "100.00000 [m]");
    EXPECT_EQ(FieldText(dialog, CDlgFreieStationierung::IdOrientation), "50.000 [gon]");
    EXPECT_EQ(FieldText(dialog, CDlgFreieStationierung::IdScale), "1.000");
    EXPECT_EQ(dialog->GetStatusText(), L"Berechnung erfolgreich.");
    EXPECT_TRUE(dialog->GetControl(CDlgFreieStationierung::IdCompute)->isEnabled());
    // Kept to prove below that the computation ran again. The position alone cannot show that,
    // since two points give the same station as three within the tolerance.
    const double residualBefore = rows.Find(1u)->GetResidual3D();

    // Point 3 leaves the computation: deactivated on the points page.
    project.GetPointList()->Find(3u)->ClearFlag(KaControlPointRows::FlagActive);
    // The flag is changed first and the notice follows, so the dialog finds the new state when it
    // looks. No event loop runs before the next checks: rows, list and result have to be up to
    // date when NotifyChanged returns.
    project.GetPointList()->NotifyChanged(nullptr, nullptr);
    EXPECT_EQ(rows.Count(), 2);
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 2);
    EXPECT_NE(rows.Find(1u)->GetResidual3D(), residualBefore); // computed again from two points
    EXPECT_NEAR(dialog->Logic().GetX(), kTrueX, 2e-3);

    // A name that exists is refused; a new one is taken.
    project.GetStationList()->Add(CVemoStandpunkt(L"S1", 0, 0, 0, 1));
    // Small s against the stored capital S: names that differ just in case count as the same
    // station.
    dialog->findChild<QLineEdit*>(QString::number(CDlgFreieStationierung::IdStationName))->setText("s1");
    static_cast<QPushButton*>(dialog->GetControl(ETSLayoutDialog::IdOk))->click();
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("existiert bereits"), std::string::npos);
    // The refusal leaves the dialog open with its measurements, so the user can type another name
    // and press OK again.
    EXPECT_NE(page.GetFreeStationingDialog(), nullptr);
    dialog->findChild<QLineEdit*>(QString::number(CDlgFreieStationierung::IdStationName))->setText("S2");
    static_cast<QPushButton*>(dialog->GetControl(ETSLayoutDialog::IdOk))->click();
    // The window closes over the event loop, not inside the click, so its disappearance has to be
    // waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.GetFreeStationingDialog() == nullptr; }, kPatienceMs));
    EXPECT_EQ(page.GetFreeStationingDialog(), nullptr);
    EXPECT_FALSE(page.IsFreeStationingOpen());
    page.UpdateButtons(); // the page's timer does so while it is active
    EXPECT_TRUE(page.GetControl(CPropPageStandpunkt::IdStationWizard)->isEnabled());
    EXPECT_EQ(instrument->GetReceiver(), nullptr); // given back
    ASSERT_NE(project.GetStationList()->Find(L"S2", true), nullptr);
    EXPECT_EQ(instrument->GetStation().GetName(), L"S2");
    ASSERT_TRUE(instrument->IsOriented());
    // The angle is in radians here: 2e-5 rad is about 0.0013 gon, close to the 0.001 gon allowed
    // for the displayed orientation above.
    EXPECT_NEAR(instrument->GetOrientation().GetAngle(), kTruePhi, 2e-5);
    // S1, added by hand, and S2, made by the dialog; the refused attempt added nothing.
    EXPECT_EQ(page.GetList()->GetItemCount(), 2);
}

// Opened before any control point is ticked, the list says how points get into it. A reflector height out of
// range, typed before three points are ticked on the points page, is told once, when it is needed; the ticked
// points come into the list meanwhile. A height below the point is taken.
TEST_F(FreeStationingEndToEnd, AnEmptyListGivesAHintAndARefusedHeightIsToldOnce)
{
    ASSERT_TRUE(connected);
    kasotest::ScriptedMessageBoxes boxes;
    // With a German user the decimal sign is the comma, so the "-1,5" typed further down reads as
    // -1.5.
    const kasotest::ScopedUserLocale user(kasotest::GermanUser());
    // The rig has activated all three points, so they are switched off before the dialog opens and
    // its list starts empty.
    for (const ControlPoint& p : kControlPoints)
        project.GetPointList()->Find(p.id)->ClearFlag(KaControlPointRows::FlagActive);
    auto [page, dialog] = OpenFreeStationing();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 0);
    EXPECT_EQ(dialog->GetStatusText(),
              L"Keine Passpunkte aktiv. Passpunkte, die auf der Seite \"Passpunkte\" angehakt werden, erscheinen hier.");

    auto* reflector = dialog->findChild<QLineEdit*>(QString::number(CDlgFreieStationierung::IdReflectorHeight));
    // Above the limit of 10 m. Setting the text alone says nothing; the value is judged when a
    // computation needs it.
    reflector->setText("12");
    for (const ControlPoint& p : kControlPoints) {
        KaPoint* point = project.GetPointList()->Find(p.id);
        point->SetFlag(KaControlPointRows::FlagActive);
        // The notice names the point, unlike the one with two nulls in the test above. It comes
        // once per tick, so the dialog brings its rows up to date three times while the refused
        // height stands in the field, and none of these may raise a message.
        project.GetPointList()->NotifyChanged(point, nullptr); // as the points page's tick does
    }
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 3);
    // The text after the check is evaluated just when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(dialog->GetStatusText(), L"") << "the hint went with the first row";
    dialog->OnCompute();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Geben Sie eine Zahl zwischen -10 und 10 m ein."});

    reflector->setText("-1,5");
    // Takes the field into the dialog's value and reports whether it was acceptable. Minus 1.5 is
    // allowed for a reflector, whose range is -10 to 10 m; for an instrument height a negative
    // number is refused.
    ASSERT_TRUE(dialog->UpdateData(true));
    EXPECT_EQ(dialog->GetReflectorHeight(), -1.5);
    // Still the one message from the computation: the accepted height has added none.
    EXPECT_EQ(boxes.Texts().size(), 1u);
    static_cast<QPushButton*>(dialog->GetControl(ETSLayoutDialog::IdCancel))->click();
}

// An orientation a hair under a full turn is no rotation: it shows as 0 gon, not as 400.
TEST_F(FreeStationingEndToEnd, AnOrientationOfAFullTurnShowsAsZero)
{
    ASSERT_TRUE(connected);
    kasotest::ScriptedMessageBoxes boxes;
    const auto [page, dialog] = OpenFreeStationing();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>(QString::number(CDlgFreieStationierung::IdReflectorHeight))->setText("1,3");
    dialog->findChild<QLineEdit*>(QString::number(CDlgFreieStationierung::IdInstrumentHeight))->setText("1,6");
    // The computed orientation is -0.0002 gon, which is 399.9998 within a full turn. Rounded to
    // three decimals that would read 400.000, so the display has to fold it back to 0.000.
    const double phi = -0.0002 * kGon;
    for (const ControlPoint& p : kControlPoints) {
        const KaVemoMathMeasurement* row = dialog->Logic().Rows().Find(p.id);
        const Observation o = Observe(kTrueX, kTrueY, kTrueZ, kIh, phi, p.x, p.y, p.z, kReflector);
        ASSERT_TRUE(Measure(ToWindowReading(o), KaTheodolit::MeasureAll, [row] { return row->IsUsed(); })) << p.id;
    }
    // The logic itself keeps the unrounded value just below 400; the folding to zero belongs to
    // the display alone.
    EXPECT_NEAR(dialog->Logic().GetOrientationGon(), 400 - 0.0002, 2e-4);
    EXPECT_EQ(FieldText(dialog, CDlgFreieStationierung::IdOrientation), "0.000 [gon]");
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(FreeStationingEndToEnd, AMeasurementWithoutDistanceIsRefusedAndNegativeHeightStopsTheComputation)
{
    ASSERT_TRUE(connected);
    kasotest::ScriptedMessageBoxes boxes;
    // Counts the open windows of this kind: ShowModeless raises it to 1, and closing brings it
    // back to 0. It must outlive the dialog, which holds its address.
    int open = 0;
    // Created without a page and without a parent. The modeless dialog deletes itself after
    // closing, so the test must not delete it.
    auto* dialog = new CDlgFreieStationierung(nullptr, project.GetPointList(), project.GetStationList(),
                                              instrument.get(), &ipc, 3, false);
    dialog->ShowModeless(&open);
    // QPointer turns null when the object is destroyed, which lets the test see the deletion
    // without touching the freed dialog.
    QPointer<CDlgFreieStationierung> guard(dialog);
    EXPECT_EQ(open, 1);
    // Angles alone are too little for a free stationing. The wait is for the message and not for
    // the row, because the refused row does not become used.
    ASSERT_TRUE(Measure(ToWindowReading(ObserveControlPoint(kControlPoints[0])), KaTheodolit::MeasureAngles,
                        [&] { return boxes.Texts().size() == 1; }));
    EXPECT_NE(boxes.Texts()[0].find("Mit den gegebenen Messwerten"), std::string::npos);
    EXPECT_FALSE(dialog->Logic().Rows().First()->IsUsed());

    dialog->findChild<QLineEdit*>(QString::number(CDlgFreieStationierung::IdInstrumentHeight))->setText("-1");
    // The height is checked before anything is computed, so this message comes although no row has
    // been measured yet.
    dialog->OnCompute();
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[1], "Ungültige Höhenangabe.");
    // The failed exchange refuses the measurement too. Kept queued, it would go into the second row once the
    // height is mended and the next measurement comes.
    ASSERT_TRUE(Measure(ToWindowReading(ObserveControlPoint(kControlPoints[0])), KaTheodolit::MeasureAll,
                        [&] { return boxes.Texts().size() == 3; }));
    EXPECT_EQ(boxes.Texts()[2], "Ungültige Höhenangabe.");
    EXPECT_FALSE(dialog->Logic().Rows().First()->IsUsed());
    // The refused measurement has been taken out of the instrument's queue as well, so nothing old
    // is left for the next data message.
    EXPECT_EQ(instrument->GetMeasurementCount(), 0);
    dialog->findChild<QLineEdit*>(QString::number(CDlgFreieStationierung::IdInstrumentHeight))->setText("1,6");
    // The two refusals have not moved the current row, so the first point is still the one
    // expected.
    for (const ControlPoint& p : {kControlPoints[0], kControlPoints[1]}) {
        const KaVemoMathMeasurement* row = dialog->Logic().Rows().Find(p.id);
        const Observation o = ObserveControlPoint(p);
        ASSERT_TRUE(Measure(ToWindowReading(o), KaTheodolit::MeasureAll, [row] { return row->IsUsed(); })) << p.id;
        // A used row alone would not reveal a leftover measurement. The distance shows that the
        // row holds the sight to its own point: a queued sight to the first point would give the
        // second row the wrong length.
        EXPECT_NEAR(row->GetSlopeDistance(), o.d, 1e-3) << p.id << ": the row's own sight";
    }
    static_cast<QPushButton*>(dialog->GetControl(ETSLayoutDialog::IdCancel))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kPatienceMs));
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(open, 0);
}

TEST_F(FreeStationingEndToEnd, PointsPickedInTheDrawingBecomeRowsFrom10000)
{
    int open = 0;
    auto* dialog = new CDlgFreieStationierung(nullptr, project.GetPointList(), project.GetStationList(),
                                              instrument.get(), &ipc, 3, false);
    dialog->ShowModeless(&open);
    QPointer<CDlgFreieStationierung> guard(dialog);
    // Atomic, because the plug-in thread sets it while this thread polls it. The plain flag next
    // to it needs no such care, as it is read after join.
    std::atomic<bool> done = false;
    bool sent = false;
    const std::wstring path = folder.WidePath("ipc.sock");
    // Plays the drawing program as the socket's client. It has a thread of its own so that this
    // one stays free to serve the socket. Both points are sent with id 0, leaving the numbering to
    // the receiving dialog.
    std::thread plugin([&] {
        KasoIpcComm comm(KasoChannelClient, path.c_str());
        sent = comm.SendMessageW(KaPoint(0, 5, 6, 7)) && comm.SendMessageW(KaPoint(0, 8, 9, 10));
        done = true;
    });
    const auto end = std::chrono::steady_clock::now() + testsupport::kPatience;
    // Serves the socket on the test's own thread, where the dialog's widgets live. The short poll
    // of 20 ms makes the loop look at the end flag regularly, and the deadline bounds it when the
    // client does not finish.
    while (!done && std::chrono::steady_clock::now() < end) {
        pollfd ready{ipc.GetDescriptor(), POLLIN, 0};
        if (::poll(&ready, 1, 20) == 1)
            ipc.DispatchReady();
    }
    plugin.join();
    EXPECT_TRUE(sent);
    // The points came with id 0 and get 10000 and 10001 in the order of arrival, well apart from
    // the project's own small numbers.
    const KaVemoMathMeasurement* first = dialog->Logic().Rows().Find(10000u);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetX(), 5);
    EXPECT_EQ(first->GetZ(), 7);
    ASSERT_NE(dialog->Logic().Rows().Find(10001u), nullptr);
    // Three control points of the project and the two picked ones.
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 5);
    static_cast<QPushButton*>(dialog->GetControl(ETSLayoutDialog::IdCancel))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kPatienceMs));
    // Setting a Link returns the one that was in place before. An empty answer proves that the
    // closed dialog has removed its own; a Link left behind would call into a deleted window.
    EXPECT_FALSE(ipc.SetRcvCoordLink(Link()).IsSet()); // the Link went with the dialog
}

// The station list's height column, edited in place, takes the instrument heights of a tripod or stand.
TEST(StationListHeight, TakesHeightsUpToTenMetres)
{
    // The using declaration makes the list's end-of-edit handler callable from the test, so no
    // real editor has to be opened.
    struct EditableList : CStandpunktListCtrl {
        using CStandpunktListCtrl::InplaceEditEnd;
    };
    kasotest::ScriptedMessageBoxes boxes;
    CVemoStandpunktList stations;
    CVemoStandpunkt* station = stations.Add(CVemoStandpunkt(L"S", 0, 0, 0, 1.5));
    EditableList list;
    list.SetStationList(&stations);
    // The cases run one after the other on the same station, so a refused text must leave the
    // height of the case before: 12 leaves 1.5, 10 is taken as the upper bound itself, -1 leaves
    // 10, and 2.5 replaces it.
    const struct {
        const wchar_t* typed;
        double height;     // the station's height afterwards
        const char* shown; // the message, or none
    } cases[] = {
        {L"12", 1.5, "Geben Sie eine Zahl zwischen 0 und 10 m ein."},
        {L"10", 10, nullptr},
        {L"-1", 10, "Ungültige Höhenangabe."},
        {L"2.5", 2.5, nullptr},
    };
    for (const auto& c : cases) {
        // Messages add up over the cases, so each case is checked by how many it has added: one
        // when refused, none when taken.
        const std::size_t before = boxes.Texts().size();
        list.InplaceEditEnd(station, 4, c.typed);
        EXPECT_EQ(station->GetInstrumentHeight(), c.height) << wstring2string(c.typed);
        ASSERT_EQ(boxes.Texts().size(), before + (c.shown ? 1 : 0)) << wstring2string(c.typed);
        if (c.shown) {
            EXPECT_EQ(boxes.Texts().back(), c.shown);
        }
    }
    // The list lets go of the stations while both still exist.
    list.SetStationList(nullptr);
}

// Adds nothing to the rig; the type of its own gives the orientation tests their suite name.
class OrientationEndToEnd : public StationRig {};

TEST_F(OrientationEndToEnd, DirectionsAcrossTheSeamAndTheStationDeletedMeanwhile)
{
    ASSERT_TRUE(connected);
    kasotest::ScriptedMessageBoxes boxes;
    auto pagePtr = MakePage();
    CPropPageStandpunkt& page = *pagePtr;
    project.GetStationList()->Add(CVemoStandpunkt(L"S", kTrueX, kTrueY, kTrueZ, kIh));
    ASSERT_TRUE(page.GetList()->SelectLine(0, true));
    // Called by hand, since the button states are refreshed by the page's timer and not by the
    // selection.
    page.UpdateButtons();
    ASSERT_TRUE(page.GetControl(CPropPageStandpunkt::IdSelectCurrent)->isEnabled());
    // One command with two effects: the selected station becomes the instrument's station, and the
    // orientation dialog opens on it.
    static_cast<QPushButton*>(page.GetControl(CPropPageStandpunkt::IdSelectCurrent))->click();
    CDlgVemoOrientation* dialog = page.GetOrientationDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(instrument->GetStation().GetName(), L"S");
    // A free stationing would replace the station being oriented, so it is locked, while taking
    // stations as control points stays possible.
    EXPECT_FALSE(page.GetControl(CPropPageStandpunkt::IdFreeStationing)->isEnabled());
    EXPECT_TRUE(page.GetControl(CPropPageStandpunkt::IdTakeAsControlPoints)->isEnabled());
    EXPECT_FALSE(page.GetContextMenu()->actions()[0]->isEnabled());

    // Orientation 0.01 gon under a full turn: the directions fall on both sides of the seam.
    const double phi = -0.01 * kGon;
    // Added to -0.01 gon these give orientations of 0.01, 399.97 and 399.99 gon. Their mean across
    // the seam is 399.99, while a plain average of the three numbers would be about 266.66.
    const double offsets[] = {0.02 * kGon, -0.02 * kGon, 0};
    int i = 0;
    for (const ControlPoint& p : kControlPoints) {
        // The directions are spread by turning the circle for each sight. The reflector height is
        // 0, as no distance or height enters an orientation.
        const Observation o = Observe(kTrueX, kTrueY, kTrueZ, kIh, phi + offsets[i++], p.x, p.y, p.z, 0);
        const KaVemoMathMeasurement* row = dialog->Logic().Rows().Find(p.id);
        ASSERT_TRUE(Measure(ToWindowReading(o), KaTheodolit::MeasureAngles, [row] { return row->IsUsed(); }));
    }
    EXPECT_NEAR(dialog->Logic().GetOrientationGon(), 399.99, 1e-3);
    // The first eight characters are the number alone; what the field shows behind it is left out
    // of the comparison.
    EXPECT_EQ(FieldText(dialog, CDlgVemoOrientation::IdOrientation).left(8), "399.9900");
    EXPECT_EQ(dialog->GetStatusText(), L"Berechnung erfolgreich.");
    EXPECT_TRUE(boxes.Texts().empty());

    // The station is deleted from the list: the dialog goes instead of keeping a freed station.
    QPointer<CDlgVemoOrientation> guard(dialog);
    page.GetList()->SelectLine(0, true);
    // The dialog works on the very station object that this call frees, so it has to learn of the
    // deletion. From here on the test uses the guard instead of the dialog pointer.
    page.GetList()->DeleteSelectedItems();
    EXPECT_EQ(project.GetStationList()->Count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kPatienceMs));
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(page.IsOrientationOpen());
    // Going this way counts as giving up: the computed orientation is not handed to the
    // instrument, and the receiver is given back as after Cancel.
    EXPECT_FALSE(instrument->IsOriented());
    EXPECT_EQ(instrument->GetReceiver(), nullptr);
}

TEST_F(OrientationEndToEnd, OkGivesTheInstrumentTheOrientationAndANewProjectClosesTheDialog)
{
    ASSERT_TRUE(connected);
    kasotest::ScriptedMessageBoxes boxes;
    // Add returns the station stored in the project's list. The dialog works on that object, so a
    // height typed there is seen through this pointer.
    CVemoStandpunkt* station = project.GetStationList()->Add(CVemoStandpunkt(L"S", kTrueX, kTrueY, kTrueZ, kIh));
    instrument->SetStation(*station);
    int open = 0;
    auto* dialog = new CDlgVemoOrientation(nullptr, project.GetPointList(), project.GetStationList(), station,
                                           instrument.get(), &ipc, 3, false);
    dialog->ShowModeless(&open);
    QPointer<CDlgVemoOrientation> guard(dialog);
    const KaVemoMathMeasurement* row = dialog->Logic().Rows().First();
    const Observation o = ObserveControlPoint(kControlPoints[0]);
    ASSERT_TRUE(Measure(ToWindowReading(o), KaTheodolit::MeasureAngles, [row] { return row->IsUsed(); }));
    // One direction determines the orientation exactly and leaves nothing to compare with, so the
    // deviation is zero.
    EXPECT_EQ(FieldText(dialog, CDlgVemoOrientation::IdStdDev), "0.00000 [gon]");
    auto* height = dialog->findChild<QLineEdit*>(QString::number(CDlgVemoOrientation::IdInstrumentHeight));
    height->setText("1.7");
    // Qt's setText sends no textEdited, which is the signal of a user's typing, so the test sends
    // it itself.
    emit height->textEdited("1.7");
    EXPECT_EQ(station->GetInstrumentHeight(), 1.7);
    EXPECT_FALSE(instrument->IsOriented());
    static_cast<QPushButton*>(dialog->GetControl(ETSLayoutDialog::IdOk))->click();
    // The orientation is there as soon as the click returns, before the window has gone; the
    // deletion is waited for afterwards.
    EXPECT_TRUE(instrument->IsOriented());
    EXPECT_NEAR(instrument->GetOrientation().GetAngle(), kTruePhi, 2e-5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kPatienceMs));
    EXPECT_EQ(open, 0);

    auto* second = new CDlgVemoOrientation(nullptr, project.GetPointList(), project.GetStationList(), station,
                                           instrument.get(), &ipc, 3, false);
    second->ShowModeless(&open);
    QPointer<CDlgVemoOrientation> secondGuard(second);
    // Resetting the project takes away its stations, among them the one this dialog works on. The
    // dialog must close by itself here, without OK or Cancel, and bring the counter down as usual.
    project.Reset(); // "Neues Projekt"
    EXPECT_TRUE(QTest::qWaitFor([&] { return secondGuard.isNull(); }, kPatienceMs));
    EXPECT_TRUE(secondGuard.isNull());
    EXPECT_EQ(open, 0);
}

// A control point at the station gives no direction: the dialog says so, naming the point, and offers no
// orientation; once the row is taken out of the computation the others orient the instrument.
TEST_F(OrientationEndToEnd, AControlPointAtTheStationIsRefusedByName)
{
    ASSERT_TRUE(connected);
    kasotest::ScriptedMessageBoxes boxes;
    // Same x and y as the station and 1 m higher: the horizontal distance is zero, so no
    // horizontal direction to it exists.
    project.GetPointList()->Add(KaPoint(7, kTrueX, kTrueY, kTrueZ + 1))->SetFlag(KaControlPointRows::FlagActive);
    CVemoStandpunkt* station = project.GetStationList()->Add(CVemoStandpunkt(L"S", kTrueX, kTrueY, kTrueZ, kIh));
    instrument->SetStation(*station);
    auto* dialog = new CDlgVemoOrientation(nullptr, project.GetPointList(), project.GetStationList(), station,
                                           instrument.get(), &ipc, 3, false);
    dialog->ShowModeless(nullptr);
    QPointer<CDlgVemoOrientation> guard(dialog);
    // Walks the rows in list order, the order in which measurements are filled in. The row at the
    // station takes its reading like the others; it is the computation that refuses it.
    for (const KaVemoMathMeasurement* row = dialog->Logic().Rows().First(); row; row = row->NextConst()) {
        const Observation o = Observe(kTrueX, kTrueY, kTrueZ, kIh, kTruePhi, row->GetX(), row->GetY(), kTrueZ, 0);
        ASSERT_TRUE(Measure(ToWindowReading(o), KaTheodolit::MeasureAngles, [row] { return row->IsUsed(); }))
            << row->GetId();
    }
    EXPECT_EQ(dialog->GetStatusText(), L"Fehler: Der Passpunkt 7 liegt näher als 1 m am Standpunkt und orientiert "
                                       L"nicht. Nehmen Sie ihn aus der Berechnung.");
    // The label is compared with the dialog's own text, so the user is shown the same explanation
    // the logic gives.
    EXPECT_EQ(dialog->findChild<QLabel*>(QString::number(CDlgStationMeasuring::IdStatus))->text().toStdWString(),
              dialog->GetStatusText());
    EXPECT_FALSE(dialog->GetControl(ETSLayoutDialog::IdOk)->isEnabled());
    // Qt ignores click() on a disabled button, so this must change nothing: no orientation is set
    // and the dialog stays.
    static_cast<QPushButton*>(dialog->GetControl(ETSLayoutDialog::IdOk))->click();
    EXPECT_FALSE(instrument->IsOriented());
    ASSERT_FALSE(guard.isNull());

    // Taking the row out does not compute anything yet; the Compute button does, with the three
    // remaining points.
    dialog->Logic().Rows().Find(7u)->SetUsed(false);
    static_cast<QPushButton*>(dialog->GetControl(CDlgStationMeasuring::IdCompute))->click();
    EXPECT_EQ(dialog->GetStatusText(), L"Berechnung erfolgreich.");
    static_cast<QPushButton*>(dialog->GetControl(ETSLayoutDialog::IdOk))->click();
    EXPECT_TRUE(instrument->IsOriented());
    EXPECT_NEAR(instrument->GetOrientation().GetAngle(), kTruePhi, 2e-5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kPatienceMs));
    EXPECT_TRUE(boxes.Texts().empty());
}

// The instrument height as a German user types it: taken at every key that leaves a number, never rewritten
// while typed; a text that is no number changes nothing until OK, which refuses it with the message.
TEST_F(OrientationEndToEnd, TheInstrumentHeightIsTakenAsItIsTyped)
{
    ASSERT_TRUE(connected);
    const kasotest::ScopedUserLocale user(kasotest::GermanUser());
    kasotest::ScriptedMessageBoxes boxes;
    CVemoStandpunkt* station = project.GetStationList()->Add(CVemoStandpunkt(L"S", kTrueX, kTrueY, kTrueZ, kIh));
    instrument->SetStation(*station);
    auto* dialog = new CDlgVemoOrientation(nullptr, project.GetPointList(), project.GetStationList(), station,
                                           instrument.get(), &ipc, 3, false);
    dialog->ShowModeless(nullptr);
    QPointer<CDlgVemoOrientation> guard(dialog);
    const KaVemoMathMeasurement* row = dialog->Logic().Rows().First();
    ASSERT_TRUE(Measure(ToWindowReading(ObserveControlPoint(kControlPoints[0])), KaTheodolit::MeasureAngles,
                        [row] { return row->IsUsed(); }));
    // Real key events are used here, which need the field to have the focus and therefore an
    // active window.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, testsupport::kPatienceMs));
    auto* height = dialog->findChild<QLineEdit*>(QString::number(CDlgVemoOrientation::IdInstrumentHeight));
    // Replaces the field's content key by key. Unlike setText, the keys send textEdited after each
    // character, so the dialog sees the unfinished texts too. clear() itself sends no textEdited.
    const auto type = [height](const char* text) {
        height->setFocus();
        height->clear();
        QTest::keyClicks(height, QString::fromUtf8(text));
    };
    type("1,75");
    EXPECT_EQ(height->text(), "1,75");
    EXPECT_EQ(station->GetInstrumentHeight(), 1.75);
    // The instrument's own station follows the typed height at once, so the next measurement is
    // reduced with it.
    EXPECT_EQ(instrument->GetStation().GetInstrumentHeight(), 1.75);
    EXPECT_FALSE(instrument->IsOriented());
    type("abc");
    EXPECT_EQ(height->text(), "abc");
    EXPECT_EQ(station->GetInstrumentHeight(), 1.75) << "kept";
    EXPECT_TRUE(boxes.Texts().empty()) << "nothing said while typing";
    static_cast<QPushButton*>(dialog->GetControl(ETSLayoutDialog::IdOk))->click();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Geben Sie eine Zahl ein."});
    EXPECT_FALSE(instrument->IsOriented());
    ASSERT_FALSE(guard.isNull()) << "the dialog stays";
    // Out of the instrument heights a tripod or stand gives: not taken while typed, refused once with the bounds.
    for (const char* outside : {"10,5", "-0,1"}) {
        type(outside);
        // Any height taken from a partial text may stand now, so just the bounds are checked and
        // not a fixed value.
        EXPECT_GE(station->GetInstrumentHeight(), 0) << outside;
        EXPECT_LE(station->GetInstrumentHeight(), 10) << outside;
        const std::size_t before = boxes.Texts().size();
        static_cast<QPushButton*>(dialog->GetControl(ETSLayoutDialog::IdOk))->click();
        ASSERT_EQ(boxes.Texts().size(), before + 1) << outside;
        EXPECT_EQ(boxes.Texts().back(), "Geben Sie eine Zahl zwischen 0 und 10 m ein.") << outside;
        EXPECT_FALSE(instrument->IsOriented()) << outside;
        ASSERT_FALSE(guard.isNull()) << outside;
    }
    // A good value after the refusals is enough: OK then accepts it and the dialog closes without
    // another message.
    type("1,7");
    static_cast<QPushButton*>(dialog->GetControl(ETSLayoutDialog::IdOk))->click();
    EXPECT_TRUE(instrument->IsOriented());
    EXPECT_EQ(instrument->GetStation().GetInstrumentHeight(), 1.7);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kPatienceMs));
}

// The measurement page's part: every measurement with point number, Hz and V goes to the window.
class IntersectionFeeder {
public:
    // Members are initialised in the order of their declaration: the counter, then the window,
    // then the token that makes this window the instrument's receiver. The window must exist
    // before it can be named as receiver, and the counter before the first message can arrive.
    IntersectionFeeder(KaTheodolit& instrument, CDlgVws& vws)
        : m_window(kaplat::Windows::Create([&instrument, &vws, this](std::uint32_t message, kaplat::WParam, kaplat::LParam) {
            if (message == instrument.GetDataPacketMessage()) {
                // PopMeasurement hands over ownership, hence the unique_ptr. The result can be
                // null when the queue holds nothing for this message.
                std::unique_ptr<KaTheodolitMeasurement> m(instrument.PopMeasurement());
                if (m) {
                    vws.AddMeasurement(*m);
                    // Counted after the intersection window has dealt with the measurement, so
                    // whoever waits for the counter finds the result complete.
                    ++taken;
                }
            }
            return kaplat::LParam(0);
        }))
        , m_token(TakeReceiver(instrument, m_window))
    {
    }
    ~IntersectionFeeder()
    {
        // The receiver is given back first; the instrument must not post to a window handle that
        // has already been destroyed.
        m_token.Release();
        kaplat::Windows::Destroy(m_window);
    }
    int taken = 0;

private:
    kaplat::WindowHandle m_window;
    KaReceiverToken m_token;
};

// Collects the points the intersection window reports over its result Link, in the order in which
// they come.
class ResultSink : public LinkHdl {
public:
    std::int32_t OnPoint(void* argument)
    {
        // The Link passes an untyped pointer; the sender and this handler agree on a KaPoint. It
        // is copied, so the list does not depend on how long the sender's point lives.
        points.push_back(*static_cast<KaPoint*>(argument));
        return 0;
    }
    std::vector<KaPoint> points;
};

// Runs the rig with the other protocol and its driver. Here the point number sent with a reading
// counts: it joins the directions measured from two stations to the same point.
class IntersectionEndToEnd : public StationRig {
protected:
    IntersectionEndToEnd() : StationRig(InstrumentSimulator::Protocol::TrimbleM5, DRV_TRIMBLE) {}

    // Puts the instrument on a station with a known orientation in radians, without going through
    // the orientation dialog.
    void Occupy(const CVemoStandpunkt& station, double phi)
    {
        instrument->SetStation(station);
        instrument->SetOrientation(KaVemoOrientation(phi, 1, 0, true));
    }
    // Sights the point from the station and waits until the feeder has passed it on. Station and
    // angle must be those last given to Occupy, otherwise the reading would belong to another
    // set-up than the one the window computes with.
    bool Sight(IntersectionFeeder& feeder, const CVemoStandpunkt& s, double phi, int number, double x, double y,
               double z)
    {
        const Observation o = Observe(s.GetX(), s.GetY(), s.GetZ(), s.GetInstrumentHeight(), phi, x, y, z, 0);
        const int before = feeder.taken;
        return Measure(ToWindowReading(o, number), KaTheodolit::MeasureAngles, [&] { return feeder.taken > before; });
    }
};

TEST_F(IntersectionEndToEnd, TwoStationsGiveTheWorkedPointAndAThirdReplacesTheOlder)
{
    ASSERT_TRUE(driverLoaded);
    ASSERT_TRUE(connected);
    // From S1 the worked point (40, 60) lies at about 56.3 degrees from the x-axis, from S2 at 135
    // degrees: a good cut.
    const CVemoStandpunkt s1(L"S1", 0, 0, 0, 1.5), s2(L"S2", 100, 0, 0, 1.5), s3(L"S3", 50, -80, 2, 1.4);
    Occupy(s1, 0); // oriented before the window exists
    CDlgVws vws(nullptr, instrument.get());
    ResultSink sink;
    vws.SetResultLink(Link(&sink, &ResultSink::OnPoint));
    vws.CreateWindow();
    // Declared after the window, so it is destroyed first and no measurement is passed to a window
    // that has gone.
    IntersectionFeeder feeder(*instrument, vws);

    ASSERT_TRUE(Sight(feeder, s1, 0, 5, 40, 60, 10));
    ASSERT_TRUE(Sight(feeder, s1, 0, 7, -20, 30, 3));
    // One station gives directions but no intersection, so nothing is reported yet.
    EXPECT_TRUE(sink.points.empty());
    EXPECT_TRUE(vws.GetLabel(0)->font().bold());
    // The second station fills the second slot; the bold label marks the slot that takes the
    // measurements.
    Occupy(s2, 0.5);
    EXPECT_TRUE(vws.GetLabel(1)->font().bold());
    ASSERT_TRUE(Sight(feeder, s2, 0.5, 5, 40, 60, 10));
    // Point 5 has now been seen from both stations. Point 7 has a single direction from S1 and
    // gives no result.
    ASSERT_EQ(sink.points.size(), 1u);
    EXPECT_EQ(sink.points[0].GetId(), 5u);
    EXPECT_NEAR(sink.points[0].x, 40, 2e-3);
    EXPECT_NEAR(sink.points[0].y, 60, 2e-3);
    EXPECT_NEAR(sink.points[0].z, 10, 2e-3);
    // Asks for the colour of the first slot's row of point 5, which must show that the point is
    // measured from both stations.
    KaListRowColor colour{vws.Logic().GetSlot(0).rows.Find(5u)};
    vws.OnRowColour(&colour);
    EXPECT_TRUE(colour.colorSet);
    EXPECT_EQ(colour.textColor, CDlgVws::kBothColor);

    // Both slots are taken, so the third station replaces the older one: S3 goes into slot 0, and
    // S2 stays in slot 1 with its directions.
    Occupy(s3, 1.1);
    EXPECT_EQ(vws.Logic().GetCurrentSlot(), 0);
    EXPECT_EQ(vws.GetList(0)->GetItemCount(), 0); // S1's directions went with S1
    // S3's direction meets the one kept from S2, so a single new sight is enough for the second
    // result, at the same point.
    ASSERT_TRUE(Sight(feeder, s3, 1.1, 5, 40, 60, 10));
    ASSERT_EQ(sink.points.size(), 2u);
    EXPECT_NEAR(sink.points[1].x, 40, 2e-3);
    EXPECT_NEAR(sink.points[1].y, 60, 2e-3);
    EXPECT_NEAR(sink.points[1].z, 10, 2e-3);
}

class WizardEndToEnd : public StationRig {
protected:
    // The wizard's current page, or null when that page is not one of the station wizard's own
    // type.
    CPropPageWizStpBase* Page(QDialog& dialog) { return dynamic_cast<CPropPageWizStpBase*>(static_cast<QWizard&>(dialog).currentPage()); }
    void Click(QDialog& dialog, QWizard::WizardButton which)
    {
        static_cast<QWizard&>(dialog).button(which)->click();
    }
    void Type(QWidget* page, int id, const QString& text) { page->findChild<QLineEdit*>(QString::number(id))->setText(text); }

    // Runs the station page's wizard command with the script in the wizard.
    void RunWizard(CPropPageStandpunkt& page, const std::function<void(QDialog&)>& script)
    {
        // The command does not return before the wizard is closed, so the script has to run while
        // the dialog is up. A failed ASSERT inside the script leaves just the script; the checks
        // behind RunWizard still run.
        kasotest::WithModalDialog([&] { page.OnStationWizard(); }, script);
    }

    // The instrument's reading towards a point from the truth: at (x0, y0, z0), ih, with its circle at phi.
    Observation Truth(double x, double y, double z, double r = 0) const
    {
        // Station, height and circle position are arbitrary and not told to the wizard, apart from
        // the instrument height the tests type in. What it finds can thus depend just on the
        // differences between the points.
        return Observe(kX0, kY0, kZ0, kIh0, kPhi0, x, y, z, r);
    }
    static constexpr double kX0 = 3, kY0 = 4, kZ0 = 0.5, kIh0 = 1.5, kPhi0 = 1.2;
};

TEST_F(WizardEndToEnd, OriginAtStationWithHeightReference)
{
    ASSERT_TRUE(connected);
    kasotest::ScriptedMessageBoxes boxes;
    auto pagePtr = MakePage();
    CPropPageStandpunkt& page = *pagePtr;
    RunWizard(page, [&](QDialog& dialog) {
        CPropPageWizStpBase* localSys = Page(dialog);
        ASSERT_EQ(localSys->GetDialogId(), KaStpWizardState::PageLocalSys);
        static_cast<QRadioButton*>(localSys->GetControl(CPropPageWizStpLocalSys::IdOriginAtStation))->setChecked(true);
        Type(localSys, CPropPageWizStpLocalSys::IdReferenceHeight, "100"); // ticks the box
        // The reference height's box reacts to the user's typing, which setText does not signal.
        emit localSys->findChild<QLineEdit*>(QString::number(CPropPageWizStpLocalSys::IdReferenceHeight))
            ->textEdited("100");
        Click(dialog, QWizard::NextButton);
        CPropPageWizStpBase* define = Page(dialog);
        ASSERT_EQ(define->GetDialogId(), KaStpWizardState::PageDefine);
        // A name of blanks counts as no name, so the wizard does not let the user go on.
        Type(define, CPropPageWizStpDefine::IdName, "   ");
        EXPECT_FALSE(static_cast<QWizard&>(dialog).button(QWizard::NextButton)->isEnabled());
        Type(define, CPropPageWizStpDefine::IdName, "L1");
        Type(define, CPropPageWizStpDefine::IdInstrumentHeight, "1.5");
        Click(dialog, QWizard::NextButton);
        auto* xAxis = dynamic_cast<CPropPageWizStpSetXAxis*>(Page(dialog));
        ASSERT_NE(xAxis, nullptr);
        EXPECT_EQ(static_cast<QLabel*>(xAxis->GetControl(CPropPageWizStpBase::IdTitle))->text().toStdString(),
                  "Festlegung der x-Achse");
        // The page has become the receiver by being shown, before the first measurement is
        // triggered.
        EXPECT_EQ(instrument->GetReceiver() != nullptr, true);
        EXPECT_FALSE(static_cast<QWizard&>(dialog).button(QWizard::FinishButton)->isEnabled());
        // This point lies 10 m from the station in the x direction of the true frame. Angles are
        // enough for it, as just the direction of the axis is taken.
        ASSERT_TRUE(Measure(ToWindowReading(Truth(13, 4, 0.5)), KaTheodolit::MeasureAngles,
                            [&] { return xAxis->Steps().GetStep() == 1; }));
        // The second step transfers a height, which needs a distance as well, so the angles-only
        // way is closed and the full measurement stays open.
        EXPECT_FALSE(xAxis->GetControl(CPropPageWizStpSetXAxis::IdRec)->isEnabled());
        EXPECT_TRUE(xAxis->GetControl(CPropPageWizStpSetXAxis::IdAll)->isEnabled());
        // The last measurement finishes the wizard without a click on Finish. The point is 1.75 m
        // above the station, so with its height given as 100 the station must come out at 98.25.
        ASSERT_TRUE(Measure(ToWindowReading(Truth(3, 9, 2.25)), KaTheodolit::MeasureAll,
                            [&] { return !dialog.isVisible(); }));
    });
    EXPECT_TRUE(boxes.Texts().empty());
    const CVemoStandpunkt* station = project.GetStationList()->Find(L"L1", true);
    ASSERT_NE(station, nullptr);
    EXPECT_TRUE(project.IsLocalSystemSet());
    ASSERT_TRUE(instrument->IsOriented());
    EXPECT_EQ(instrument->GetStation().GetName(), L"L1");
    // The measured direction is the x-axis, and the reference point has the typed height.
    const KaVemoMathPolarStation polar(*station, instrument->GetOrientation(), DeviceInfo{});
    KaPoint along, reference;
    const Observation a = Truth(13, 4, 0.5), r = Truth(3, 9, 2.25);
    polar.CalcPoint(a.hz, a.v, a.d, 0, 0, along);
    polar.CalcPoint(r.hz, r.v, r.d, 0, 0, reference);
    EXPECT_NEAR(along.x, 10, 2e-3);
    EXPECT_NEAR(along.y, 0, 2e-3);
    EXPECT_NEAR(reference.z, 100, 2e-3);
    EXPECT_EQ(instrument->GetReceiver(), nullptr);

    // Again: the project has a local system now, and No cancels before anything shows.
    boxes.Answer(kaplat::MessageBox::IdNo);
    CDlgStpWizard again(nullptr, instrument.get(), &project, &ipc);
    EXPECT_EQ(again.DoModal(), QDialog::Rejected);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("lokales System"), std::string::npos);
}

// The parameter picks the side of the first point on which the direction point lies.
class FreeXAxisSide : public WizardEndToEnd, public ::testing::WithParamInterface<bool> {};

TEST_P(FreeXAxisSide, TheDirectionPointBecomesThePositiveXAxis)
{
    ASSERT_TRUE(connected);
    kasotest::ScriptedMessageBoxes boxes;
    auto pagePtr = MakePage();
    CPropPageStandpunkt& page = *pagePtr;
    // The two points, with the second right or left of the first as the instrument sees them.
    const double origin[3] = {10, 12, 1};
    // The steps from the origin are (4, 3) or (-4, -3), both 5 m long. Seen from the station at
    // (3, 4) the first point lies at about 48.8 degrees, the second at 45 (right) or about 59.0
    // (left).
    const double direction[3] = {GetParam() ? 14.0 : 6.0, GetParam() ? 15.0 : 9.0, 1.5};
    RunWizard(page, [&](QDialog& dialog) {
        Click(dialog, QWizard::NextButton); // free x-axis is the default
        CPropPageWizStpBase* define = Page(dialog);
        Type(define, CPropPageWizStpDefine::IdName, "F");
        Type(define, CPropPageWizStpDefine::IdInstrumentHeight, "1.5");
        Click(dialog, QWizard::NextButton);
        auto* free = dynamic_cast<CPropPageWizStpSetXAxisFree*>(Page(dialog));
        ASSERT_NE(free, nullptr);
        // Makes the first measured point the origin of the new system, in height too, as the zeros
        // expected below show.
        static_cast<QCheckBox*>(free->GetControl(CPropPageWizStpSetXAxisFree::IdTakeOrigin))->setChecked(true);
        ASSERT_TRUE(Measure(ToWindowReading(Truth(origin[0], origin[1], origin[2])), KaTheodolit::MeasureAll,
                            [&] { return free->Steps().GetStep() == 1; }));
        // The second point gives the direction, and with it the wizard closes by itself.
        ASSERT_TRUE(Measure(ToWindowReading(Truth(direction[0], direction[1], direction[2])), KaTheodolit::MeasureAll,
                            [&] { return !dialog.isVisible(); }));
    });
    EXPECT_TRUE(boxes.Texts().empty());
    const CVemoStandpunkt* station = project.GetStationList()->Find(L"F", true);
    ASSERT_NE(station, nullptr);
    ASSERT_TRUE(instrument->IsOriented());
    const KaVemoMathPolarStation polar(*station, instrument->GetOrientation(), DeviceInfo{});
    KaPoint o, d;
    const Observation oo = Truth(origin[0], origin[1], origin[2]);
    const Observation dd = Truth(direction[0], direction[1], direction[2]);
    polar.CalcPoint(oo.hz, oo.v, oo.d, 0, 0, o);
    polar.CalcPoint(dd.hz, dd.v, dd.d, 0, 0, d);
    EXPECT_NEAR(o.x, 0, 2e-3);
    EXPECT_NEAR(o.y, 0, 2e-3);
    EXPECT_NEAR(o.z, 0, 2e-3);
    // Plus 5 on both sides: the axis runs from the origin towards the direction point, whichever
    // way that is. A mix-up of the sides would show here as a wrong sign or as a y that is not
    // zero.
    EXPECT_NEAR(d.x, 5, 2e-3);
    EXPECT_NEAR(d.y, 0, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(BothSides, FreeXAxisSide, ::testing::Bool());

// Every order of closing three measuring windows and a page that holds receiver and Link meanwhile, while
// measurements keep arriving: nobody is left holding a window that is gone.
class HandOverOrder : public StationRig, public ::testing::WithParamInterface<std::vector<int>> {};

// Stands for a page that holds both the receiver and the coordinate Link, as the two dialogs do,
// and throws the measurements away.
class HoldingPage : public LinkHdl {
public:
    // The window comes first, since the receiver token needs its handle; the Link is taken last.
    // The order of the members ensures this.
    HoldingPage(KaTheodolit& instrument, CKaVemoIpc& ipc)
        : m_window(kaplat::Windows::Create([&instrument, this](std::uint32_t message, kaplat::WParam, kaplat::LParam) {
            // The comma binds both actions to the condition. Deleting a null pointer does nothing,
            // so an empty queue does no harm, and the counter counts messages rather than
            // measurements.
            if (message == instrument.GetDataPacketMessage())
                delete instrument.PopMeasurement(), ++taken;
            return kaplat::LParam(0);
        }))
        , m_receiver(TakeReceiver(instrument, m_window))
        , m_link(TakeRcvCoordLink(ipc, Link(this, &HoldingPage::OnCoord)))
    {
    }
    // Both tokens are released explicitly, because the window has to exist until the receiver has
    // been given back, and members would be destroyed after this body.
    ~HoldingPage()
    {
        m_link.Release();
        m_receiver.Release();
        kaplat::Windows::Destroy(m_window);
    }
    std::int32_t OnCoord(void*) { return 1; }
    int taken = 0;

private:
    kaplat::WindowHandle m_window;
    KaReceiverToken m_receiver;
    KaCoordLinkToken m_link;
};

TEST_P(HandOverOrder, WindowsCloseInAnyOrderWhileMeasurementsArrive)
{
    ASSERT_TRUE(connected);
    kasotest::ScriptedMessageBoxes boxes;
    CVemoStandpunkt* station = project.GetStationList()->Add(CVemoStandpunkt(L"S", kTrueX, kTrueY, kTrueZ, kIh));
    instrument->SetStation(*station);
    int freeOpen = 0, orientationOpen = 0;
    auto* fs = new CDlgFreieStationierung(nullptr, project.GetPointList(), project.GetStationList(), instrument.get(),
                                          &ipc, 3, false);
    fs->ShowModeless(&freeOpen);
    auto* orientation = new CDlgVemoOrientation(nullptr, project.GetPointList(), project.GetStationList(), station,
                                                instrument.get(), &ipc, 3, false);
    orientation->ShowModeless(&orientationOpen);
    // Opened last, so it lies on top of the free stationing and the orientation in both stacks and
    // is the one that gets the measurements at first.
    auto holder = std::make_unique<HoldingPage>(*instrument, ipc);
    QPointer<CDlgFreieStationierung> fsGuard(fs);
    QPointer<CDlgVemoOrientation> orientationGuard(orientation);
    // Each holder has put itself on top of the one before it, for the receiver and for the Link
    // alike.
    EXPECT_EQ(KaOverrideStack<kaplat::WindowHandle>::Depth(instrument.get()), 3u);
    EXPECT_EQ(KaOverrideStack<Link>::Depth(&ipc), 3u);

    // Closing the top holder gives the place back to the one below. Closing another must take its
    // entry out of the middle: with 0, 1, 2 the lowest goes first, and the page on top stays the
    // receiver.
    for (int which : GetParam()) {
        sim.SetReading(ToWindowReading(ObserveControlPoint(kControlPoints[0])));
        const int answered = sim.Answered();
        // Triggered just before the window closes, so the answer may arrive while its receiver is
        // going or has gone.
        instrument->TriggerMeasurement(KaTheodolit::MeasureAll);
        // 0 is the free stationing, 1 the orientation, anything else the holding page. Each number
        // occurs once in an order, so neither dialog pointer is used again after its window was
        // told to close.
        switch (which) {
        case 0:
            static_cast<QPushButton*>(fs->GetControl(ETSLayoutDialog::IdCancel))->click();
            break;
        case 1:
            static_cast<QPushButton*>(orientation->GetControl(ETSLayoutDialog::IdCancel))->click();
            break;
        default:
            holder.reset();
            break;
        }
        // The measurement is on its way, or has arrived, before the next window goes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return sim.Answered() > answered; }, kPatienceMs));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return fsGuard.isNull() && orientationGuard.isNull(); }, kPatienceMs));
    EXPECT_TRUE(fsGuard.isNull());
    EXPECT_TRUE(orientationGuard.isNull());
    EXPECT_EQ(freeOpen, 0);
    EXPECT_EQ(orientationOpen, 0);
    // With the last holder gone nothing is restored: no receiver, both stacks empty, and no Link
    // left.
    EXPECT_EQ(instrument->GetReceiver(), nullptr);
    EXPECT_EQ(KaOverrideStack<kaplat::WindowHandle>::Depth(instrument.get()), 0u);
    EXPECT_EQ(KaOverrideStack<Link>::Depth(&ipc), 0u);
    EXPECT_FALSE(ipc.SetRcvCoordLink(Link()).IsSet());
}

// The six orders in which three holders can close, 3 x 2 x 1.
INSTANTIATE_TEST_SUITE_P(EveryOrder, HandOverOrder,
                         ::testing::Values(std::vector<int>{0, 1, 2}, std::vector<int>{0, 2, 1},
                                           std::vector<int>{1, 0, 2}, std::vector<int>{1, 2, 0},
                                           std::vector<int>{2, 0, 1}, std::vector<int>{2, 1, 0}));

} // namespace
} // namespace station_windows_test
