// The pages in the running program with the instrument simulator, a real driver module and a CAD plug-in peer
// on its own thread: measurements triggered on the sheet become project points, log lines and point messages.

#include "tests/app/ui/AppRig.h"
#include "tests/app/ui/MessageWindowLines.h"
#include "tests/app/project/ProjectSamples.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/instrument/CDlgVemoFake.h"
#include "app/ui/sheet/CKaVemoQtServices.h"
#include "app/ui/points/CDlgDefineVemoSip.h"
#include "app/ui/measure/CDlgVws.h"
#include "app/ui/station/CFSParameterListCtrl.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "app/ui/text/KaVemoProblemText.h"
#include "core/geometry/KaPlane.h"
#include "core/geometry/KaPlaneList.h"
#include "platform/Registry.h"
#include "tests/app/survey/SurveyTestSupport.h"
#include "tests/cadplugin/AuditedDrawing.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedUnwritableFolder.h"
#include "tests/support/ScopedUserLocale.h"
#include "tests/support/WaitUntil.h"
#include "uikit/CListCtrlEx.h"
#include "uikit/KaQtPlatform.h"
#include "vemotools/CVemoStandpunktList.h"
#include "vemotools/ReadCooOrGSIFile.h"
#include "vemotools/ipc/KasoIpcComm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <poll.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <cmath>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace pages_end_to_end_test {
namespace {

using apptest::AppRig;
using testsupport::InstrumentSimulator;
using namespace survey_test;

using testsupport::kPatienceMs;

double ReadingGon(double hz)
{
    double reading = std::fmod(500 - hz * 200 / kPi, 400);
    return reading < 0 ? reading + 400 : reading;
}

InstrumentSimulator::Reading ToReading(const Observation& o, int number = 0)
{
    return {ReadingGon(o.hz), o.v * 200 / kPi, o.d, number};
}

// The CAD plug-in: connects to the program and records the points it receives, on a thread of its own.
class PluginPeer : public LinkHdl {
public:
    PluginPeer()
        : m_thread([this] {
            KasoIpcComm comm(KasoChannelClient);
            comm.SetLink(KasoLinkCoord, Link(this, &PluginPeer::OnCoord));
            m_connected = comm.IsConnected();
            while (!m_stop) {
                pollfd ready{comm.GetDescriptor(), POLLIN, 0};
                if (::poll(&ready, 1, 20) == 1)
                    comm.DispatchReady();
            }
        })
    {
    }
    ~PluginPeer()
    {
        m_stop = true;
        m_thread.join();
    }
    std::vector<KaPoint> Points() const
    {
        std::lock_guard lock(m_lock);
        return m_points;
    }
    std::size_t Count() const { return Points().size(); }

private:
    std::int32_t OnCoord(void* endpoint)
    {
        KaPoint point;
        if (!static_cast<KasoIpcComm*>(endpoint)->GetRecKaPoint(point))
            return 0;
        std::lock_guard lock(m_lock);
        m_points.push_back(point);
        return 1;
    }

    mutable std::mutex m_lock;
    std::vector<KaPoint> m_points;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_connected = false;
    std::thread m_thread;
};

class PagesEndToEnd : public testing::Test {
protected:
    explicit PagesEndToEnd(InstrumentSimulator::Protocol protocol = InstrumentSimulator::Protocol::GeoCom,
                           const wchar_t* driver = L"" DRV_LEICA)
        : sim(protocol)
    {
        rig.StoreSettings([&](KaVemoAppSettings& s) {
            s.portName = string2wstring(sim.PortPath());
            s.driverPath = driver;
            s.writeLogFile = true;
            s.logFileName = rig.projects.WidePath("measurements.csv");
            s.manualId = true;
            s.pointId = 101;
            s.autoSave = false;
        });
    }

    // Runs the program with the station of the worked example oriented; the script ends the sheet.
    void Run(const std::function<void(CKaVemoApp&, CPropSheetMain&)>& script)
    {
        CKaVemoApp app(services);
        bool ran = false;
        services.SetSheetHook([&](CPropSheetMain& sheet) {
            ran = true;
            app.GetTheodolit()->SetStation(CVemoStandpunkt(L"S1", kTrueX, kTrueY, kTrueZ, kIh));
            app.GetTheodolit()->SetOrientation(KaVemoOrientation(kTruePhi, 1, 0, true));
            script(app, sheet);
            rig.answers = {kaplat::MessageBox::IdYes, kaplat::MessageBox::IdNo};
            sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
            if (sheet.isVisible()) {
                ADD_FAILURE() << "the sheet stayed open";
                sheet.EndDialog(ETSLayoutPropertySheet::IdCancel);
            }
        });
        app.InitInstance();
        EXPECT_TRUE(ran);
    }

    // ALL at the control point, whose answer the instrument keeps until the program gave it up: the no-answer
    // line (empty when it did not come); then the program waits long again.
    QString MeasureUnanswered(CKaVemoApp& app, CPropSheetMain& sheet, const ControlPoint& p, int linesBefore)
    {
        app.GetTheodolit()->SetAnswerTimeout(std::chrono::milliseconds(300));
        sim.HoldAnswers();
        sim.SetReading(ToReading(Observe(kTrueX, kTrueY, kTrueZ, kIh, kTruePhi, p.x, p.y, p.z, 0)));
        static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdAll))->click();
        const QString line = apptest::WaitForLine("nicht geantwortet", linesBefore);
        app.GetTheodolit()->SetAnswerTimeout(std::chrono::milliseconds(kPatienceMs));
        return line;
    }

    // Types the plane's name into the plane dialog and closes it with OK.
    static void NameThePlaneAndClose(CDlgDefineVemoSip& define, const char* name)
    {
        static_cast<QLineEdit*>(define.GetControl(CDlgDefineSip::IdName))->setText(name);
        for (auto* button : define.findChildren<QPushButton*>())
            if (button->text() == "OK")
                button->click();
        EXPECT_FALSE(define.isVisible());
    }
    // The project's one plane, named name; null (a failure told) when there is none or more than one.
    static const KaPlane* TheOnlyPlane(CKaVemoApp& app, const wchar_t* name)
    {
        KaPlaneList* planes = app.GetProject()->GetPlaneList();
        EXPECT_EQ(planes->Count(), 1);
        const KaPlane* plane = planes->Count() == 1 ? planes->First() : nullptr;
        if (plane) {
            EXPECT_EQ(plane->GetName(), name);
        }
        return plane;
    }

    KaQtPlatform platform{"KaVemo"};
    AppRig rig;
    InstrumentSimulator sim;
    CKaVemoQtServices services;
};

// REC cuts the sight with a plane (it has no distance), DIST and ALL measure polar; each becomes the control
// point of the worked example under the page's running number, one log line and one point for the plug-in.
TEST_F(PagesEndToEnd, RecDistAndAllBecomeProjectPointsLogLinesAndPluginPoints)
{
    ASSERT_TRUE(sim.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        PluginPeer plugin;
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.GetIpc()->IsConnected(); }, kPatienceMs));
        CPropPageMessung* page = sheet.GetMessungPage();
        ASSERT_EQ(app.GetTheodolit()->GetReceiver(), page->GetReceiverHandle());
        KaPlane wall;
        wall.SetId(1);
        wall.A() = 1;
        wall.D() = -kControlPoints[0].x;
        app.GetProject()->GetPlaneList()->Add(wall);
        page->SetReflectorHeight(kReflector);
        KaPointList* points = app.GetProject()->GetPointList();

        struct Step {
            int button;
            int mode;
            const ControlPoint& target;
            double reflector; // what the sight aims at above the point
        };
        const Step steps[] = {
            {CPropSheetMain::IdRec, 1, kControlPoints[0], 0},
            {CPropSheetMain::IdDist, 0, kControlPoints[1], kReflector},
            {CPropSheetMain::IdAll, 0, kControlPoints[2], kReflector},
        };
        int count = 0;
        for (const Step& step : steps) {
            static_cast<QAbstractButton*>(page->GetControl(step.mode == 1 ? CPropPageMessung::IdModePlane
                                                                           : CPropPageMessung::IdModePolar))
                ->click();
            const ControlPoint& p = step.target;
            sim.SetReading(ToReading(Observe(kTrueX, kTrueY, kTrueZ, kIh, kTruePhi, p.x, p.y, p.z, step.reflector)));
            static_cast<QAbstractButton*>(sheet.GetControl(step.button))->click();
            ++count;
            ASSERT_TRUE(QTest::qWaitFor([&] { return plugin.Count() == std::size_t(count); }, kPatienceMs))
                << "button " << step.button << ", boxes: " << rig.Entries("box").size() << ", points "
                << points->Count() << ", connected " << app.GetIpc()->IsConnected() << " send "
                << int(app.GetIpc()->GetLastSendResult());
            const unsigned id = 100u + unsigned(count);
            const KaPoint* stored = points->Find(id);
            ASSERT_NE(stored, nullptr) << id;
            EXPECT_NEAR(stored->x, p.x, 1e-3) << id;
            EXPECT_NEAR(stored->y, p.y, 1e-3) << id;
            EXPECT_NEAR(stored->z, p.z, 1e-3) << id;
            const KaPoint sent = plugin.Points().back();
            EXPECT_EQ(sent.GetId(), id);
            EXPECT_NEAR(sent.x, p.x, 1e-3) << id;
            EXPECT_NEAR(sent.z, p.z, 1e-3) << id;
        }
        EXPECT_EQ(points->Count(), 3);
        EXPECT_TRUE(rig.Entries("box").empty());
        EXPECT_EQ(Lines(ReadFile(rig.projects.Path("measurements.csv"))).size(), 3u);
    });
    EXPECT_EQ(rig.StoredSettings().pointId, 104u) << "the next number is kept";
}

// The surveyor measures ALL, the GeoCOM instrument keeps its answer past the wait, the message window says so;
// the surveyor aims anew and measures again, and the old answer comes late, right before the new one: it is
// told as ignored, and the project and the drawing get the new aim's point alone.
TEST_F(PagesEndToEnd, ALateGeoComAnswerIsToldAndOnlyTheNewAimBecomesAPoint)
{
    ASSERT_TRUE(sim.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        PluginPeer plugin;
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.GetIpc()->IsConnected(); }, kPatienceMs));
        KaPointList* points = app.GetProject()->GetPointList();
        auto* all = static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdAll));
        const int before = int(apptest::MessageLines().size());
        const QString noAnswer = MeasureUnanswered(app, sheet, kControlPoints[0], before);
        ASSERT_FALSE(noAnswer.isEmpty());

        const ControlPoint& aim = kControlPoints[1];
        sim.SetReading(ToReading(Observe(kTrueX, kTrueY, kTrueZ, kIh, kTruePhi, aim.x, aim.y, aim.z, 0)));
        all->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sim.HeldAnswers() == 2; }, kPatienceMs));
        ASSERT_EQ(sim.ReleaseAnswers(), 2u);
        ASSERT_TRUE(QTest::qWaitFor([&] { return plugin.Count() == 1; }, kPatienceMs));
        const QString late = apptest::WaitForLine("verspätet", before);
        EXPECT_FALSE(late.isEmpty());
        std::cout << "no answer: " << noAnswer.toStdString() << "\nlate: " << late.toStdString() << '\n';
        ASSERT_EQ(points->Count(), 1);
        EXPECT_NEAR(points->First()->x, aim.x, 1e-3);
        EXPECT_NEAR(points->First()->y, aim.y, 1e-3);
        EXPECT_EQ(plugin.Points().front().GetId(), points->First()->GetId());
        EXPECT_EQ(apptest::MessageLines().size(), before + 2) << "the no-answer line and the late line, no other";
    });
}

// Replies that cannot be a measurement give no point: the instrument's error is reported by its return code, an
// impossible value is named in the message window, once (the measurement page adds no line of its own); the
// next good reply is a point.
TEST_F(PagesEndToEnd, RepliesWithErrorsOrImpossibleValuesGiveNoPointAndAreTold)
{
    ASSERT_TRUE(sim.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaPointList* points = app.GetProject()->GetPointList();
        auto* all = static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdAll));
        const int before = int(apptest::MessageLines().size());
        const ControlPoint& p = kControlPoints[0];
        const InstrumentSimulator::Reading good = ToReading(Observe(kTrueX, kTrueY, kTrueZ, kIh, kTruePhi, p.x, p.y, p.z, 0));
        const struct {
            double hz; // gon, 0 for the good reading's
            double distance;
            int rpc;
            const char* told;
        } replies[] = {{0, 18, 1292, "TMC_DIST_ERROR"},
                       {0, -5, 0, "nicht verwendbare Messwerte gesendet (Schrägstrecke -5 m)"},
                       {0, 1e300, 0, "nicht verwendbare Messwerte gesendet (Schrägstrecke 1e+300 m)"},
                       {1e300, good.distance, 0, "nicht verwendbare Messwerte gesendet (Hz 1e+300 gon)"}};
        int lines = before;
        for (const auto& r : replies) {
            InstrumentSimulator::Reading reading = good;
            reading.hz = r.hz != 0 ? r.hz : good.hz;
            reading.distance = r.distance;
            sim.SetReading(reading);
            sim.SetGeoComCodes(0, r.rpc);
            all->click();
            const QString line = apptest::WaitForLine(QString::fromUtf8(r.told), lines);
            ASSERT_FALSE(line.isEmpty()) << r.told << ": " << apptest::MessageLines().join("\n").toStdString();
            std::cout << line.toStdString() << '\n';
            lines = int(apptest::MessageLines().size());
        }
        sim.SetGeoComCodes(0, 0);
        sim.SetReading(good);
        all->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return points->Count() == 1; }, kPatienceMs)) << "only the good reply";
        // The four replies told once each, and that no drawing took the point: no plug-in runs here.
        EXPECT_EQ(apptest::MessageLines().size(), before + 5) << apptest::MessageLines().join("\n").toStdString();
    });
}

// GSI records the instrument sends on its own arrive with every digit and their sign: a GSI-16 slope distance
// of 12 345.6789 m (in 1/10 mm) and a reflector height of -1.5 m, GSI-16 and GSI-8, as the measurement log
// shows them; the points are stored.
TEST_F(PagesEndToEnd, GsiValuesArriveWithTheirSignAndEveryDigit)
{
    ASSERT_TRUE(sim.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain&) {
        KaPointList* points = app.GetProject()->GetPointList();
        const int before = int(apptest::MessageLines().size());
        ASSERT_TRUE(sim.Send("*110001+0000000000000017 21.322+0000000010000000 22.322+0000000010000000 "
                             "31..06+0000000123456789 87..10-0000000000001500 \r\n"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return points->Count() == 1; }, kPatienceMs));
        ASSERT_TRUE(sim.Send("110002+00000018 21.322+20000000 22.322+10000000 31..00+00012345 87..10-00001500 \r\n"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return points->Count() == 2; }, kPatienceMs));
        const std::vector<std::string> log = Lines(ReadFile(rig.projects.Path("measurements.csv")));
        ASSERT_EQ(log.size(), 2u);
        std::cout << log[0] << '\n' << log[1] << '\n';
        EXPECT_NE(log[0].find("12345.6789"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("-1.5000"), std::string::npos) << log[0];
        EXPECT_NE(log[1].find("12.3450"), std::string::npos) << log[1];
        EXPECT_NE(log[1].find("-1.5000"), std::string::npos) << log[1];
        // Nothing refused or missing: the one line says that no drawing took the points (no plug-in runs here).
        EXPECT_EQ(int(apptest::MessageLines().size()), before + 1) << apptest::MessageLines().join("\n").toStdString();
    });
}

// Measured points while no drawing takes them stay in the project; the message window says so once, and once
// more when a drawing takes them again.
TEST_F(PagesEndToEnd, PointsNotReachingADrawingAreToldOnceAndWhenOneTakesThemAgain)
{
    ASSERT_TRUE(sim.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaPointList* points = app.GetProject()->GetPointList();
        auto* all = static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdAll));
        const int before = int(apptest::MessageLines().size());
        const auto measure = [&](int count) {
            const ControlPoint& p = kControlPoints[count % 3];
            sim.SetReading(ToReading(Observe(kTrueX, kTrueY, kTrueZ, kIh, kTruePhi, p.x, p.y, p.z, 0)));
            all->click();
            return QTest::qWaitFor([&] { return points->Count() == count; }, kPatienceMs);
        };
        ASSERT_FALSE(app.GetIpc()->IsConnected());
        ASSERT_TRUE(measure(1));
        ASSERT_TRUE(measure(2));
        const QString notReaching = apptest::WaitForLine("erreichen keine Zeichnung", before);
        ASSERT_FALSE(notReaching.isEmpty());
        EXPECT_EQ(apptest::MessageLines().size(), before + 1);

        PluginPeer plugin;
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.GetIpc()->IsConnected(); }, kPatienceMs));
        ASSERT_TRUE(measure(3));
        ASSERT_TRUE(measure(4));
        const QString again = apptest::WaitForLine("wieder", before);
        ASSERT_FALSE(again.isEmpty());
        EXPECT_TRUE(again.contains(" 2 Punkte hat sie nicht erhalten")) << again.toStdString();
        std::cout << notReaching.toStdString() << '\n' << again.toStdString() << '\n';
        EXPECT_EQ(plugin.Count(), 2u);
        EXPECT_EQ(apptest::MessageLines().size(), before + 2);
    });
}

// Types text into a field of the measurement page as the surveyor does, without ending the entry.
void TypeInto(CPropPageMessung* page, int id, const char* text)
{
    auto* edit = static_cast<QLineEdit*>(page->GetControl(id));
    edit->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(edit->window(), kPatienceMs));
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// Ends the entry of a field: Tab moves on to the next one.
void EndEntry(CPropPageMessung* page, int id)
{
    auto* edit = static_cast<QLineEdit*>(page->GetControl(id));
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_FALSE(edit->hasFocus());
}

// A measurement taken while a field of the page is refused waits in the queue, and the page says so, with the
// field's message shown once: no point, no log line, no point number used up yet. Once the field is mended
// (its entry ended), that measurement becomes exactly one point with the mended height, and the fields read
// after the refused one count too.
TEST_F(PagesEndToEnd, AMeasurementWaitsForARefusedFieldAndIsEvaluatedOnceItIsMended)
{
    ASSERT_TRUE(sim.Ok());
    const kasotest::ScopedUserLocale user(kasotest::GermanUser());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        PluginPeer plugin;
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.GetIpc()->IsConnected(); }, kPatienceMs));
        CPropPageMessung* page = sheet.GetMessungPage();
        auto* note = static_cast<QLabel*>(page->GetControl(CPropPageMessung::IdWaitingNote));
        ASSERT_NE(note, nullptr);
        EXPECT_FALSE(note->isVisibleTo(page));
        TypeInto(page, CPropPageMessung::IdOffsetZ, "0,5");
        TypeInto(page, CPropPageMessung::IdReflectorHeight, "12,5");
        const ControlPoint& p = kControlPoints[0];
        const double mended = 1.3;
        sim.SetReading(ToReading(Observe(kTrueX, kTrueY, kTrueZ, kIh, kTruePhi, p.x, p.y, p.z, mended)));
        static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdAll))->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.Entries("box").empty(); }, kPatienceMs));
        const apptest::Log refused{"box Geben Sie eine Zahl zwischen -10 und 10 m ein."};
        EXPECT_EQ(rig.Entries("box"), refused);
        EXPECT_EQ(app.GetTheodolit()->GetMeasurementCount(), 1) << "kept for the mended field";
        EXPECT_EQ(page->GetWaitingCount(), 1);
        EXPECT_TRUE(note->isVisibleTo(page));
        EXPECT_NE(note->text().indexOf("warten: 1"), -1) << note->text().toStdString();
        EXPECT_TRUE(app.GetProject()->GetPointList()->IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(rig.projects.Path("measurements.csv")));
        EXPECT_EQ(page->GetEvaluator().GetFields().nextId, 101u);
        EXPECT_TRUE(page->GetControl(CPropPageMessung::IdReflectorHeight)->hasFocus()) << "the field that said no";

        // Another field's entry ended while the refused one is still wrong: still waiting, no second message.
        TypeInto(page, CPropPageMessung::IdOffsetX, "0");
        EndEntry(page, CPropPageMessung::IdOffsetX);
        EXPECT_EQ(page->GetWaitingCount(), 1);
        TypeInto(page, CPropPageMessung::IdReflectorHeight, "1,3");
        EndEntry(page, CPropPageMessung::IdReflectorHeight);
        ASSERT_TRUE(QTest::qWaitFor([&] { return plugin.Count() == 1; }, kPatienceMs));
        KaPointList* points = app.GetProject()->GetPointList();
        EXPECT_EQ(points->Count(), 1);
        const KaPoint* stored = points->Find(101u);
        ASSERT_NE(stored, nullptr);
        EXPECT_NEAR(stored->x, p.x, 1e-3);
        EXPECT_NEAR(stored->y, p.y, 1e-3);
        EXPECT_NEAR(stored->z, p.z + 0.5, 1e-3) << "the mended height, and the offset typed after it";
        EXPECT_NEAR(plugin.Points()[0].z, p.z + 0.5, 1e-3);
        EXPECT_EQ(Lines(ReadFile(rig.projects.Path("measurements.csv"))).size(), 1u);
        EXPECT_EQ(app.GetTheodolit()->GetMeasurementCount(), 0);
        EXPECT_FALSE(note->isVisibleTo(page));
        EXPECT_EQ(rig.Entries("box"), refused) << "no further message";
        EXPECT_DOUBLE_EQ(page->GetReflectorHeight(), mended);
    });
}

// Measurements that come while the fields are refused join the waiting ones without a message each; the
// surveyor may discard them, and the next measurement is judged afresh.
TEST_F(PagesEndToEnd, WaitingMeasurementsAreDiscardedOnlyByChoice)
{
    ASSERT_TRUE(sim.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        CPropPageMessung* page = sheet.GetMessungPage();
        TypeInto(page, CPropPageMessung::IdOffsetY, "abc");
        sim.SetReading(ToReading(ObserveControlPoint(kControlPoints[1])));
        auto* all = static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdAll));
        auto* note = static_cast<QLabel*>(page->GetControl(CPropPageMessung::IdWaitingNote));
        for (const char* waiting : {"warten: 1", "warten: 2"}) {
            all->click();
            // The page has taken the measurement's announcement once its note counts it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return note->isVisibleTo(page) && note->text().contains(waiting); },
                                        kPatienceMs))
                << waiting << ": " << note->text().toStdString();
        }
        EXPECT_EQ(page->GetWaitingCount(), 2);
        EXPECT_EQ(rig.Entries("box"), apptest::Log{"box Geben Sie eine Zahl ein."});
        auto* discard = static_cast<QAbstractButton*>(page->GetControl(CPropPageMessung::IdDiscardWaiting));
        ASSERT_TRUE(discard->isVisibleTo(page));
        discard->click();
        EXPECT_EQ(app.GetTheodolit()->GetMeasurementCount(), 0);
        EXPECT_FALSE(note->isVisibleTo(page));
        EXPECT_FALSE(discard->isVisibleTo(page));
        TypeInto(page, CPropPageMessung::IdOffsetY, "0");
        EndEntry(page, CPropPageMessung::IdOffsetY);
        EXPECT_TRUE(app.GetProject()->GetPointList()->IsEmpty()) << "nothing discarded comes back";
        all->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.GetProject()->GetPointList()->Count() == 1; }, kPatienceMs));
        EXPECT_EQ(rig.Entries("box").size(), 1u);
    });
}

// A reflector held upside down against a ceiling: a height of -1.5 m puts the point 1.5 m above the prism.
TEST_F(PagesEndToEnd, ANegativeReflectorHeightPutsThePointAboveThePrism)
{
    ASSERT_TRUE(sim.Ok());
    const kasotest::ScopedUserLocale user(kasotest::GermanUser());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        CPropPageMessung* page = sheet.GetMessungPage();
        TypeInto(page, CPropPageMessung::IdReflectorHeight, "-1,5");
        EndEntry(page, CPropPageMessung::IdReflectorHeight);
        const ControlPoint& p = kControlPoints[2];
        const double prismZ = p.z - 1.5;
        sim.SetReading(ToReading(Observe(kTrueX, kTrueY, kTrueZ, kIh, kTruePhi, p.x, p.y, prismZ, 0)));
        static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdAll))->click();
        KaPointList* points = app.GetProject()->GetPointList();
        ASSERT_TRUE(QTest::qWaitFor([&] { return points->Count() == 1 || !rig.Entries("box").empty(); }, kPatienceMs));
        EXPECT_TRUE(rig.Entries("box").empty());
        ASSERT_EQ(points->Count(), 1);
        EXPECT_NEAR(points->First()->z, prismZ + 1.5, 1e-3);
        EXPECT_NEAR(points->First()->x, p.x, 1e-3);
        EXPECT_EQ(static_cast<QLineEdit*>(page->GetControl(CPropPageMessung::IdReflectorHeight))->text(), "-1.500 m");
    });
}

// A measurement typed by hand counts with the reflector and station heights typed with it; without them the
// page's reflector height and the station's instrument height count. The station line shows no "-0.000".
TEST_F(PagesEndToEnd, TheManualMeasurementsHeightsCountAndTheStationLineShowsNoMinusZero)
{
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaTheodolit* instrument = app.GetTheodolit();
        instrument->SetStation(CVemoStandpunkt(L"S0", 10, -1e-9, 0, 1.6));
        instrument->SetOrientation(KaVemoOrientation(0, 1, 0, true));
        CPropPageMessung* page = sheet.GetMessungPage();
        ASSERT_TRUE(sheet.SetActivePage(sheet.GetStandpunktPage()));
        ASSERT_TRUE(sheet.SetActivePage(page));
        EXPECT_EQ(static_cast<QLabel*>(page->GetControl(CPropPageMessung::IdStation))->text(),
                  "S0  [X=10.000  Y=0.000  Z=0.000]");
        page->SetReflectorHeight(0.25);

        CDlgVemoFake dialog(&sheet, instrument);
        dialog.CreateWindow();
        const auto type = [&](int id, const char* text) {
            auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
            ASSERT_NE(edit, nullptr) << id;
            edit->setText(text);
            emit edit->textEdited(text); // ticks its value, or clears it when empty
        };
        type(CDlgVemoFake::IdHz, "100");
        type(CDlgVemoFake::IdV, "100"); // a level sight: Z is the heights' sum alone
        type(CDlgVemoFake::IdDistance, "10");
        KaPointList* points = app.GetProject()->GetPointList();
        const struct {
            const char* reflector; // typed in the dialog, "" for none
            const char* station;
            double z;
        } cases[] = {
            {"1.5", "1.2", 1.2 - 1.5},
            {"-1.5", "", 1.6 + 1.5},
            {"", "", 1.6 - 0.25},
        };
        int count = 0;
        for (const auto& c : cases) {
            type(CDlgVemoFake::IdReflHeight, c.reflector);
            type(CDlgVemoFake::IdStationHeight, c.station);
            dialog.OnInject();
            ++count;
            ASSERT_TRUE(QTest::qWaitFor([&] { return points->Count() == count; }, kPatienceMs)) << c.reflector;
            EXPECT_NEAR(points->Find(100u + unsigned(count))->z, c.z, 1e-9) << c.reflector << " / " << c.station;
        }
        EXPECT_EQ(instrument->GetStation().GetInstrumentHeight(), 1.6) << "the station keeps its own";
        EXPECT_DOUBLE_EQ(page->GetReflectorHeight(), 0.25);
        EXPECT_TRUE(rig.Entries("box").empty());
    });
}

// The stake-out page turns the instrument with the reading of the worked example, brought into one turn
// (1098 gon before), and shows the differences of a check measurement to the target.
TEST_F(PagesEndToEnd, StakeOutPointsTheInstrumentAndShowsTheCheckMeasurement)
{
    ASSERT_TRUE(sim.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaTheodolit* instrument = app.GetTheodolit();
        instrument->SetStation(CVemoStandpunkt(L"S2", 0, 0, 0, 0));
        instrument->SetOrientation(KaVemoOrientation(399 * kGon, 1, 0, true));
        const double direction = -199 * kGon;
        app.GetProject()->GetPointList()->Add(KaPoint(1, 5, 5, 0));
        app.GetProject()->GetPointList()->Add(KaPoint(7, 10 * std::cos(direction), 10 * std::sin(direction), 0))
            ->SetFlag(4);
        CPropPageAbsteckung* page = sheet.GetAbsteckungPage();
        ASSERT_TRUE(sheet.SetActivePage(page));
        ASSERT_EQ(page->GetStakeOutList()->Count(), 1) << "the active point";
        EXPECT_EQ(instrument->GetReceiver(), page->GetReceiverHandle());

        sim.ClearReceived();
        auto* list = static_cast<CListCtrlEx*>(page->GetControl(CPropPageAbsteckung::IdList));
        list->SelectLine(0, true);
        EXPECT_NEAR(page->GetHorizontalAngleGon(), 298, 1e-9);
        EXPECT_NEAR(page->GetVerticalAngleGon(), 100, 1e-9);
        EXPECT_TRUE(sim.WaitForReceived(":4.680973,1.570796,0,0,0", std::chrono::milliseconds(kPatienceMs)))
            << sim.Received();
        EXPECT_EQ(static_cast<QLineEdit*>(page->GetControl(CPropPageAbsteckung::IdHz))->text(), "298.0000 [gon]");

        sim.SetReading({298, 100, 10.02, 0});
        static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdAll))->click();
        const KaPoint* target = page->GetStakeOutList()->First();
        ASSERT_TRUE(QTest::qWaitFor([&] { return target->dx != 0; }, kPatienceMs));
        // The reply carries the angles in radian to six decimals.
        EXPECT_NEAR(target->dx, 0.02 * std::cos(direction), 1e-5);
        EXPECT_NEAR(target->dy, 0.02 * std::sin(direction), 1e-5);
        EXPECT_NEAR(target->dz, 0, 1e-5);
        // In millimetres, as the list shows the differences.
        EXPECT_EQ(static_cast<QLineEdit*>(page->GetControl(CPropPageAbsteckung::IdDx))->text(),
                  QString::asprintf("%.1f [mm]", 20 * std::cos(direction)));
        EXPECT_EQ(app.GetProject()->GetPointList()->Count(), 2) << "a check measurement stores no point";

        ASSERT_TRUE(sheet.SetActivePage(sheet.GetMessungPage()));
        EXPECT_EQ(instrument->GetReceiver(), sheet.GetMessungPage()->GetReceiverHandle());
    });
}

// A check measurement while the reflector height holds no number is refused with the message: the target
// keeps its differences, and the measurement does not count for a later check.
TEST_F(PagesEndToEnd, StakeOutRefusesACheckMeasurementWhileAFieldIsNoNumber)
{
    ASSERT_TRUE(sim.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaTheodolit* instrument = app.GetTheodolit();
        instrument->SetStation(CVemoStandpunkt(L"S2", 0, 0, 0, 0));
        instrument->SetOrientation(KaVemoOrientation(0, 1, 0, true));
        app.GetProject()->GetPointList()->Add(KaPoint(7, 10, 0, 0))->SetFlag(4);
        CPropPageAbsteckung* page = sheet.GetAbsteckungPage();
        ASSERT_TRUE(sheet.SetActivePage(page));
        static_cast<CListCtrlEx*>(page->GetControl(CPropPageAbsteckung::IdList))->SelectLine(0, true);
        auto* reflector = static_cast<QLineEdit*>(page->GetControl(CPropPageAbsteckung::IdReflectorHeight));
        reflector->setText("abc");
        sim.SetReading({100, 100, 10.02, 0});
        auto* all = static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdAll));
        all->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.Entries("box").empty(); }, kPatienceMs));
        EXPECT_EQ(rig.Entries("box"), apptest::Log{"box Geben Sie eine Zahl ein."});
        const KaPoint* target = page->GetStakeOutList()->First();
        EXPECT_EQ(target->dx, 0);
        EXPECT_EQ(instrument->GetMeasurementCount(), 0) << "refused, not kept for the next check";

        reflector->setText("0");
        sim.SetReading({100, 100, 10.03, 0});
        all->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return target->dx != 0; }, kPatienceMs));
        EXPECT_NEAR(target->dx, 0.03, 1e-5) << "this measurement's";
    });
}

// A coordinate file of 100000 points imports into the project, fills the list (rows asked on demand) and
// saves again; the selection text follows the marks.
TEST_F(PagesEndToEnd, PointsPageImportsListsAndSavesAHundredThousandPoints)
{
    const std::wstring source = rig.projects.WidePath("big.coo");
    {
        // Number, control digits, x, y, z.
        std::ofstream big(wstring2string(source));
        for (unsigned id = 1; id <= 100000; ++id)
            big << id << " 0 " << id * 0.01 << ' ' << 5000 - id * 0.02 << " 0.5\n";
        ASSERT_TRUE(big.good());
    }
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        CPropPagePunkte* page = sheet.GetPunktePage();
        ASSERT_TRUE(sheet.SetActivePage(page));
        rig.chosenFile = source;
        page->OnImportCoo();
        KaPointList* points = app.GetProject()->GetPointList();
        ASSERT_EQ(points->Count(), 100000);
        auto* list = static_cast<CListCtrlEx*>(page->GetControl(CPropPagePunkte::IdList));
        EXPECT_EQ(list->GetItemCount(), 100000);
        EXPECT_EQ(list->model()->index(99999, 0).data().toString(), "100000");

        auto* selection = static_cast<QLineEdit*>(page->GetControl(CPropPagePunkte::IdSelection));
        selection->setText("3, 99999");
        EXPECT_TRUE(points->Find(99999u)->IsFlagSet(4));
        EXPECT_EQ(selection->text(), "3, 99999") << "the typed text stays";

        const std::wstring saved = rig.projects.WidePath("saved.coo");
        rig.chosenFile = saved;
        page->OnSaveAs();
        KaPointList back;
        EXPECT_TRUE(ReadCooOrGSIFile(saved, back));
        EXPECT_EQ(back.Count(), 100000);
    });
}

// Importing a coordinate file with garbage in it takes the good lines only and tells the others in one
// message, the first ten by line and the rest counted; a file of 2D points is told once.
TEST_F(PagesEndToEnd, PointsPageImportTellsTheLinesThatGiveNoPoint)
{
    const std::wstring source = rig.projects.WidePath("teils.coo");
    {
        std::ofstream file(wstring2string(source));
        file << "1 0 1 2 3\n";
        for (int i = 0; i < 12; ++i)
            file << 100 + i << " 0 x 2 3\n";
        file << "2 0 4 5 6\n";
    }
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        CPropPagePunkte* page = sheet.GetPunktePage();
        ASSERT_TRUE(sheet.SetActivePage(page));
        rig.chosenFile = source;
        rig.log.clear();
        page->OnImportCoo();
        std::vector<unsigned int> ids;
        for (const KaPoint* point = app.GetProject()->GetPointList()->First(); point; point = point->NextConst())
            ids.push_back(point->GetId());
        EXPECT_EQ(ids, (std::vector<unsigned int>{1, 2}));
        const apptest::Log boxes = rig.Entries("box");
        ASSERT_EQ(boxes.size(), 1u) << "one message";
        const std::string& box = boxes.front();
        EXPECT_EQ(box.rfind("box Nicht jede Zeile der Punktdatei ergab einen Punkt.\n\"" + wstring2string(source)
                                + "\", Zeile 2: \"x\" in Spalte 3 ist keine Zahl; der Punkt wurde nicht übernommen.\n",
                            0),
                  0u)
            << box;
        EXPECT_NE(box.find("Zeile 11: "), std::string::npos) << box;
        EXPECT_EQ(box.find("Zeile 12: "), std::string::npos) << box;
        EXPECT_EQ(box.substr(box.rfind('\n')), "\n\"" + wstring2string(source) + "\": 2 weitere Zeilen ergaben keinen Punkt.");
        // A file of 2D points gives no point and one sentence on what the file holds, not one per line.
        const std::wstring plan = rig.projects.WidePath("grundriss.txt");
        std::ofstream(wstring2string(plan)) << "1 10.5 20.5\n2 11 21\n3 12.25 22\n";
        rig.chosenFile = plan;
        rig.log.clear();
        page->OnImportCoo();
        EXPECT_EQ(app.GetProject()->GetPointList()->Count(), 2);
        EXPECT_EQ(rig.Entries("box"), apptest::Log{"box Nicht jede Zeile der Punktdatei ergab einen Punkt.\n\""
                                                   + wstring2string(plan)
                                                   + "\" enthält 2D-Punkte: Jede Zeile hat nur Punktnummer, X und Y, "
                                                     "eine Punktdatei aber 5 Spalten; es wurde kein Punkt übernommen."});
    });
}

// "Punkte speichern unter..." into a folder where no file may be made shows why the points were not saved and
// leaves the folder as it was. Root may write anywhere: the folder is then made immutable.
TEST_F(PagesEndToEnd, PointsPageSaveAsIntoAFolderWithoutWritePermissionShowsTheMessage)
{
    const std::string folder = rig.projects.Path("Archiv");
    std::filesystem::create_directory(folder);
    const ScopedUnwritableFolder unwritable(folder);
    if (!unwritable.IsUnwritable())
        GTEST_SKIP() << "neither the permissions nor the immutable flag keep this process from writing in " << folder;
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        app.GetProject()->GetPointList()->Add(KaPoint(1, 1, 2, 3));
        CPropPagePunkte* page = sheet.GetPunktePage();
        ASSERT_TRUE(sheet.SetActivePage(page));
        rig.chosenFile = string2wstring(folder + "/punkte.coo");
        rig.log.clear();
        page->OnSaveAs();
        const apptest::Log boxes = rig.Entries("box");
        ASSERT_EQ(boxes.size(), 1u) << "one message";
        EXPECT_EQ(boxes[0].rfind("box Die Punkte konnten nicht gespeichert werden.\n\"" + folder
                                     + "/punkte.coo\" konnte nicht geschrieben werden (Anlegen: ",
                                 0),
                  0u)
            << boxes[0];
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    });
}

// A path under a file and a full disk are told the same way, each with its reason.
TEST_F(PagesEndToEnd, PointsPageSaveAsTellsEachFailedSaveWithItsReason)
{
    const std::string file = rig.projects.Path("Liste.txt");
    std::ofstream(file) << "kein Ordner\n";
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        for (unsigned int id = 1; id <= 50; ++id)
            app.GetProject()->GetPointList()->Add(KaPoint(id, id * 1.5, 2, 3));
        CPropPagePunkte* page = sheet.GetPunktePage();
        ASSERT_TRUE(sheet.SetActivePage(page));
        rig.log.clear();
        rig.chosenFile = string2wstring(file + "/punkte.coo");
        page->OnSaveAs();
        rig.chosenFile = rig.projects.WidePath("voll.coo");
        {
            const ScopedFileSizeLimit limit(256);
            ASSERT_TRUE(limit.IsSet());
            page->OnSaveAs();
        }
        const std::string full = rig.projects.Path("voll.coo");
        EXPECT_EQ(rig.Entries("box"),
                  (apptest::Log{"box Die Punkte konnten nicht gespeichert werden.\n\"" + file
                                    + "/punkte.coo\" konnte nicht geschrieben werden (Anlegen: ein Teil des Pfades ist "
                                      "kein Ordner); die bisherigen Dateien bleiben erhalten.\n\""
                                    + file
                                    + "/punkte.coo2\" konnte nicht geschrieben werden (Anlegen: ein Teil des Pfades "
                                      "ist kein Ordner); die bisherigen Dateien bleiben erhalten.",
                                "box Die Punkte konnten nicht gespeichert werden.\n\"" + full
                                    + "\" konnte nicht geschrieben werden (Schreiben: Datei zu groß); die bisherigen "
                                      "Dateien bleiben erhalten.\n\""
                                    + full + "2\" konnte nicht geschrieben werden (Schreiben: Datei zu groß); die "
                                             "bisherigen Dateien bleiben erhalten."}));
        EXPECT_FALSE(std::filesystem::exists(full));
    });
}

// Saving the points over the project's own point file saves the project: its files keep one stamp, and
// opening the project again reports no files of different saves.
TEST_F(PagesEndToEnd, PointsPageSavingOverTheProjectsPointFileSavesTheProject)
{
    const std::wstring project = rig.MakeProject("Bau.vpx", {KaPoint(1, 1, 2, 3), KaPoint(2, 4, 5, 6)});
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        ASSERT_EQ(app.OpenProject(project.c_str()), 0);
        app.GetProject()->GetPointList()->Add(KaPoint(3, 7, 8, 9));
        CPropPagePunkte* page = sheet.GetPunktePage();
        ASSERT_TRUE(sheet.SetActivePage(page));
        rig.log.clear();
        rig.chosenFile = rig.projects.WidePath("Bau.COO");
        page->OnSaveAs();
        EXPECT_TRUE(rig.Entries("box").empty());
        EXPECT_FALSE(app.GetProject()->IsModified());
    });
    KaVemoAppSettings settings;
    CVemoProject reopened(&settings);
    ASSERT_EQ(reopened.Load(project.c_str(), true), CVemoProject::LoadOk);
    EXPECT_TRUE(reopened.GetProblems().empty()) << wstring2string(KaVemoProblemLines(reopened.GetProblems()));
    EXPECT_EQ(reopened.GetPointList()->Count(), 3);
}

// In a new project, "Punkte speichern unter..." to "A.coo" beside project A ("A.COO", "A.coo2") asks before
// it replaces A's partner file; No leaves project A as it was, Yes writes "A.coo" and "A.coo2", never
// "A.COO".
TEST_F(PagesEndToEnd, PointsPageSaveAsAsksBeforeReplacingAnotherProjectsFile)
{
    rig.MakeProject("A.vpx", {KaPoint(1, 1, 2, 3), KaPoint(2, 4, 5, 6), KaPoint(3, 1, 1, 1), KaPoint(4, 2, 2, 2),
                              KaPoint(5, 3, 3, 3)});
    const std::string coo = projecttest::Content(rig.projects.Path("A.COO"));
    const std::string coo2 = projecttest::Content(rig.projects.Path("A.coo2"));
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        app.GetProject()->GetPointList()->Add(KaPoint(1, 10, 20, 30));
        app.GetProject()->GetPointList()->Add(KaPoint(2, 40, 50, 60));
        CPropPagePunkte* page = sheet.GetPunktePage();
        ASSERT_TRUE(sheet.SetActivePage(page));
        rig.chosenFile = rig.projects.WidePath("A.coo");
        const std::string question = "box Diese Dateien gehören nicht zum geöffneten Projekt:\n\""
                                     + rig.projects.Path("A.coo2") + "\"\nSollen sie überschrieben werden?";
        rig.log.clear();
        rig.answers = {kaplat::MessageBox::IdNo};
        page->OnSaveAs();
        EXPECT_EQ(rig.Entries("box"), apptest::Log{question});
        EXPECT_EQ(projecttest::Content(rig.projects.Path("A.coo2")), coo2);
        EXPECT_FALSE(std::filesystem::exists(rig.projects.Path("A.coo")));

        rig.log.clear();
        rig.answers = {kaplat::MessageBox::IdYes};
        page->OnSaveAs();
        EXPECT_EQ(rig.Entries("box"), apptest::Log{question});
        EXPECT_EQ(projecttest::Content(rig.projects.Path("A.COO")), coo) << "another file than A.coo";
        KaPointList back;
        ASSERT_TRUE(ReadCooOrGSIFile(rig.projects.WidePath("A.coo"), back));
        EXPECT_EQ(back.Count(), 2);
    });
}

// An import that takes no point says why: a folder, a link to nothing, an empty file, each with its path.
TEST_F(PagesEndToEnd, PointsPageImportThatReadsNothingSaysWhy)
{
    const std::string folder = rig.projects.Path("Ordner.coo");
    std::filesystem::create_directory(folder);
    const std::string dangling = rig.projects.Path("weg.coo");
    std::filesystem::create_symlink(rig.projects.Path("gibt-es-nicht.coo"), dangling);
    const std::string empty = rig.projects.Path("leer.coo");
    std::ofstream(empty).flush();
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        CPropPagePunkte* page = sheet.GetPunktePage();
        ASSERT_TRUE(sheet.SetActivePage(page));
        const struct {
            std::string file;
            std::string box;
        } cases[] = {
            {folder, "box Die Datei \"" + folder
                         + "\" konnte nicht gelesen werden (das Ziel ist ein Ordner); es wurde kein Punkt übernommen."},
            {dangling, "box Die Datei \"" + dangling
                           + "\" konnte nicht gelesen werden (Datei oder Ordner nicht vorhanden); es wurde kein Punkt "
                             "übernommen."},
            {empty, "box Die Datei \"" + empty + "\" enthält keinen Punkt; es wurde kein Punkt übernommen."},
        };
        for (const auto& c : cases) {
            rig.log.clear();
            rig.chosenFile = string2wstring(c.file);
            page->OnImportCoo();
            EXPECT_EQ(rig.Entries("box"), apptest::Log{c.box});
        }
        EXPECT_EQ(app.GetProject()->GetPointList()->Count(), 0);
    });
    // A file this process may not read (root reads every file) is told with a reason about reading.
    EXPECT_EQ(KaVemoReadFailure(EACCES), L"keine Leseberechtigung");
}

// Turning the instrument towards a point needs an orientation; without one the page says so and sends
// nothing.
TEST_F(PagesEndToEnd, PointsPagePositionsTheInstrumentOnlyWhenOriented)
{
    ASSERT_TRUE(sim.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaTheodolit* instrument = app.GetTheodolit();
        instrument->SetStation(CVemoStandpunkt(L"S2", 0, 0, 0, 0));
        app.GetProject()->GetPointList()->Add(KaPoint(7, 0, 10, 0));
        app.GetProject()->GetPointList()->Add(KaPoint(8, 5, 10, 0));
        CPropPagePunkte* page = sheet.GetPunktePage();
        ASSERT_TRUE(sheet.SetActivePage(page));
        auto* list = static_cast<CListCtrlEx*>(page->GetControl(CPropPagePunkte::IdList));
        list->SelectLine(0, true);
        list->SelectLine(1, true);
        {
            const std::unique_ptr<QMenu> menu(page->CreateOptionsMenu());
            const QList<QAction*> actions = menu->actions();
            ASSERT_EQ(actions.size(), 7);
            EXPECT_FALSE(actions[4]->isEnabled()) << "two rows selected";
            EXPECT_FALSE(actions[6]->isEnabled());
        }
        list->SelectLine(1, false);
        sim.ClearReceived();
        page->OnPositionInstrument();
        ASSERT_EQ(rig.Entries("box Es ist kein Standpunkt aktiv").size(), 1u);

        instrument->SetOrientation(KaVemoOrientation(0, 1, 0, true));
        page->OnPositionInstrument();
        EXPECT_TRUE(sim.WaitForReceived(":6.283185,1.570796,0,0,0", std::chrono::milliseconds(kPatienceMs)))
            << sim.Received();
        EXPECT_EQ(sim.Received().find("9027"), sim.Received().rfind("9027")) << "one command only";

        page->OnTakeAsStation();
        const CVemoStandpunkt* station = app.GetProject()->GetStationList()->First();
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(station->GetName(), L"7");
        EXPECT_EQ(station->GetY(), 10);
        EXPECT_EQ(sheet.GetActivePage(), sheet.GetStandpunktPage());
    });
}

// A plane defined from two points measured with DIST and one picked in CAD while the dialog runs: the points
// join the project from 10000 on, the fitted plane shows on the planes page and in the measurement page's
// plane boxes, and closing the dialog clears every "used" mark and gives the receiver back.
TEST_F(PagesEndToEnd, PlaneFromMeasuredAndPickedPointsShowsOnThePlanesAndMeasurementPages)
{
    ASSERT_TRUE(sim.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaTheodolit* instrument = app.GetTheodolit();
        KaPointList* points = app.GetProject()->GetPointList();
        points->Add(KaPoint(1, 0, 0, 0))->SetFlag(4);
        CPropPageMessung* measurement = sheet.GetMessungPage();
        static_cast<QAbstractButton*>(measurement->GetControl(CPropPageMessung::IdModePolar))->click();
        measurement->SetReflectorHeight(kReflector);
        CPropPageEbenen* page = sheet.GetEbenenPage();
        ASSERT_TRUE(sheet.SetActivePage(page));

        kasotest::WithModalDialog([&] { page->OnDefinePlane(); }, [&](QDialog& dialog) {
            auto& define = dynamic_cast<CDlgDefineVemoSip&>(dialog);
            EXPECT_EQ(instrument->GetReceiver(), define.GetReceiverHandle());
            for (int i = 0; i < 2; ++i) {
                sim.SetReading(ToReading(ObserveControlPoint(kControlPoints[std::size_t(i)])));
                static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdDist))->click();
                ASSERT_TRUE(QTest::qWaitFor([&] { return points->Count() == 2 + i; }, kPatienceMs)) << i;
            }
            const ControlPoint& picked = kControlPoints[2];
            std::atomic<bool> sent = false;
            std::thread plugin([&] {
                KasoIpcComm comm(KasoChannelClient);
                sent = comm.SendMessageW(KaPoint(77, picked.x, picked.y, picked.z));
            });
            const bool arrived = QTest::qWaitFor([&] { return points->Count() == 4; }, kPatienceMs);
            plugin.join();
            ASSERT_TRUE(arrived);
            EXPECT_TRUE(sent);
            for (unsigned id = 10000; id <= 10002; ++id) {
                const KaPoint* p = points->Find(id);
                ASSERT_NE(p, nullptr) << id;
                EXPECT_TRUE(p->IsFlagSet(4)) << id;
                const ControlPoint& c = kControlPoints[id - 10000];
                EXPECT_NEAR(p->x, c.x, 1e-3) << id;
                EXPECT_NEAR(p->z, c.z, 1e-3) << id;
            }
            points->Find(1u)->ClearFlag(4);
            NameThePlaneAndClose(define, "Wand");
        });

        const KaPlane* plane = TheOnlyPlane(app, L"Wand");
        ASSERT_NE(plane, nullptr);
        for (const ControlPoint& c : kControlPoints)
            EXPECT_NEAR(plane->Dist(c.x, c.y, c.z), 0, 1e-3);
        auto* list = static_cast<CListCtrlEx*>(page->GetControl(CPropPageEbenen::IdList));
        ASSERT_EQ(list->GetItemCount(), 1);
        EXPECT_EQ(list->model()->index(0, 1).data().toString(), "Wand");
        for (int id : {CPropPageMessung::IdIntersectionPlane, CPropPageMessung::IdProjectionPlane}) {
            auto* combo = static_cast<QComboBox*>(measurement->GetControl(id));
            ASSERT_EQ(combo->count(), 1) << id;
            EXPECT_TRUE(combo->itemText(0).contains("Wand")) << id;
        }
        for (KaPoint* p = points->First(); p; p = p->Next())
            EXPECT_FALSE(p->IsFlagSet(4)) << p->GetId();
        EXPECT_EQ(instrument->GetReceiver(), measurement->GetReceiverHandle());
        EXPECT_TRUE(rig.Entries("box").empty());
    });
}

// The floor's plane measured in the dialog itself with the GeoCOM instrument: its ALL button (the main window's
// cannot be reached while it is open) measures four floor points, one 4 mm low; each joins the project ticked,
// and the "ds" column shows each ticked point's distance from the plane of the ticked points as it stands.
TEST_F(PagesEndToEnd, ThePlaneDialogMeasuresItsPointsWithItsOwnAllButton)
{
    ASSERT_TRUE(sim.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaPointList* points = app.GetProject()->GetPointList();
        CPropPageMessung* measurement = sheet.GetMessungPage();
        static_cast<QAbstractButton*>(measurement->GetControl(CPropPageMessung::IdModePolar))->click();
        measurement->SetReflectorHeight(kReflector);
        CPropPageEbenen* page = sheet.GetEbenenPage();
        ASSERT_TRUE(sheet.SetActivePage(page));
        const double floor = kTrueZ - 1.5;
        const std::vector<ControlPoint> measured = {{0, 103, 200, floor},
                                                    {0, 100, 204, floor},
                                                    {0, 96, 198, floor},
                                                    {0, 101, 196, floor - 0.004}};

        kasotest::WithModalDialog([&] { page->OnDefinePlane(); }, [&](QDialog& dialog) {
            auto& define = dynamic_cast<CDlgDefineVemoSip&>(dialog);
            auto* all = dialog.findChild<QPushButton*>(QString::number(CDlgDefineVemoSip::IdMeasureAll));
            ASSERT_NE(all, nullptr);
            EXPECT_EQ(all->text(), "ALL");
            EXPECT_TRUE(all->isEnabled());
            for (std::size_t i = 0; i < measured.size(); ++i) {
                sim.SetReading(ToReading(ObserveControlPoint(measured[i])));
                all->click();
                ASSERT_TRUE(QTest::qWaitFor([&] { return points->Count() == int(i) + 1; }, kPatienceMs)) << i;
            }
            // The shown distances: those of the fit of the four ticked points, in millimetres, not 0.
            auto* list = static_cast<CListCtrlEx*>(define.GetControl(CDlgDefineSip::IdPoints));
            ASSERT_EQ(list->GetItemCount(), 4);
            int dsColumn = -1;
            for (int column = 0; column < list->model()->columnCount(); ++column)
                if (list->model()->headerData(column, Qt::Horizontal).toString().startsWith("ds"))
                    dsColumn = column;
            ASSERT_GE(dsColumn, 0);
            double largest = 0;
            for (int row = 0; row < 4; ++row) {
                const double shown = list->model()->index(row, dsColumn).data().toString().toDouble();
                EXPECT_GT(shown, 0.1) << row;
                largest = std::max(largest, shown);
            }
            EXPECT_GT(largest, 1.0);
            EXPECT_LT(largest, 4.0);
            std::filesystem::create_directories(TEST_OUTPUT_DIR);
            dialog.grab().save(QString(TEST_OUTPUT_DIR) + "/plane_dialog.png");
            // Unticked, the low point leaves three that the plane passes through: every distance shows 0.
            int lowRow = -1;
            int checkColumn = -1;
            for (int row = 0; row < 4; ++row)
                if (list->model()->index(row, 0).data().toString() == "10003")
                    lowRow = row;
            for (int column = 0; column < list->model()->columnCount(); ++column)
                if (list->model()->index(0, column).data(Qt::CheckStateRole).isValid())
                    checkColumn = column;
            ASSERT_GE(lowRow, 0);
            ASSERT_GE(checkColumn, 0);
            list->model()->setData(list->model()->index(lowRow, checkColumn), Qt::Unchecked, Qt::CheckStateRole);
            EXPECT_FALSE(points->Find(10003u)->IsFlagSet(4));
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(list->model()->index(row, dsColumn).data().toString().toDouble(), 0.0, 1e-6) << row;
            list->model()->setData(list->model()->index(lowRow, checkColumn), Qt::Checked, Qt::CheckStateRole);
            for (unsigned id = 10000; id <= 10003; ++id) {
                const KaPoint* p = points->Find(id);
                ASSERT_NE(p, nullptr) << id;
                EXPECT_TRUE(p->IsFlagSet(4)) << id;
                EXPECT_NEAR(p->z, measured[id - 10000].z, 1e-3) << id;
            }
            NameThePlaneAndClose(define, "Boden");
        });

        const KaPlane* plane = TheOnlyPlane(app, L"Boden");
        ASSERT_NE(plane, nullptr);
        EXPECT_NEAR(std::fabs(plane->C()), 1.0, 1e-3);
        EXPECT_EQ(app.GetTheodolit()->GetReceiver(), measurement->GetReceiverHandle());
        EXPECT_TRUE(rig.Entries("box").empty());
    });
}

// Forward intersection with an instrument that numbers its sightings: point 5 sighted with REC from the
// oriented station and, after a second set-up, from another becomes one project point with the sighted
// coordinates (its code, no offsets), a log line per sighting and one point for the plug-in, projected onto a
// wall 1 m off after question 126, asked with the main window on top. Mode changes and page changes hide the
// window and keep its directions and the receiver; it goes with the sheet.
class ForwardIntersectionEndToEnd : public PagesEndToEnd {
protected:
    ForwardIntersectionEndToEnd() : PagesEndToEnd(InstrumentSimulator::Protocol::TrimbleM5, L"" DRV_TRIMBLE)
    {
        kaplat::Registry::SetText("Software\\Dravenko\\KaVemoV9\\Drivers\\Trimble", "ACK", "OK\\r");
    }
};

TEST_F(ForwardIntersectionEndToEnd, TwoSightingsOfAPointBecomeOneProjectPointForThePlugin)
{
    ASSERT_TRUE(sim.Ok());
    const ControlPoint target{5, 150, 210, 51};
    const CVemoStandpunkt second(L"S2", 160, 150, 48, 1.5);
    const double secondPhi = 0.3;
    QPointer<CDlgVws> window;
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        PluginPeer plugin;
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.GetIpc()->IsConnected(); }, kPatienceMs));
        KaTheodolit* instrument = app.GetTheodolit();
        CPropPageMessung* page = sheet.GetMessungPage();
        auto* manual = static_cast<QCheckBox*>(page->GetControl(CPropPageMessung::IdManualId));
        manual->click(); // the instrument's numbers, so both sightings carry 5
        ASSERT_FALSE(manual->isChecked());
        static_cast<QComboBox*>(page->GetControl(CPropPageMessung::IdCode))->setCurrentIndex(3); // "XY "
        static_cast<QLineEdit*>(page->GetControl(CPropPageMessung::IdOffsetX))->setText("1.000000 m");
        KaPlane wall;
        wall.SetId(1);
        wall.A() = 1;
        wall.D() = -(target.x - 1);
        page->SetProjectionPlane(app.GetProject()->GetPlaneList()->Add(wall));
        ASSERT_NE(page->GetProjectionPlane(), nullptr);
        static_cast<QAbstractButton*>(page->GetControl(CPropPageMessung::IdMaxErrorCheck))->click();
        window = page->GetIntersectionWindow();
        ASSERT_FALSE(window.isNull());
        EXPECT_FALSE(window->isVisible());
        auto* forward = static_cast<QAbstractButton*>(page->GetControl(CPropPageMessung::IdModeForward));
        auto* polar = static_cast<QAbstractButton*>(page->GetControl(CPropPageMessung::IdModePolar));
        forward->click();
        EXPECT_TRUE(window->isVisible());
        auto* rec = static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdRec));
        ASSERT_TRUE(rec->isEnabled());

        sim.SetReading(ToReading(Observe(kTrueX, kTrueY, kTrueZ, kIh, kTruePhi, target.x, target.y, target.z, 0), 5));
        rec->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetList(0)->GetItemCount() == 1; }, kPatienceMs));
        EXPECT_EQ(plugin.Count(), 0u);

        instrument->SetStation(second);
        instrument->SetOrientation(KaVemoOrientation(secondPhi, 1, 0, true));
        EXPECT_EQ(window->Logic().GetCurrentSlot(), 1);
        sim.SetReading(ToReading(Observe(second.GetX(), second.GetY(), second.GetZ(), second.GetInstrumentHeight(),
                                         secondPhi, target.x, target.y, target.z, 0),
                                 5));
        std::vector<std::string> questions;
        const kaplat::MessageBox::Handler previous = kaplat::MessageBox::SetHandler(
            [&](const std::string& text, const std::string&, unsigned) {
                const bool onTop = sheet.windowFlags() & Qt::WindowStaysOnTopHint;
                questions.push_back(text + (onTop && sheet.isVisible() ? " (on top)" : ""));
                return int(kaplat::MessageBox::IdYes);
            });
        rec->click();
        const bool arrived = QTest::qWaitFor([&] { return plugin.Count() == 1; }, kPatienceMs);
        kaplat::MessageBox::SetHandler(previous);
        ASSERT_TRUE(arrived) << "boxes: " << rig.Entries("box").size();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find("Abstand: 1.000\n"), std::string::npos) << questions[0];
        EXPECT_NE(questions[0].find("(on top)"), std::string::npos);
        EXPECT_FALSE(sheet.windowFlags() & Qt::WindowStaysOnTopHint) << "\"AlwaysOnTop\" is off";
        EXPECT_TRUE(sheet.isVisible());
        const KaPoint* stored = app.GetProject()->GetPointList()->Find(5u);
        ASSERT_NE(stored, nullptr);
        EXPECT_NEAR(stored->x, target.x, 2e-3) << "no offsets for intersected points";
        EXPECT_NEAR(stored->y, target.y, 2e-3);
        EXPECT_NEAR(stored->z, target.z, 2e-3);
        EXPECT_EQ(stored->GetControlFlags(), 3) << "the page's code";
        const KaPoint sent = plugin.Points().front();
        EXPECT_EQ(sent.GetId(), 5u);
        EXPECT_NEAR(sent.x, target.x - 1, 2e-3) << "projected onto the wall";
        EXPECT_NEAR(sent.y, target.y, 2e-3);
        EXPECT_NEAR(sent.z, target.z, 2e-3);
        EXPECT_EQ(app.GetProject()->GetPointList()->Count(), 1);
        EXPECT_EQ(Lines(ReadFile(rig.projects.Path("measurements.csv"))).size(), 2u);
        EXPECT_TRUE(rig.Entries("box").empty());

        polar->click();
        EXPECT_FALSE(window->isVisible());
        forward->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->GetList(0)->GetItemCount(), 1) << "the directions stay while hidden";
        EXPECT_EQ(window->GetList(1)->GetItemCount(), 1);
        EXPECT_EQ(instrument->GetReceiver(), page->GetReceiverHandle());

        ASSERT_TRUE(sheet.SetActivePage(sheet.GetAbsteckungPage()));
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(instrument->GetReceiver(), sheet.GetAbsteckungPage()->GetReceiverHandle());
        ASSERT_TRUE(sheet.SetActivePage(page));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(instrument->GetReceiver(), page->GetReceiverHandle());
    });
    EXPECT_TRUE(window.isNull()) << "the window went with the page";
}

// A room measured into the drawing through the projection plane, as a surveyor does it: kavcad runs "KavRaum"
// with the plug-in, and each wall is measured at two points (ALL) at heights from 0.6 to 1.5 m above the floor.
// The measurement page projects each point onto the floor's plane (fitted, so out of level by a few 1e-5) and
// sends it, in the plane's own system (2D-Messung) or as a point on the plane: the room becomes a closed
// polygon with its area. Without the projection the plug-in says the points are not in one plane. A door and a
// window measured into the walls get their labels in the drawing's plane. The drawing passes ezdxf's audit and
// is drawn to a picture in the test's output folder.
TEST_F(PagesEndToEnd, RoomMeasuredThroughTheProjectionPlaneBecomesAClosedPolygonWithItsArea)
{
    ASSERT_TRUE(sim.Ok());
    struct Target {
        double x, y, z;
    };
    // Floor at z 50; the walls of a room of 6 x 5 m around the station, two points each at other heights.
    const Target walls[] = {{98, 197, 50.6}, {102, 197, 51.5}, {103, 198, 51.1}, {103, 201, 50.7},
                            {102, 202, 51.3}, {98, 202, 50.8}, {97, 201, 51.4}, {97, 198, 50.6}};
    const Target door = {99, 197, 51.0};
    const Target windowJambs[] = {{103, 199.0, 51.2}, {103, 200.2, 50.9}};
    const struct {
        const char* name;
        bool projection;
        bool plane2d;
    } cases[] = {
        {"projection_2d", true, true},
        {"projection", true, false},
        {"no_projection", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string drawing = rig.projects.Path(std::string("raum_") + c.name + ".dxf");
        std::string transcript;
        Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
            CPropPageMessung* page = sheet.GetMessungPage();
            static_cast<QAbstractButton*>(page->GetControl(CPropPageMessung::IdModePolar))->click();
            page->SetReflectorHeight(kReflector);
            // The floor's plane as a fit of measured points gives it: a little out of level.
            KaPlane floor;
            floor.SetId(1);
            floor.SetName(L"Boden");
            floor.A() = 2e-5;
            floor.B() = -1e-5;
            floor.C() = 1;
            floor.D() = -(floor.A() * kTrueX + floor.B() * kTrueY + kTrueZ);
            KaPlane* plane = app.GetProject()->GetPlaneList()->Add(floor);
            if (c.projection) {
                page->SetProjectionPlane(plane);
                ASSERT_EQ(page->GetProjectionPlane(), plane);
                auto* flat = static_cast<QCheckBox*>(page->GetControl(CPropPageMessung::IdProjection2D));
                ASSERT_TRUE(flat->isEnabled());
                if (c.plane2d)
                    flat->click();
            }

            testsupport::ChildProcess kavcad(KAVCAD, {"-p", KAVEMO_PLUGIN_MODULE, "-o", drawing}, {true, true});
            // Waits for kavcad's text while the program goes on handling its events (the plug-in's requests).
            const auto shows = [&](const std::string& text) {
                return QTest::qWaitFor([&] { return kavcad.WaitForText(text, std::chrono::milliseconds(5)); },
                                       kPatienceMs);
            };
            ASSERT_TRUE(shows("Command: ")) << kavcad.Output();
            ASSERT_TRUE(QTest::qWaitFor([&] { return app.GetIpc()->IsConnected(); }, kPatienceMs));
            KaPointList* points = app.GetProject()->GetPointList();
            const auto measure = [&](const Target& t) {
                const int before = points->Count();
                sim.SetReading(ToReading(Observe(kTrueX, kTrueY, kTrueZ, kIh, kTruePhi, t.x, t.y, t.z, kReflector)));
                static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdAll))->click();
                return QTest::qWaitFor([&] { return points->Count() == before + 1; }, kPatienceMs);
            };

            kavcad.Write("KavRaum\n");
            for (int i = 0; i < 8; ++i) {
                ASSERT_TRUE(shows("Messen: Punkt " + std::to_string(i % 2 + 1) + " von Wand " +
                                  std::to_string(i / 2 + 1)))
                    << kavcad.Output();
                ASSERT_TRUE(measure(walls[i])) << i;
            }
            ASSERT_TRUE(shows("Messen: Punkt 1 von Wand 5")) << kavcad.Output();
            kavcad.Write("\n");
            ASSERT_TRUE(shows("Messen: Punkt 1 von Wand 5")) << kavcad.Output();
            kavcad.Write("\n");
            ASSERT_TRUE(shows("Command: ")) << kavcad.Output();

            kavcad.Write("KavTüre\n");
            ASSERT_TRUE(shows("Türe messen [Breite/Unten/Oben]")) << kavcad.Output();
            ASSERT_TRUE(measure(door));
            ASSERT_TRUE(shows("Türe messen [Breite/Unten/Oben]")) << kavcad.Output();
            kavcad.Write("^C\n");
            ASSERT_TRUE(shows("Command: ")) << kavcad.Output();
            kavcad.Write("KavFenster\n");
            ASSERT_TRUE(shows("Fenster messen [Breite/Unten/Oben]")) << kavcad.Output();
            kavcad.Write("'FORM\nwindow\nmode=3\n\n");
            ASSERT_TRUE(shows("Fenster messen [Breite/Unten/Oben]")) << kavcad.Output();
            for (const Target& jamb : windowJambs) {
                ASSERT_TRUE(measure(jamb));
                ASSERT_TRUE(shows("Fenster messen [Breite/Unten/Oben]")) << kavcad.Output();
            }
            kavcad.Write("^C\n");
            ASSERT_TRUE(shows("Command: ")) << kavcad.Output();
            kavcad.Write("QUIT\n");
            EXPECT_TRUE(QTest::qWaitFor([&] { return kavcad.WaitForExit(std::chrono::milliseconds(5)) == 0; },
                                        kPatienceMs))
                << kavcad.Output();
            transcript = kavcad.Output();
        });

        const std::vector<std::string> entities = AuditedEntities(drawing, true);
        DrawPicture(drawing, std::string(TEST_OUTPUT_DIR) + "/raum_" + c.name + ".png");
        std::vector<std::string> polygons;
        std::vector<std::string> areas;
        std::vector<std::string> labels;
        for (const std::string& entity : entities) {
            if (entity.rfind("LWPOLYLINE 0_AREA 4 ", 0) == 0)
                polygons.push_back(entity);
            else if (entity.rfind("TEXT ", 0) == 0) {
                // "TEXT x y z layer area centred"
                std::istringstream in(entity);
                std::string kind, layer, area;
                double x, y, z;
                in >> kind >> x >> y >> z >> layer >> area;
                areas.push_back(area);
            }
            else if (entity.rfind("MTEXT ", 0) == 0)
                labels.push_back(entity);
        }
        if (c.projection) {
            ASSERT_EQ(polygons.size(), 1u) << transcript;
            EXPECT_EQ(polygons[0].substr(polygons[0].size() - 7), " closed");
            EXPECT_EQ(areas, std::vector<std::string>{"30.00"});
            EXPECT_EQ(transcript.find("nicht in einer Ebene"), std::string::npos);
        } else {
            EXPECT_TRUE(polygons.empty());
            EXPECT_NE(transcript.find("Die gemessenen Punkte liegen nicht in einer Ebene."), std::string::npos)
                << transcript;
        }
        // The door's and the window's label, reading left to right in the drawing (the door's wall runs along
        // x, the window's along y: bottom to top).
        ASSERT_EQ(labels.size(), 2u) << transcript;
        for (const std::string& label : labels) {
            std::istringstream in(label);
            std::string kind;
            double x, y, z, dx, dy, dz;
            in >> kind >> x >> y >> z >> dx >> dy >> dz;
            EXPECT_NEAR(dz, 0, 1e-12) << label;
            // The drawing holds six decimals: a direction along y within them reads bottom to top.
            EXPECT_TRUE(dx > 1e-6 || (std::fabs(dx) <= 1e-6 && dy > 0)) << label;
        }
    }
}

// A Trimble M5 instrument has no transactions and may send on its own: the record that comes after a request
// was given up is stored, and the message window tells it as late with the point it became, so that the
// surveyor can check it; the record after it is not told.
class M5EndToEnd : public PagesEndToEnd {
protected:
    M5EndToEnd() : PagesEndToEnd(InstrumentSimulator::Protocol::TrimbleM5, L"" DRV_TRIMBLE) {}
};

TEST_F(M5EndToEnd, ARecordAfterAGivenUpRequestIsStoredAndToldWithItsPoint)
{
    ASSERT_TRUE(sim.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaPointList* points = app.GetProject()->GetPointList();
        auto* all = static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdAll));
        const int before = int(apptest::MessageLines().size());
        ASSERT_FALSE(MeasureUnanswered(app, sheet, kControlPoints[2], before).isEmpty());
        ASSERT_EQ(sim.ReleaseAnswers(), 1u);
        ASSERT_TRUE(QTest::qWaitFor([&] { return points->Count() == 1; }, kPatienceMs));
        const QString late = apptest::WaitForLine("als Punkt 101 ", before);
        ASSERT_FALSE(late.isEmpty());
        std::cout << "late: " << late.toStdString() << '\n';

        all->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return points->Count() == 2; }, kPatienceMs));
        EXPECT_EQ(apptest::MessageLines().filter("Anfrage aufgegeben").size(), 1) << "the next one is not late";
    });
}

} // namespace
} // namespace pages_end_to_end_test
