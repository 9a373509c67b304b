// The settings, project and info pages in the running program: what they change reaches the registry file
// and the project file when the program ends.
#include "tests/app/ui/AppRig.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/sheet/CKaVemoQtServices.h"
#include "app/ui/settings/CPropPageEinstellungen.h"
#include "app/ui/settings/CPropPageInfo.h"
#include "app/ui/settings/CPropPageProjekt.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "platform/Registry.h"
#include "uikit/CGroupCheck.h"
#include "uikit/CHistoryCombo.h"
#include "uikit/KaQtPlatform.h"
#include "uikit/KaSystemSound.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using apptest::AppRig;

template <class Page>
Page* FindPage(CPropSheetMain& sheet)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        if (auto* page = dynamic_cast<Page*>(sheet.GetPage(i)))
            return page;
    }
    return nullptr;
}

template <class Control>
Control* Child(QWidget& parent, const QString& name)
{
    auto* control = parent.findChild<Control*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

template <class Control>
Control* Child(QWidget& parent, int id)
{
    return Child<Control>(parent, QString::number(id));
}

void TypeSettingsPages(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->textEdited(text);
}

class SettingsPages : public testing::Test {
protected:
    SettingsPages()
    {
        m_previousSound =
            KaSystemSound::SetPlayer([this](const std::string& alias) { rig.log.push_back("sound " + alias); });
        rig.StoreSettings([&](KaVemoAppSettings& s) {
            s.portName = string2wstring(rig.port.SlavePath());
            s.driverPath = L"" LINE_TEST_DRIVER;
        });
    }
    ~SettingsPages() override { KaSystemSound::SetPlayer(m_previousSound); }

    void Run(const std::function<void(CKaVemoApp&, CPropSheetMain&)>& script)
    {
        CKaVemoApp app(services);
        bool ran = false;
        services.SetSheetHook([&](CPropSheetMain& sheet) {
            ran = true;
            script(app, sheet);
            if (sheet.isVisible()) {
                ADD_FAILURE() << "the script left the sheet open";
                sheet.EndDialog(ETSLayoutPropertySheet::IdCancel);
            }
        });
        app.InitInstance();
        EXPECT_TRUE(ran);
    }

    KaQtPlatform platform{"KaVemo"};
    AppRig rig;
    CKaVemoQtServices services;

private:
    KaSystemSound::Player m_previousSound;
};

TEST_F(SettingsPages, ProjectPageChangesReachTheRegistryAndTheProjectFile)
{
    const std::wstring saved = rig.ProjectPath("survey.vpx");
    rig.StoreSettings([&](KaVemoAppSettings& s) { s.autoSave = true; });
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        auto* page = FindPage<CPropPageProjekt>(sheet);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(sheet.SetActivePage(page));
        auto* interval = Child<QLineEdit>(*page, CPropPageProjekt::IdInterval);
        auto* up = Child<QToolButton>(*page, QString::number(CPropPageProjekt::IdIntervalSpin) + "+");
        auto* down = Child<QToolButton>(*page, QString::number(CPropPageProjekt::IdIntervalSpin) + "-");
        EXPECT_EQ(interval->text(), "10 min");
        up->click();
        EXPECT_EQ(interval->text(), "11 min");
        TypeSettingsPages(interval, "0");
        EXPECT_EQ(app.GetSettings()->autoSaveInterval, 1u) << "at least a minute";
        down->click();
        EXPECT_EQ(interval->text(), "1 min");
        TypeSettingsPages(interval, "-3");
        EXPECT_EQ(app.GetSettings()->autoSaveInterval, 1u);
        TypeSettingsPages(interval, "");
        EXPECT_EQ(app.GetSettings()->autoSaveInterval, 1u) << "an empty edit while typing changes nothing";
        TypeSettingsPages(interval, "5");
        up->click();
        EXPECT_EQ(interval->text(), "6 min");
        EXPECT_EQ(app.GetSettings()->autoSaveInterval, 6u);

        Child<CGroupCheck>(*page, CPropPageProjekt::IdAutoSave)->click();
        EXPECT_FALSE(app.GetSettings()->autoSave);
        EXPECT_FALSE(interval->isEnabled()) << "the group follows its check box";
        Child<QCheckBox>(*page, CPropPageProjekt::IdAutoLoad)->click();
        EXPECT_TRUE(app.GetSettings()->autoLoadProject);

        app.GetProject()->GetPointList()->Add(KaPoint(1, 1, 2, 3));
        rig.chosenFile = saved;
        Child<QPushButton>(*page, CPropPageProjekt::IdSaveProjectAs)->click();
        EXPECT_EQ(app.GetLastProject(), saved);
        auto* history = Child<CHistoryCombo>(*page, CPropPageProjekt::IdHistory);
        EXPECT_EQ(history->currentText().toStdWString(), saved);
        EXPECT_EQ(Child<QLineEdit>(*page, CPropPageProjekt::IdPointCount)->text(), "0") << "counted on activation";
        sheet.SetActivePage(sheet.GetMessungPage());
        sheet.SetActivePage(page);
        EXPECT_EQ(Child<QLineEdit>(*page, CPropPageProjekt::IdPointCount)->text(), "1");

        Child<QPushButton>(*page, CPropPageProjekt::IdNewProject)->click();
        EXPECT_EQ(app.GetLastProject(), L"");
        EXPECT_EQ(app.GetSettings()->lastProject, L"");
        sheet.SetActivePage(sheet.GetMessungPage());
        sheet.SetActivePage(page);
        EXPECT_EQ(Child<QLineEdit>(*page, CPropPageProjekt::IdPointCount)->text(), "0");

        // Opening through the history counts at once.
        history->setCurrentIndex(history->findText(QString::fromStdWString(saved)));
        emit history->activated(history->currentIndex());
        EXPECT_EQ(app.GetLastProject(), saved);
        EXPECT_EQ(Child<QLineEdit>(*page, CPropPageProjekt::IdPointCount)->text(), "1");
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(wstring2string(saved))));
    const KaVemoAppSettings settings = rig.StoredSettings();
    EXPECT_EQ(settings.autoSaveInterval, 6u);
    EXPECT_FALSE(settings.autoSave);
    EXPECT_TRUE(settings.autoLoadProject);
    EXPECT_EQ(settings.lastProject, saved);
    const std::string registry = rig.registry.FileText();
    EXPECT_NE(registry.find("\"AutoSaveIntervall\"=dword:00000006"), std::string::npos) << registry;
}

TEST_F(SettingsPages, SettingsPageChangesReachTheRegistry)
{
    const std::wstring log = rig.ProjectPath("measurements.csv");
    const std::wstring notADriver = rig.ProjectPath("broken.vdx");
    std::ofstream(wstring2string(notADriver)) << "no module";
    rig.StoreSettings([&](KaVemoAppSettings& s) { s.writeLogFile = false; });
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        auto* page = FindPage<CPropPageEinstellungen>(sheet);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(sheet.SetActivePage(page));
        EXPECT_NE(page->GetDriverInfo().find(L"DrvVemoLineTest Version 1.0.0"), std::wstring::npos);
        EXPECT_EQ(page->GetDriverInfo().rfind(L"" LINE_TEST_DRIVER L"\r\n", 0), 0u);
        for (int id : {CPropPageEinstellungen::IdPort, CPropPageEinstellungen::IdConfigure,
                       CPropPageEinstellungen::IdTest, CPropPageEinstellungen::IdReset})
            EXPECT_TRUE(Child<QPushButton>(*page, id)->isEnabled()) << id;
        app.GetTheodolit()->Disconnect();
        EXPECT_FALSE(Child<QPushButton>(*page, CPropPageEinstellungen::IdTest)->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(*page, CPropPageEinstellungen::IdPort)->isEnabled());

        auto* logName = Child<QLineEdit>(*page, CPropPageEinstellungen::IdLogName);
        EXPECT_FALSE(logName->isEnabled());
        rig.chosenFile.reset(); // cancelled: ticked, no name
        Child<QCheckBox>(*page, CPropPageEinstellungen::IdWriteLog)->click();
        EXPECT_TRUE(app.GetSettings()->writeLogFile);
        EXPECT_EQ(app.GetSettings()->logFileName, L"");
        EXPECT_TRUE(logName->isEnabled());
        rig.chosenFile = log;
        Child<QPushButton>(*page, CPropPageEinstellungen::IdChooseLog)->click();
        EXPECT_EQ(logName->text().toStdWString(), log);
        Child<QCheckBox>(*page, CPropPageEinstellungen::IdAlwaysOnTop)->click();
        EXPECT_TRUE(app.GetSettings()->alwaysOnTop);
        EXPECT_TRUE(sheet.windowFlags() & Qt::WindowStaysOnTopHint);

        rig.chosenFile = notADriver;
        Child<QPushButton>(*page, CPropPageEinstellungen::IdDriver)->click();
        EXPECT_EQ(rig.Entries("box Diese Treiber-DLL").size(), 1u);
        EXPECT_EQ(app.GetSettings()->driverPath, L"" LINE_TEST_DRIVER);
        EXPECT_EQ(page->GetDriverInfo(), L"") << "the binding holds no driver now";
        EXPECT_FALSE(Child<QPushButton>(*page, CPropPageEinstellungen::IdPort)->isEnabled());
        rig.chosenFile = L"" LINE_TEST_DRIVER;
        Child<QPushButton>(*page, CPropPageEinstellungen::IdDriver)->click();
        EXPECT_NE(page->GetDriverInfo(), L"");
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
    const KaVemoAppSettings settings = rig.StoredSettings();
    EXPECT_TRUE(settings.writeLogFile);
    EXPECT_EQ(settings.logFileName, log);
    EXPECT_TRUE(settings.alwaysOnTop);
    EXPECT_EQ(settings.driverPath, L"" LINE_TEST_DRIVER);
}

TEST_F(SettingsPages, InfoPageShowsVersionsAndStatus)
{
    Run([&](CKaVemoApp&, CPropSheetMain& sheet) {
        auto* page = FindPage<CPropPageInfo>(sheet);
        ASSERT_NE(page, nullptr);
        page->AddStatusMessage(L"Batterie schwach"); // shows the page first
        EXPECT_EQ(sheet.GetActivePage(), page);
        auto* versions = Child<QLabel>(*page, CPropPageInfo::IdGrey);
        EXPECT_TRUE(versions->text().contains("DrvVemoLineTest.vdx 1.0.0.0: DrvVemoLineTest Version 1.0.0"))
            << versions->text().toStdString();
        EXPECT_TRUE(versions->text().contains("libKaso.so")) << versions->text().toStdString();
        EXPECT_TRUE(Child<QLabel>(*page, CPropPageInfo::IdTitle)->text().startsWith("KASOPLANUM KaVemo Version"));
        auto* status = Child<QListWidget>(*page, CPropPageInfo::IdStatus);
        ASSERT_EQ(status->count(), 1);
        EXPECT_TRUE(status->item(0)->text().endsWith(" : Batterie schwach"));
        EXPECT_EQ(status->item(0)->text().size(), QString("12:34:56 : Batterie schwach").size());
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
    EXPECT_EQ(rig.Entries("sound SystemExclamation").size(), 1u);
}

} // namespace
