// The instrument link in the running program as a surveyor meets its failures: an instrument that does not
// answer, a line that goes away (a USB adapter pulled out) and comes back under the same name, and a
// measurement that arrives while no station is active.
#include "tests/app/ui/AppRig.h"
#include "tests/app/ui/MessageWindowLines.h"
#include "tests/app/ui/RunProgram.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/instrument/CDlgTheodolitMessage.h"
#include "app/ui/settings/CPropPageEinstellungen.h"
#include "app/ui/sheet/CKaVemoQtServices.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ReplugPort.h"
#include "tests/support/WaitUntil.h"
#include "uikit/KaQtPlatform.h"
#include "uikit/KaSystemSound.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace link_fault_test {
namespace {

using apptest::AppRig;
using apptest::MessageLines;
using apptest::WaitForLine;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long the program waits for an answer in these tests.
constexpr std::chrono::milliseconds kAnswerWait = 400ms;
using testsupport::kPatienceMs;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// What arrived at the instrument's end of the line until text did, or the patience ran out.
bool ReadUntil(testsupport::PtyPair& line, const std::string& text)
{
    std::string seen;
    const auto end = Clock::now() + testsupport::kPatience;
    while (!Contains(seen, text) && Clock::now() < end)
        seen += line.ReadSome(100ms);
    return Contains(seen, text);
}

// True when a file descriptor of this process still leads to path.
bool HeldOpen(const std::string& path)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError) == path)
            return true;
    }
    return false;
}

constexpr int kMeasureButtons[] = {CPropSheetMain::IdRec, CPropSheetMain::IdDist, CPropSheetMain::IdAll};

class LinkFaults : public testing::Test {
protected:
    LinkFaults()
    {
        m_previousSound =
            KaSystemSound::SetPlayer([this](const std::string& alias) { rig.log.push_back("sound " + alias); });
        rig.StoreSettings([&](KaVemoAppSettings& s) {
            s.portName = string2wstring(port.Path());
            s.driverPath = L"" LINE_TEST_DRIVER;
            s.autoSave = false;
        });
    }
    ~LinkFaults() override { KaSystemSound::SetPlayer(m_previousSound); }

    void Run(const std::function<void(CKaVemoApp&, CPropSheetMain&)>& script)
    {
        apptest::RunProgram(services, script);
    }
    static QAbstractButton* Button(CPropSheetMain& sheet, int id)
    {
        return static_cast<QAbstractButton*>(sheet.GetControl(id));
    }
    static QLabel* Indicator(CPropSheetMain& sheet)
    {
        return static_cast<QLabel*>(sheet.GetControl(CPropSheetMain::IdLaserIndicator));
    }
    static QColor IndicatorColour(CPropSheetMain& sheet) { return Indicator(sheet)->pixmap().toImage().pixelColor(6, 6); }

    KaQtPlatform platform{"KaVemo"}; // first: the rig's message boxes answer in place of Qt's
    testsupport::ReplugPort port;
    AppRig rig;
    CKaVemoQtServices services;

private:
    KaSystemSound::Player m_previousSound;
};

TEST_F(LinkFaults, NoAnswerAndAVanishedDeviceAreToldAndThePortOpensAgainOnceTheDeviceIsBack)
{
    ASSERT_TRUE(port.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaTheodolit& instrument = *app.GetTheodolit();
        ASSERT_TRUE(instrument.IsOpen());
        ASSERT_TRUE(ReadUntil(port.Line(), "INIT\r\n"));
        instrument.SetAnswerTimeout(kAnswerWait);
        const QColor normal = IndicatorColour(sheet);

        // ALL, and the instrument does not answer.
        const auto asked = Clock::now();
        Button(sheet, CPropSheetMain::IdAll)->click();
        ASSERT_TRUE(ReadUntil(port.Line(), "ALL\r\n"));
        const QString noAnswer = WaitForLine("ALL");
        const auto told = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
        ASSERT_FALSE(noAnswer.isEmpty());
        std::cout << "no answer, told after " << told.count() << " ms (wait " << kAnswerWait.count()
                  << " ms): " << noAnswer.toStdString() << '\n';
        EXPECT_EQ(MessageLines().size(), 1);
        EXPECT_TRUE(noAnswer.endsWith(Indicator(sheet)->toolTip())) << "the indicator says the same";
        EXPECT_NE(IndicatorColour(sheet), normal);
        EXPECT_TRUE(instrument.IsOpen()) << "an instrument that does not answer keeps its port";

        // The answer comes late after all: the indicator is back to normal.
        ASSERT_TRUE(port.Line().Write("M 1 100 100 12.5\r", testsupport::kPatience));
        ASSERT_TRUE(QTest::qWaitFor([&] { return IndicatorColour(sheet) == normal; }, kPatienceMs));
        EXPECT_TRUE(Indicator(sheet)->toolTip().isEmpty());

        // The line goes away: the port is closed and released, the user is told, the buttons are off.
        const std::string device = port.Line().SlavePath();
        const int linesBefore = static_cast<int>(MessageLines().size());
        port.Unplug();
        const QString gone = WaitForLine(QString::fromStdString(port.Path()), linesBefore);
        ASSERT_FALSE(gone.isEmpty());
        std::cout << "line gone: " << gone.toStdString() << '\n';
        EXPECT_FALSE(instrument.IsOpen());
        EXPECT_FALSE(HeldOpen(device)) << "the program holds the vanished device " << device;
        for (int id : kMeasureButtons) {
            EXPECT_FALSE(Button(sheet, id)->isEnabled()) << id;
            EXPECT_EQ(Button(sheet, id)->toolTip(), QString::fromUtf8("Keine Schnittstelle geöffnet")) << id;
        }
        EXPECT_NE(IndicatorColour(sheet), normal);
        EXPECT_TRUE(gone.endsWith(Indicator(sheet)->toolTip()));

        // "Anschluss..." and OK while the device is still away: it does not open, the message says why, and
        // the indicator shows that no port is open.
        CPropPageEinstellungen* page = nullptr;
        for (int i = 0; i < sheet.GetPageCount() && !page; ++i)
            page = dynamic_cast<CPropPageEinstellungen*>(sheet.GetPage(i));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(sheet.SetActivePage(page));
        const std::size_t boxes = rig.Entries("box").size();
        kasotest::WithModalDialog([&] { page->OnPortSetup(); }, [](QDialog& dialog) {
            dialog.findChild<QPushButton*>("1")->click();
        });
        EXPECT_FALSE(instrument.IsOpen());
        ASSERT_EQ(rig.Entries("box").size(), boxes + 1);
        EXPECT_NE(rig.Entries("box").back().find("konnte nicht geöffnet werden: es gibt sie nicht."), std::string::npos)
            << rig.Entries("box").back();
        EXPECT_EQ(Indicator(sheet)->toolTip(), QString::fromUtf8("Keine Schnittstelle geöffnet"));

        // The device is back under its name; the settings page opens it again, OK keeping the port.
        ASSERT_TRUE(port.Plug());
        kasotest::WithModalDialog([&] { page->OnPortSetup(); }, [](QDialog& dialog) {
            dialog.findChild<QPushButton*>("1")->click();
        });
        EXPECT_TRUE(instrument.IsOpen());
        EXPECT_EQ(instrument.GetPortName(), string2wstring(port.Path()));
        EXPECT_TRUE(ReadUntil(port.Line(), "INIT\r\n"));
        EXPECT_EQ(IndicatorColour(sheet), normal);
        for (int id : kMeasureButtons) {
            EXPECT_TRUE(Button(sheet, id)->isEnabled()) << id;
            EXPECT_TRUE(Button(sheet, id)->toolTip().isEmpty()) << id;
        }
        const int linesNow = static_cast<int>(MessageLines().size());
        Button(sheet, CPropSheetMain::IdAll)->click();
        EXPECT_TRUE(ReadUntil(port.Line(), "ALL\r\n"));
        EXPECT_EQ(MessageLines().size(), linesNow) << "nothing more to tell";
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
    EXPECT_EQ(rig.StoredSettings().portName, string2wstring(port.Path()));
}

// The first start with a port that does not open: choosing a driver does not switch on buttons that cannot
// reach an instrument; they say why they are off.
TEST_F(LinkFaults, WithoutAnOpenPortTheMeasureButtonsAreOffAndSayWhy)
{
    rig.StoreSettings([&](KaVemoAppSettings& s) {
        s.portName = string2wstring(port.Path() + "-missing");
        s.driverPath = L"";
    });
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaTheodolit& instrument = *app.GetTheodolit();
        ASSERT_FALSE(instrument.IsOpen());
        ASSERT_TRUE(instrument.LoadDriver(L"" LINE_TEST_DRIVER));
        for (int id : kMeasureButtons) {
            EXPECT_FALSE(Button(sheet, id)->isEnabled()) << id;
            EXPECT_EQ(Button(sheet, id)->toolTip(), QString::fromUtf8("Keine Schnittstelle geöffnet")) << id;
        }
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
}

TEST_F(LinkFaults, AMeasurementWithoutAStationWaitsForOneAndSaysSo)
{
    ASSERT_TRUE(port.Ok());
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        KaTheodolit& instrument = *app.GetTheodolit();
        ASSERT_FALSE(instrument.IsOriented());
        Button(sheet, CPropSheetMain::IdAll)->click();
        ASSERT_TRUE(ReadUntil(port.Line(), "ALL\r\n"));
        ASSERT_TRUE(port.Line().Write("M 1 100 100 12.5\r", testsupport::kPatience));
        ASSERT_TRUE(QTest::qWaitFor([&] { return MessageLines().size() == 1; }, kPatienceMs));
        std::cout << "waiting: " << MessageLines().value(0).toStdString() << '\n';
        EXPECT_EQ(instrument.GetMeasurementCount(), 1) << "the measurement stays queued";
        EXPECT_TRUE(app.GetProject()->GetPointList()->IsEmpty());
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
}

} // namespace
} // namespace link_fault_test
