// The main sheet in the program's own services: pages and buttons, the end of the program, the driver's
// reports, the point file of other programs and the auto-save.

#include "tests/app/ui/AppRig.h"
#include "tests/support/WaitUntil.h"
#include "tests/app/project/ProjectSamples.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/vemotools/IpcPluginReceiver.h"

#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "app/ui/instrument/CDlgTheodolitMessage.h"
#include "app/ui/instrument/CDlgVemoFake.h"
#include "app/project/CVemoProjectHold.h"
#include "app/project/KaLockFile.h"
#include "app/ui/sheet/CKaVemoQtServices.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "app/ui/points/CPropPagePunkte.h"
#include "app/ui/sheet/KaPointTextFile.h"
#include "app/ui/station/CDlgVemoOrientation.h"
#include "app/ui/station/CPropPageStandpunkt.h"
#include "app/ui/station/CStandpunktListCtrl.h"
#include "vemotools/CVemoStandpunktList.h"
#include "app/ui/text/KaVemoMessages.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "drivers/common/VemoApi.h"
#include "core/geometry/KaPlane.h"
#include "platform/Registry.h"
#include "uikit/KaQtPlatform.h"
#include "uikit/KaSystemSound.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <atomic>
#include <thread>
#include <optional>
#include <functional>

namespace {

using apptest::AppRig;
using apptest::Log;
using namespace std::chrono_literals;

// What arrived at the instrument's end of the line until text did, or the patience ran out.
std::string ReadUntil(testsupport::PtyPair& port, const std::string& text, std::string& seen)
{
    // The deadline runs on the steady clock, so setting the system time cannot stretch or cut it.
    // A text that never comes ends the wait, and the caller's own check on the returned string
    // then fails.
    const auto end = std::chrono::steady_clock::now() + testsupport::kPatience;
    // The whole of seen is searched on each pass, so a text split over two reads is still found,
    // and a text that came with an earlier call returns at once without reading.
    while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < end)
        seen += port.ReadSome(100ms);
    return seen;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Fixture for a whole run of the program against a pseudo-terminal and a test driver. The
// constructor stores the settings that the next start reads, Run starts the program and hands the
// open sheet to the script, and what a run leaves in the registry stays for a further Run of the
// same test.
class MainSheet : public testing::Test {
protected:
    MainSheet()
    {
        // Sounds become lines of the rig's log, beside the message boxes, so a test can count
        // them. The player is global to the process, hence the earlier one is kept.
        m_previousSound = KaSystemSound::SetPlayer([this](const std::string& alias) { rig.log.push_back("sound " + alias); });
        rig.StoreSettings([&](KaVemoAppSettings& s) {
            // The program opens the slave end as its serial port while the test reads the other
            // end through rig.port.
            s.portName = string2wstring(rig.port.SlavePath());
            // The empty wide literal in front joins with the macro's narrow one, which makes the
            // whole path a wide literal.
            s.driverPath = L"" LINE_TEST_DRIVER;
        });
    }
    // The body runs before the members are destroyed, so no sound can reach a log that is already
    // gone.
    ~MainSheet() override { KaSystemSound::SetPlayer(m_previousSound); }

    // Runs the program; the script runs in the sheet and must end it. The result of the sheet's run.
    void Run(const std::function<void(CKaVemoApp&, CPropSheetMain&)>& script)
    {
        // The program object lives for this one call, so a second Run in a test is a true new
        // start that reads its settings again.
        CKaVemoApp app(services);
        services.SetSheetHook([&](CPropSheetMain& sheet) {
            // Set before the script, so that a script left early by a failed ASSERT still counts
            // as a sheet that ran.
            ran = true;
            script(app, sheet);
            if (sheet.isVisible()) { // a failed check left it open
                ADD_FAILURE() << "the script left the sheet open";
                // An ASSERT in the script leaves just the script's lambda. Without this call the
                // sheet would stay open and InitInstance would not come back.
                sheet.EndDialog(ETSLayoutPropertySheet::IdCancel);
            }
        });
        app.InitInstance();
        // If the program ended before showing its sheet, no check of the script would have run and
        // the test would pass without testing anything.
        EXPECT_TRUE(ran) << "the sheet did not run";
    }
    static QAbstractButton* Button(CPropSheetMain& sheet, int id)
    {
        // The cast is unchecked, so the id must be that of a button.
        return static_cast<QAbstractButton*>(sheet.GetControl(id));
    }
    static QPushButton* Close(CPropSheetMain& sheet) { return sheet.GetButton(ETSLayoutPropertySheet::ButtonOk); }
    // Shows the points page with points 1 to 3; "Liste löschen" of its options.
    static std::function<void()> ShowPointsToClear(CPropSheetMain& sheet, KaPointList& points)
    {
        // The returned function keeps this page pointer and may be called only while the sheet
        // exists.
        CPropPagePunkte* page = sheet.GetPunktePage();
        EXPECT_TRUE(sheet.SetActivePage(page));
        // Three points, because the question of the delete action names their number and the
        // callers compare it.
        for (unsigned id = 1; id <= 3; ++id)
            points.Add(KaPoint(id, id, 2, 3));
        return [page] {
            // The caller owns the menu, so each call builds a new one and deletes it at its end.
            // The delete action is taken by its place: it has to stay the first entry of the menu.
            const std::unique_ptr<QMenu> menu(page->CreateOptionsMenu());
            menu->actions().front()->trigger();
        };
    }

    KaQtPlatform platform{"KaVemo"}; // first: the rig's message boxes answer in place of Qt's
    AppRig rig;
    CKaVemoQtServices services;
    bool ran = false;
    // It grows over the whole test. A text waited for twice is therefore found the second time in
    // what came before.
    std::string seen; // what the instrument received

private:
    KaSystemSound::Player m_previousSound;
};

// The program as it starts: with an empty registry, with the registry of an earlier run, and with the port of
// that run unplugged. Each time the sheet shows and "Schließen" ends the program with its settings saved.
TEST(ProgramRun, StartsShowsTheSheetAndEndsWithItsSettingsSaved)
{
    // This is a plain TEST because the fixture's constructor stores settings, and the first case
    // has to start without any. Each case builds its own platform, rig and services.
    enum class Start { EmptyRegistry, EarlierRun, UnpluggedPort };
    for (const Start start : {Start::EmptyRegistry, Start::EarlierRun, Start::UnpluggedPort}) {
        KaQtPlatform platform{"KaVemo"};
        AppRig rig;
        std::wstring port = string2wstring(rig.port.SlavePath());
        if (start != Start::EmptyRegistry) {
            rig.StoreSettings([&](KaVemoAppSettings& s) {
                s.portName = port;
                s.driverPath = L"" LINE_TEST_DRIVER;
                s.autoSave = false;
            });
        }
        if (start == Start::UnpluggedPort) {
            // A device that is gone: its path no longer opens. (The path of a pseudo-terminal closed here
            // would not do: a test running beside this one may be given the same one at once.)
            port = string2wstring(rig.projects.Path("ttyUSB0"));
            // This second store changes the port alone. The checks below still expect autoSave
            // false and the test driver's path from the first one.
            rig.StoreSettings([&](KaVemoAppSettings& s) { s.portName = port; });
        }
        CKaVemoQtServices services;
        bool shown = false;
        services.SetSheetHook([&](CPropSheetMain& sheet) {
            // Read before the click, which ends the sheet.
            shown = sheet.isVisible() && sheet.GetActivePage() == sheet.GetMessungPage();
            // No answers are set in this test, so it relies on the rig's own reply to the quit
            // question letting the program end.
            sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
        });
        CKaVemoApp app(services);
        app.InitInstance();
        EXPECT_TRUE(shown) << int(start);
        const auto saved = kaplat::Registry::ReadKey("Software\\Dravenko\\KaVemoV9");
        ASSERT_TRUE(saved) << int(start);
        EXPECT_GE(saved->values.size(), 20u) << int(start);
        const KaVemoAppSettings settings = rig.StoredSettings();
        if (start == Start::EmptyRegistry) {
            // Nothing was stored before this start, so the 10 can only come from the program's
            // defaults, written when it ended.
            EXPECT_EQ(settings.autoSaveInterval, 10u) << "the defaults are saved";
        } else {
            EXPECT_EQ(settings.autoSave, false) << int(start);
            EXPECT_EQ(settings.portName, port) << int(start);
            EXPECT_EQ(settings.driverPath, L"" LINE_TEST_DRIVER);
        }
        if (start == Start::UnpluggedPort) {
            // The filter is the beginning of the text: exactly one box tells of the port that did
            // not open. The quit question is not counted here.
            EXPECT_EQ(rig.Entries("box Die Schnittstelle").size(), 1u);
        } else {
            // A first start has no port chosen yet: nothing to open, nothing to tell.
            EXPECT_EQ(rig.Entries("box"), Log{"box KaVemo wirklich beenden?"}) << int(start);
        }
        if (start == Start::EmptyRegistry) {
            EXPECT_EQ(settings.portName, L"") << "still no port chosen";
        }
    }
}

// Goes from the open port to the closed one: the buttons that the driver's capabilities allow, the
// commands they send, the laser indicator in its three states, and at the end the laser state in
// the saved settings.
TEST_F(MainSheet, ShowsThePagesAndTheInstrumentButtonsByTheDriversCapabilities)
{
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        const QTabBar* tabs = sheet.findChild<QTabBar*>();
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        // The whole list is compared, so a page added, renamed or moved fails here.
        EXPECT_EQ(titles, (QStringList{"Messung", "Projekt", "Ebenen", "Standpunkte", "Passpunkte", "Absteckung",
                                       "Einstellungen", "Offline", "Info und Status"}));
        EXPECT_EQ(sheet.GetActivePage(), sheet.GetMessungPage());
        EXPECT_EQ(Close(sheet)->text(), QString::fromUtf8("Schließen"));
        EXPECT_EQ(sheet.GetButton(ETSLayoutPropertySheet::ButtonCancel), nullptr);
        EXPECT_EQ(sheet.GetButton(ETSLayoutPropertySheet::ButtonApply), nullptr);
        EXPECT_EQ(sheet.windowTitle(), "KASOPLANUM KaVemo - Tachymeter Modul");
        for (int id : {CPropSheetMain::IdLaser, CPropSheetMain::IdRec, CPropSheetMain::IdDist, CPropSheetMain::IdAll})
            EXPECT_TRUE(Button(sheet, id)->isEnabled()) << id;
        EXPECT_FALSE(Button(sheet, CPropSheetMain::IdRemoteControl)->isEnabled()) << "the driver has no remote control";

        Button(sheet, CPropSheetMain::IdAll)->click();
        EXPECT_TRUE(Contains(ReadUntil(rig.port, "ALL\r\n", seen), "ALL\r\n"));
        // The picture is copied before the click, since the same label shows another one
        // afterwards.
        const QImage off = static_cast<QLabel*>(sheet.GetControl(CPropSheetMain::IdLaserIndicator))->pixmap().toImage();
        Button(sheet, CPropSheetMain::IdLaser)->click();
        // seen still holds "ALL\r\n" from the step before. That does not contain "L1\r\n", so this
        // waits for the new command.
        EXPECT_TRUE(Contains(ReadUntil(rig.port, "L1\r\n", seen), "L1\r\n"));
        EXPECT_EQ(app.GetSettings()->laser, 1u);
        const QImage on = static_cast<QLabel*>(sheet.GetControl(CPropSheetMain::IdLaserIndicator))->pixmap().toImage();
        EXPECT_NE(on.pixelColor(6, 6), off.pixelColor(6, 6)) << "the indicator shows the laser";

        auto* indicator = static_cast<QLabel*>(sheet.GetControl(CPropSheetMain::IdLaserIndicator));
        EXPECT_TRUE(indicator->toolTip().isEmpty());
        // The checks follow without turning the event loop, so the buttons and the indicator have
        // to change within this call.
        app.GetTheodolit()->Disconnect();
        for (int id : {CPropSheetMain::IdLaser, CPropSheetMain::IdRec, CPropSheetMain::IdAll})
            EXPECT_FALSE(Button(sheet, id)->isEnabled()) << id;
        // No port open: an indicator of its own, unlike the laser's off and on, and said in its tip.
        const QImage none = indicator->pixmap().toImage();
        EXPECT_NE(none.pixelColor(6, 6), off.pixelColor(6, 6));
        EXPECT_NE(none.pixelColor(6, 6), on.pixelColor(6, 6));
        EXPECT_EQ(indicator->toolTip(), QString::fromUtf8("Keine Schnittstelle geöffnet"));
        Close(sheet)->click();
    });
    // The laser state belongs to the settings, and ending by the close button wrote it to the
    // registry.
    EXPECT_EQ(rig.StoredSettings().laser, 1u);
}

// Two runs on one registry. The first ends by the close button and leaves autoSave true; the
// second changes it to false but ends by the window's close box, so the stored value must still be
// true.
TEST_F(MainSheet, EndingAsksFirstAndOnlySchliessenSavesTheSettings)
{
    rig.StoreSettings([&](KaVemoAppSettings& s) { s.autoSave = false; });
    // One answer for each time the quit question comes: the first two clicks are turned down, the
    // third ends the program.
    rig.answers = {kaplat::MessageBox::IdNo, kaplat::MessageBox::IdCancel, kaplat::MessageBox::IdYes};
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        auto* page = new QLineEdit(sheet.GetMessungPage());
        page->show();
        // The keys go to a field on the page, as while typing. What a line edit does not use
        // travels up to its parents, where a plain Qt dialog would close on Escape and press its
        // default button on Return.
        QTest::keyClick(page, Qt::Key_Escape);
        QTest::keyClick(page, Qt::Key_Return);
        EXPECT_TRUE(sheet.isVisible()) << "Enter and Escape end nothing";
        Close(sheet)->click();
        Close(sheet)->click();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(rig.Entries("box").size(), 2u) << "No and Cancel ask nothing more";
        // Changed only in the running program's settings. The stored value is still false until
        // the next click is answered with Yes.
        app.GetSettings()->autoSave = true;
        Close(sheet)->click();
    });
    // Three equal entries and nothing else: the project is unchanged in this run, so no question
    // about saving it follows the Yes.
    EXPECT_EQ(rig.Entries("box"), Log(3, "box KaVemo wirklich beenden?"));
    EXPECT_TRUE(rig.StoredSettings().autoSave);

    rig.log.clear();
    rig.answers = {kaplat::MessageBox::IdYes};
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        app.GetSettings()->autoSave = false;
        // The new point makes the project modified, which brings a second question after the quit
        // question.
        app.GetProject()->GetPointList()->Add(KaPoint(1, 2, 3, 4));
        rig.answers.push_back(kaplat::MessageBox::IdNo); // the project's changes are not saved
        sheet.close();
    });
    // One box asks whether to quit, the other whether to save the project.
    EXPECT_EQ(rig.Entries("box").size(), 2u);
    EXPECT_TRUE(rig.StoredSettings().autoSave) << "the close box saves nothing";
}

// A driver may report from a thread of its own. The text has to reach the window through the event
// loop, and the sheet has to answer the identification message of other programs.
TEST_F(MainSheet, TheDriversReportReachesTheMessageWindowByAPost)
{
    Run([&](CKaVemoApp&, CPropSheetMain& sheet) {
        // The handle is fetched here, in the thread that owns the widgets; the driver thread gets
        // nothing else of the sheet.
        const kaplat::WindowHandle window = sheet.GetSafeHwnd();
        std::thread driver([window] {
            std::wstring text = L"Fehler 1283";
            EXPECT_TRUE(kaplat::Windows::PostText(window, kWmInstrumentMessage, 0, text));
            text.assign(L"überschrieben"); // the copy travels, not the caller's buffer
        });
        // Joined before any event is handled. If posting waited for the window to take the text,
        // both threads would stand still here.
        driver.join();
        // Waiting turns the event loop, and that is what delivers the post. On a timeout the macro
        // returns from the script, and Run then reports the sheet left open.
        QTRY_VERIFY(CDlgTheodolitMessage::FindInstance() != nullptr);
        ASSERT_NE(CDlgTheodolitMessage::FindInstance(), nullptr);
        const QString line = CDlgTheodolitMessage::FindInstance()->List()->item(0)->text();
        // Only the end of the line is compared; what the window puts before the separator is left
        // open.
        EXPECT_TRUE(line.endsWith(" : Fehler 1283")) << line.toStdString();
        // The window replies with the message's own number, by which a sender can tell this window
        // from others that reply 0.
        EXPECT_EQ(kaplat::Windows::Send(window, WmVemoOnlineIdent(), 0, 0), kaplat::LParam(WmVemoOnlineIdent()));
        Close(sheet)->click();
    });
    EXPECT_EQ(rig.Entries("sound"), Log{"sound SystemExclamation"});
    EXPECT_EQ(CDlgTheodolitMessage::FindInstance(), nullptr) << "the window goes with the sheet";
}

// Sends the point file four times: one named point, two numbered ones, a number too large for an
// id beside one that just fits, and a symbolic link. The counts run 1, 3, 4 and stay at 4.
TEST_F(MainSheet, APointFileOfTheUsersOwnGoesIntoTheProjectAndTheStakeOutList)
{
    const std::string file = SendToLeicaPath();
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        // With the station at the origin and no rotation, the expected angle follows from the
        // point's coordinates alone.
        app.GetTheodolit()->SetStation(CVemoStandpunkt(L"S", 0, 0, 0, 0));
        app.GetTheodolit()->SetOrientation(KaVemoOrientation(0, 1, 0, true));
        KaPointList& points = *app.GetProject()->GetPointList();
        KaPointList& stakeOut = *sheet.GetAbsteckungPage()->GetStakeOutList();
        // Send returns after the window has handled the message, so the lists can be checked
        // directly after it.
        const auto send = [&] { kaplat::Windows::Send(sheet.GetSafeHwnd(), WmVemoOnlineSendPointFile(), 0, 0); };

        // The stream is a temporary that ends with the statement, so the file is written and
        // closed before the message goes out.
        std::ofstream(file) << "Ecke 10 0 0\n";
        send();
        ASSERT_EQ(points.Count(), 1);
        EXPECT_EQ(points.First()->GetName(), L"Ecke");
        // The line begins with a name and not a number, so the point gets an id from the project,
        // the first one being 1.
        EXPECT_EQ(points.First()->GetId(), 1u);
        EXPECT_EQ(stakeOut.Count(), 1);
        // The point lies at x 10, y 0 from the station. Angles count from the y axis towards x, so
        // this is a quarter circle, 100 gon.
        EXPECT_NEAR(sheet.GetAbsteckungPage()->GetHorizontalAngleGon(), 100, 1e-9) << "the one point is the target";
        EXPECT_TRUE(Contains(ReadUntil(rig.port, "POS 100.0000", seen), "POS 100.0000")) << seen;

        // Opening the stream again empties the file, so the point of the first step does not come
        // a second time: 1 + 2 = 3.
        std::ofstream(file) << "5 1 1 1\n6 2 2 2\n";
        send();
        EXPECT_EQ(points.Count(), 3);
        EXPECT_EQ(stakeOut.Count(), 3);

        // A number that no point id holds is told with its line, never cut to another id.
        rig.log.clear();
        // The first number exceeds 4294967295 and gives no point. The second is 2 to the power of
        // 31, too large for a signed 32-bit integer but valid as an unsigned id, so the count goes
        // from 3 to 4.
        std::ofstream(file) << "99999999999 1 1 1\n2147483648 2 2 2\n";
        send();
        EXPECT_EQ(points.Count(), 4);
        EXPECT_NE(points.Find(2147483648u), nullptr);
        EXPECT_EQ(rig.Entries("box"), Log{"box Nicht jede Zeile der Punktdatei ergab einen Punkt.\n\"" + file
                                          + "\", Zeile 1: \"99999999999\" ist keine gültige Punktnummer (eine "
                                            "ganze Zahl von 0 bis 4294967295); der Punkt wurde nicht übernommen."});

        // The path must be free, because create_symlink throws when something already stands
        // there. remove does not mind a file that is gone already.
        std::filesystem::remove(file);
        const std::string elsewhere = rig.projects.Path("planted.txt");
        std::ofstream(elsewhere) << "9 9 9 9\n";
        std::filesystem::create_symlink(elsewhere, file);
        send();
        EXPECT_EQ(points.Count(), 4) << "a link is not followed";
        // Yes ends the program; No leaves the project, changed by the added points, unsaved.
        rig.answers = {kaplat::MessageBox::IdYes, kaplat::MessageBox::IdNo};
        Close(sheet)->click();
    });
}

// The timer's handler is called by hand, so the test need not wait for real time. With an interval
// of 2 the first call must not save and the second must.
TEST_F(MainSheet, TheAutoSaveSavesTheChangedProjectEveryIntervalWhileOn)
{
    const std::wstring project = rig.MakeProject("auto.vpx", {KaPoint(1, 1, 1, 1)});
    rig.StoreSettings([&](KaVemoAppSettings& s) {
        s.autoLoadProject = true;
        s.lastProject = project;
        s.autoSave = true;
        s.autoSaveInterval = 2;
    });
    rig.answers = {kaplat::MessageBox::IdYes, kaplat::MessageBox::IdNo};
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        // The file is taken away, so that its coming back proves a save.
        std::filesystem::remove(wstring2string(project));
        // Only a modified project is to be saved, so the list is changed first.
        app.GetProject()->GetPointList()->Add(KaPoint(2, 2, 2, 2));
        sheet.OnAutoSaveTimer();
        EXPECT_FALSE(std::filesystem::exists(wstring2string(project)));
        sheet.OnAutoSaveTimer();
        EXPECT_TRUE(std::filesystem::exists(wstring2string(project)));
        EXPECT_FALSE(app.GetProject()->IsModified());
        Close(sheet)->click();
    });
}

// An orientation holds for the instrument's set-up, which may have moved before the project is opened again:
// the project keeps its stations but no orientation, and the reopened station is oriented anew. Until then
// measurements wait.
TEST_F(MainSheet, AProjectSavedWhileOrientedReopensWithItsStationToBeOrientedAgain)
{
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaTheodolit* instrument = app.GetTheodolit();
        CVemoStandpunkt* station = app.GetProject()->GetStationList()->Add(CVemoStandpunkt(L"S1", 10, 20, 3, 1.55));
        instrument->SetStation(*station);
        instrument->SetOrientation(KaVemoOrientation(0.5, 1, 0, true));
        const std::wstring path = rig.ProjectPath("bau.vpx");
        ASSERT_EQ(app.SaveProject(path.c_str()), 0);
        std::ifstream saved(wstring2string(path));
        // The extra parentheses round the first iterator are needed: without them the line would
        // declare a function instead of a string.
        const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("ORIENTATION"), std::string::npos) << text;

        ASSERT_EQ(app.OpenProject(path.c_str()), 0);
        EXPECT_FALSE(instrument->IsOriented());
        // Looked up again by name; the pointer named station came from the list as it was before
        // the project was opened.
        const CVemoStandpunkt* reopened = app.GetProject()->GetStationList()->Find(L"S1", true);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetX(), 10);
        // Compared exactly, so the height has to survive the writing and reading of the file
        // without rounding.
        EXPECT_EQ(reopened->GetInstrumentHeight(), 1.55);
        CPropPageMessung* measurement = sheet.GetMessungPage();
        ASSERT_TRUE(sheet.SetActivePage(measurement));
        EXPECT_EQ(static_cast<QLabel*>(measurement->GetControl(CPropPageMessung::IdStation))->text(),
                  QString::fromStdWString(KaVemoString(kStrNoStationActive)));
        auto* waiting = new KaTheodolitMeasurement;
        // These three values are enough for a polar point, so nothing but the missing orientation
        // can hold the measurement back.
        waiting->Record().flags = vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance;
        instrument->QueueMeasurement(waiting);
        // Gives the page its chance to take the measurement out of the queue; without this turn
        // the count would prove nothing.
        QCoreApplication::processEvents();
        EXPECT_EQ(instrument->GetMeasurementCount(), 1) << "it waits for an oriented station";
        // Otherwise the measurement would still be queued when the station is set up again further
        // down.
        instrument->DiscardMeasurements();

        // Oriented anew: the station chosen as the current one, the orientation dialog opened for it.
        CPropPageStandpunkt* stations = sheet.GetStandpunktPage();
        ASSERT_TRUE(sheet.SetActivePage(stations));
        ASSERT_TRUE(stations->GetList()->SelectLine(0, true));
        // A click on a disabled button does nothing in Qt, so the buttons are brought in line with
        // the selected row first.
        stations->UpdateButtons();
        static_cast<QAbstractButton*>(stations->GetControl(CPropPageStandpunkt::IdSelectCurrent))->click();
        // The dialog is not modal: the click returns while it is open. The QPointer becomes null
        // when the dialog is deleted, which shows below that cancelling removes it.
        QPointer<CDlgVemoOrientation> orientation = stations->GetOrientationDialog();
        ASSERT_FALSE(orientation.isNull());
        // Choosing the station makes it the current one at once, before any orientation has been
        // done.
        EXPECT_EQ(instrument->GetStation().GetName(), L"S1");
        static_cast<QAbstractButton*>(orientation->GetControl(ETSLayoutDialog::IdCancel))->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return orientation.isNull(); }, testsupport::kPatienceMs));
        rig.answers = {kaplat::MessageBox::IdYes, kaplat::MessageBox::IdNo};
        Close(sheet)->click();
    });
}

// A second start of the program while it runs says so and ends without loading a project or opening a port;
// the running program comes to the front. Once that one has ended, a start runs again.
TEST_F(MainSheet, ASecondStartSaysThatTheProgramRunsAndBringsTheFirstForward)
{
    const std::wstring project = rig.MakeProject("bau.vpx", {KaPoint(1, 1, 2, 3)});
    rig.StoreSettings([&](KaVemoAppSettings& s) {
        s.autoLoadProject = true;
        s.lastProject = project;
    });
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        app.GetProject()->GetPointList()->Add(KaPoint(2, 4, 5, 6));
        // Minimised, so that coming to the front is a change the test can see.
        sheet.showMinimized();
        ASSERT_TRUE(sheet.isMinimized());
        rig.log.clear();
        bool secondSheet = false;
        {
            // Services and program object of the second start end with this block, so the checks
            // after it also cover what their destruction does to the first program.
            CKaVemoQtServices second;
            second.SetSheetHook([&](CPropSheetMain&) { secondSheet = true; });
            CKaVemoApp again(second);
            EXPECT_FALSE(again.InitInstance());
            EXPECT_EQ(again.GetProject(), nullptr) << "no project loaded";
        }
        EXPECT_FALSE(secondSheet);
        EXPECT_EQ(rig.Entries("box"), Log{"box KaVemo läuft bereits und kann nicht ein zweites Mal gestartet werden."});
        EXPECT_EQ(GetKaVemoApp(), &app) << "the running program is still the one";
        // The event loop has to turn for the window to be restored, hence a wait and not a direct
        // check.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet.isMinimized(); }, testsupport::kPatienceMs)) << "brought to the front";
        // One point from the loaded file and one added above. Loading the file anew would bring
        // the count back to 1.
        EXPECT_EQ(app.GetProject()->GetPointList()->Count(), 2) << "its work untouched";
        rig.answers = {kaplat::MessageBox::IdYes, kaplat::MessageBox::IdNo};
        Close(sheet)->click();
    });
    // This start does not go through Run, so the flag left true by the first run is cleared by
    // hand.
    ran = false;
    rig.log.clear();
    CKaVemoQtServices later;
    later.SetSheetHook([&](CPropSheetMain& sheet) {
        ran = true;
        sheet.EndDialog(ETSLayoutPropertySheet::IdCancel);
    });
    CKaVemoApp again(later);
    again.InitInstance();
    EXPECT_TRUE(ran) << "the place is free again";
    EXPECT_TRUE(rig.Entries("box KaVemo läuft").empty());
}

// "Liste löschen" on the points page asks first: No keeps every point, Yes empties the list; an empty list
// is not asked about.
TEST_F(MainSheet, ClearingThePointListAsksFirst)
{
    // The same action is triggered three times: answered No, answered Yes, and with the list
    // already empty.
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaPointList& points = *app.GetProject()->GetPointList();
        const std::function<void()> clear = ShowPointsToClear(sheet, points);
        rig.log.clear();
        rig.answers = {kaplat::MessageBox::IdNo};
        clear();
        EXPECT_EQ(rig.Entries("box"), Log{"box Sollen alle 3 Punkte der Liste gelöscht werden?"});
        EXPECT_EQ(points.Count(), 3);
        rig.answers = {kaplat::MessageBox::IdYes};
        clear();
        EXPECT_EQ(points.Count(), 0);
        rig.log.clear();
        clear();
        EXPECT_TRUE(rig.Entries("box").empty()) << "nothing to ask about";
        rig.answers = {kaplat::MessageBox::IdYes, kaplat::MessageBox::IdNo};
        Close(sheet)->click();
    });
}

// Once the message window (kept above the others) shows, every question and dialog opens above it, where the
// user sees it. Return or Escape on the delete-all question keeps every point, and so does Return on the
// question whether to write over a project that another program holds; the quit question offers Ja and
// Nein only, and Nein keeps the program running.
TEST_F(MainSheet, QuestionsOpenAboveTheMessageWindowAndTheirKeysAreSafe)
{
    // For this test real Qt boxes replace the rig's scripted ones, because their window flags,
    // keys and buttons are what is checked. rig.answers therefore plays no part here.
    const testsupport::ScopedGlobal<kaplat::MessageBox::Handler> qtBoxes(
        &kaplat::MessageBox::SetHandler, [](const std::string& text, const std::string& caption, unsigned type) {
            return KaQtPlatform::ShowMessageBox(text, caption.empty() ? "KaVemo" : caption, type);
        });
    const std::wstring held = rig.MakeProject("gemeinsam.vpx", {KaPoint(1, 1, 1, 1)});
    const std::string heldText = projecttest::Content(wstring2string(held));
    // The test itself stands in for the other program: it holds the project's lock file until the
    // end of the test.
    KaLockFile other(CVemoProjectHold::LockPath(held));
    ASSERT_EQ(other.GetStatus(), KaLockFile::Status::Taken);
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        CDlgTheodolitMessage::ShowMessage(L"Kompensator aus");
        ASSERT_TRUE(CDlgTheodolitMessage::FindInstance()->isVisible());
        // Opens a question or dialog, presses key in it; whether it opened above the message window. A further
        // question that the key let through is refused, and fails the test.
        const auto openedAbove = [&](const std::function<void()>& open, std::optional<Qt::Key> key = {}) {
            bool above = false;
            bool handled = false; // the expected question was answered: any modal dialog now is a further one
            QTimer further;
            QObject::connect(&further, &QTimer::timeout, [&] {
                if (!handled)
                    return;
                // Once the expected question is answered, any modal dialog still found is one that
                // the key let through. Rejecting it keeps its nested event loop from blocking the
                // test.
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    ADD_FAILURE() << "a further question: " << dialog->windowTitle().toStdString();
                    dialog->reject();
                }
            });
            kasotest::WithModalDialog(
                [&] {
                    // Started before open, which returns only after the dialog has closed; the
                    // timer fires inside the dialog's own event loop.
                    further.start(100);
                    open();
                },
                [&](QDialog& dialog) {
                    // Read before the key is pressed, as the key may close the dialog.
                    above = dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                    if (key)
                        QTest::keyClick(&dialog, *key);
                    handled = true;
                });
            return above;
        };
        // Finds a button by its full text, including the & that marks its shortcut letter.
        const auto click = [](QDialog& box, const QString& text) {
            for (QPushButton* button : box.findChildren<QPushButton*>())
                if (button->text() == text)
                    button->click();
        };
        KaPointList& points = *app.GetProject()->GetPointList();
        const std::function<void()> clear = ShowPointsToClear(sheet, points);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            EXPECT_TRUE(openedAbove(clear, key)) << key;
            // Both keys must leave all 3 points, which also gives the second pass something to ask
            // about.
            EXPECT_EQ(points.Count(), 3) << key;
        }
        // Starts as 0, the value of a successful save, so the -1 below must come from the call.
        int saved = 0;
        EXPECT_TRUE(openedAbove([&] { saved = app.SaveProject(held.c_str()); }, Qt::Key_Return));
        EXPECT_EQ(saved, -1);
        EXPECT_EQ(projecttest::Content(wstring2string(held)), heldText);
        CDlgVemoFake manual(&sheet, app.GetTheodolit());
        EXPECT_TRUE(openedAbove([&] { manual.DoModal(); }));

        // The points added above changed the project. Clearing the mark leaves the quit question
        // as the only one.
        app.GetProject()->SetModified(0);
        QStringList buttons;
        EXPECT_TRUE(openedAbove([&] { Close(sheet)->click(); }, Qt::Key_Escape));
        kasotest::WithModalDialog([&] { Close(sheet)->click(); }, [&](QDialog& box) {
            // The texts are collected before the click, which closes the box.
            for (const QPushButton* button : box.findChildren<QPushButton*>())
                buttons << button->text();
            click(box, "&Nein");
        });
        // The order of the buttons in a Qt box depends on the platform's style, so they are sorted
        // before comparing.
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{"&Ja", "&Nein"}));
        EXPECT_TRUE(sheet.isVisible()) << "Nein keeps the program running";
        kasotest::WithModalDialog([&] { Close(sheet)->click(); }, [&](QDialog& box) { click(box, "&Ja"); });
    });
}

// A plug-in on a thread of its own asks for the points and the current plane and sends reflector
// heights, while the main thread does nothing but turn its event loop until the plug-in is done.
TEST_F(MainSheet, ThePluginsMessagesAreHandledInTheEventLoop)
{
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        app.GetProject()->GetPointList()->Add(KaPoint(1, 1, 2, 3));
        KaPlane wall;
        wall.SetId(1);
        wall.B() = 1;
        // The plane y = 4.5: B is 1, so y - 4.5 = 0. The plug-in must receive the same two
        // numbers.
        wall.D() = -4.5;
        // The page gets the pointer returned by the project's list, not the address of the local
        // variable.
        sheet.GetMessungPage()->SetProjectionPlane(app.GetProject()->GetPlaneList()->Add(wall));
        std::atomic<bool> done = false;
        // The requests return with the answer already received, and the main thread's event loop
        // gives that answer. Sent from the main thread, they would wait for themselves.
        std::thread plugin([&] {
            KasoIpcComm comm(KasoChannelClient);
            ipctest::PluginReceiver receiver(comm);
            EXPECT_TRUE(comm.SendMessageRequestKaPointList());
            EXPECT_EQ(receiver.list.Count(), 1);
            EXPECT_TRUE(comm.SendMessageRequestCurrentPlane());
            // A failure leaves only this thread's function, so done stays false and the loop below
            // runs to its deadline.
            ASSERT_TRUE(receiver.plane) << "the measurement page's projection plane";
            EXPECT_EQ(receiver.plane->B(), 1);
            EXPECT_EQ(receiver.plane->D(), -4.5);
            EXPECT_TRUE(comm.SendMessageReflektorHeight(1.75));
            // Checked as a typed height: refused, and the page keeps its height.
            for (const double height : {std::nan(""), 1000.0, 1234.5, -10.5, HUGE_VAL})
                EXPECT_FALSE(comm.SendMessageReflektorHeight(height)) << height;
            EXPECT_TRUE(comm.SendMessageReflektorHeight(-0.5)) << "a reflector held against a ceiling";
            done = true;
        });
        const auto end = std::chrono::steady_clock::now() + testsupport::kPatience;
        // The deadline ends the loop even if the plug-in never reports that it is done.
        while (!done && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        plugin.join();
        sheet.GetMessungPage()->SetProjectionPlane(nullptr);
        // The last accepted height. The refused ones came between 1.75 and this one.
        EXPECT_EQ(sheet.GetMessungPage()->GetReflectorHeight(), -0.5);
        rig.answers = {kaplat::MessageBox::IdYes, kaplat::MessageBox::IdNo};
        Close(sheet)->click();
    });
}

} // namespace
