// The pages in the running program with the instrument simulator, a real driver module and a CAD plug-in peer
// on its own thread: measurements triggered on the sheet become project points, log lines and point messages.

#include "tests/app/ui/AppRig.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/sheet/CKaVemoQtServices.h"
#include "app/ui/points/CDlgDefineVemoSip.h"
#include "app/ui/measure/CDlgVws.h"
#include "app/ui/station/CFSParameterListCtrl.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "core/geometry/KaPlane.h"
#include "core/geometry/KaPlaneList.h"
#include "platform/Registry.h"
#include "tests/app/survey/SurveyTestSupport.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/ModalDialog.h"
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
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <poll.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <mutex>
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

// A measurement taken while a field of the page holds no number is refused with the field's message: no point
// for the project or the plug-in, no log line, no point number used up. Once the field is mended, the next
// measurement takes the value as typed, and the fields typed after the bad one too.
TEST_F(PagesEndToEnd, AMeasurementWithAFieldThatIsNoNumberIsRefusedUntilTheFieldIsMended)
{
    ASSERT_TRUE(sim.Ok());
    const kasotest::ScopedUserLocale user(kasotest::GermanUser());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        PluginPeer plugin;
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.GetIpc()->IsConnected(); }, kPatienceMs));
        CPropPageMessung* page = sheet.GetMessungPage();
        const auto type = [page](int id, const char* text) {
            auto* edit = static_cast<QLineEdit*>(page->GetControl(id));
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, QString::fromUtf8(text));
        };
        type(CPropPageMessung::IdReflectorHeight, "1,3");
        type(CPropPageMessung::IdOffsetY, "abc");
        type(CPropPageMessung::IdOffsetZ, "0,5");
        const ControlPoint& p = kControlPoints[0];
        sim.SetReading(ToReading(ObserveControlPoint(p)));
        auto* all = static_cast<QAbstractButton*>(sheet.GetControl(CPropSheetMain::IdAll));
        all->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.Entries("box").empty(); }, kPatienceMs));
        EXPECT_EQ(rig.Entries("box"), apptest::Log{"box Geben Sie eine Zahl ein."});
        EXPECT_EQ(app.GetTheodolit()->GetMeasurementCount(), 0) << "refused, not kept for later";
        EXPECT_TRUE(app.GetProject()->GetPointList()->IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(rig.projects.Path("measurements.csv")));
        EXPECT_EQ(page->GetEvaluator().GetFields().nextId, 101u);
        EXPECT_EQ(page->GetControl(CPropPageMessung::IdOffsetY)->hasFocus(), true) << "the field that said no";

        type(CPropPageMessung::IdOffsetY, "0,25");
        all->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return plugin.Count() == 1; }, kPatienceMs));
        const KaPoint* stored = app.GetProject()->GetPointList()->Find(101u);
        ASSERT_NE(stored, nullptr);
        EXPECT_NEAR(stored->x, p.x, 1e-3);
        EXPECT_NEAR(stored->y, p.y + 0.25, 1e-3);
        EXPECT_NEAR(stored->z, p.z + 0.5, 1e-3);
        EXPECT_NEAR(plugin.Points()[0].y, p.y + 0.25, 1e-3);
        EXPECT_TRUE(std::filesystem::exists(rig.projects.Path("measurements.csv")));
        EXPECT_EQ(rig.Entries("box"), apptest::Log{"box Geben Sie eine Zahl ein."}) << "no further message";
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
        EXPECT_EQ(static_cast<QLineEdit*>(page->GetControl(CPropPageAbsteckung::IdDx))->text(),
                  QString::asprintf("%.4f [m]", 0.02 * std::cos(direction)));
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
// message, the first ten by line and the rest counted.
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
    });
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
            static_cast<QLineEdit*>(define.GetControl(CDlgDefineSip::IdName))->setText("Wand");
            for (auto* button : dialog.findChildren<QPushButton*>())
                if (button->text() == "OK")
                    button->click();
            EXPECT_FALSE(dialog.isVisible());
        });

        KaPlaneList* planes = app.GetProject()->GetPlaneList();
        ASSERT_EQ(planes->Count(), 1);
        const KaPlane* plane = planes->First();
        EXPECT_EQ(plane->GetName(), L"Wand");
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

} // namespace
} // namespace pages_end_to_end_test
