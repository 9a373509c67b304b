// The settings, project and info pages in the running program: what they change reaches the registry file
// and the project file when the program ends.
#include "tests/app/ui/AppRig.h"
#include "tests/app/ui/RunProgram.h"

#include "app/instrument/KaTheodolit.h"
#include "app/instrument/KaVemoOrientation.h"
#include "app/ui/sheet/CKaVemoQtServices.h"
#include "app/ui/settings/CPropPageEinstellungen.h"
#include "app/ui/settings/CPropPageInfo.h"
#include "app/ui/settings/CPropPageProjekt.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "langres/KaLanguageModule.h"
#include "platform/Registry.h"
#include "tests/support/WaitUntil.h"
#include "uikit/CGroupCheck.h"
#include "uikit/CHistoryCombo.h"
#include "uikit/KaQtPlatform.h"
#include "uikit/KaSystemSound.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QApplication>
#include <QWheelEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace settings_pages_test {
namespace {

using apptest::AppRig;

// Drives the main sheet through its own widgets: a test hands a script to Run, which starts the
// program and returns once the script has closed the sheet with OK. Inside the script, FindPage
// picks a page by its C++ type and Child a control by its object name. File choices and message
// box answers are put into the rig before the click that needs them, and boxes and sounds are read
// back from its log. What has to outlast the program is checked after Run. FindPage gives null
// when no page has the type.
template <class Page>
Page* FindPage(CPropSheetMain& sheet)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        if (auto* page = dynamic_cast<Page*>(sheet.GetPage(i)))
            return page;
    }
    return nullptr;
}

// A missing control is recorded as a failure under its name, but null is still returned, since
// EXPECT_NE does not leave the function. The search covers the parent's whole widget tree, so
// passing the page instead of the sheet keeps equal names on other pages out.
template <class Control>
Control* Child(QWidget& parent, const QString& name)
{
    auto* control = parent.findChild<Control*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

// Controls carry their decimal id as object name, so id 42 is looked up as "42". Controls with a
// suffix to the id, such as the spin buttons, need the overload taking a name.
template <class Control>
Control* Child(QWidget& parent, int id)
{
    return Child<Control>(parent, QString::number(id));
}

// QLineEdit sends textEdited only for a user's input, not for setText, so the signal is emitted by
// hand; with setText alone a page listening to textEdited would not notice the new text.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->textEdited(text);
}

// Fixture that stores working settings before a program starts. A test may call Run several times:
// each call builds a new CKaVemoApp over the same rig, so a later run finds what an earlier one
// stored.
class SettingsPages : public testing::Test {
protected:
    SettingsPages()
    {
        // The player is set for the whole process, so the one before is kept for the destructor.
        // The lambda writes into this fixture's rig and must not stay installed once the fixture
        // is gone.
        m_previousSound =
            KaSystemSound::SetPlayer([this](const std::string& alias) { rig.log.push_back("sound " + alias); });
        // Port and driver are stored before the first Run, so the program finds them when it
        // starts: the port is the rig's slave path, the driver the test driver.
        rig.StoreSettings([&](KaVemoAppSettings& s) {
            s.portName = string2wstring(rig.port.SlavePath());
            // The empty wide literal in front makes the joined literal wide, because the macro
            // itself is a narrow string.
            s.driverPath = L"" LINE_TEST_DRIVER;
        });
    }
    ~SettingsPages() override { KaSystemSound::SetPlayer(m_previousSound); }

    void Run(const std::function<void(CKaVemoApp&, CPropSheetMain&)>& script)
    {
        apptest::RunProgram(services, script);
    }

    // Members are created in this order and destroyed in reverse: the platform exists before the
    // rig and services and outlives both.
    KaQtPlatform platform{"KaVemo"};
    AppRig rig;
    apptest::ProgramServices services;

private:
    KaSystemSound::Player m_previousSound;
};

// Follows a change from the control to the settings in memory and, after the end of the program,
// to the stored registry. The steps build on each other: the point added is saved, dropped by the
// new project and then found again through the history.
TEST_F(SettingsPages, ProjectPageChangesReachTheRegistryAndTheProjectFile)
{
    const std::wstring saved = rig.ProjectPath("survey.vpx");
    // Automatic saving starts switched on, so the single click on its check box further down
    // switches it off and must disable the interval field.
    rig.StoreSettings([&](KaVemoAppSettings& s) { s.autoSave = true; });
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        auto* page = FindPage<CPropPageProjekt>(sheet);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(sheet.SetActivePage(page));
        auto* interval = Child<QLineEdit>(*page, CPropPageProjekt::IdInterval);
        // The two halves of the spin control are separate tool buttons, named by the spin id
        // followed by "+" or "-".
        auto* up = Child<QToolButton>(*page, QString::number(CPropPageProjekt::IdIntervalSpin) + "+");
        auto* down = Child<QToolButton>(*page, QString::number(CPropPageProjekt::IdIntervalSpin) + "-");
        EXPECT_EQ(interval->text(), "10 min");
        up->click();
        EXPECT_EQ(interval->text(), "11 min");
        // Typed values below one minute are raised to 1 in the settings while the user is still
        // typing. Stepping down from there stays at the limit, and the field then reads "1 min".
        Type(interval, "0");
        EXPECT_EQ(app.GetSettings()->autoSaveInterval, 1u) << "at least a minute";
        down->click();
        EXPECT_EQ(interval->text(), "1 min");
        Type(interval, "-3");
        EXPECT_EQ(app.GetSettings()->autoSaveInterval, 1u);
        Type(interval, "");
        EXPECT_EQ(app.GetSettings()->autoSaveInterval, 1u) << "an empty edit while typing changes nothing";
        // The step starts from the typed number: 5 goes up to 6, and the unit returns to the text.
        // This 6 is the value looked for in the registry at the end.
        Type(interval, "5");
        up->click();
        EXPECT_EQ(interval->text(), "6 min");
        EXPECT_EQ(app.GetSettings()->autoSaveInterval, 6u);

        Child<CGroupCheck>(*page, CPropPageProjekt::IdAutoSave)->click();
        EXPECT_FALSE(app.GetSettings()->autoSave);
        EXPECT_FALSE(interval->isEnabled()) << "the group follows its check box";
        Child<QCheckBox>(*page, CPropPageProjekt::IdAutoLoad)->click();
        EXPECT_TRUE(app.GetSettings()->autoLoadProject);

        // The point goes straight into the project, past the page, so the count shown stays at 0
        // until the page is activated again.
        app.GetProject()->GetPointList()->Add(KaPoint(1, 1, 2, 3));
        // Answers the file dialog that the click on the next line opens.
        rig.chosenFile = saved;
        Child<QPushButton>(*page, CPropPageProjekt::IdSaveProjectAs)->click();
        EXPECT_EQ(app.GetLastProject(), saved);
        auto* history = Child<CHistoryCombo>(*page, CPropPageProjekt::IdHistory);
        EXPECT_EQ(history->currentText().toStdWString(), saved);
        EXPECT_EQ(Child<QLineEdit>(*page, CPropPageProjekt::IdPointCount)->text(), "0") << "counted on activation";
        // Leaving the page and coming back activates it, which makes it count the points anew.
        sheet.SetActivePage(sheet.GetMessungPage());
        sheet.SetActivePage(page);
        EXPECT_EQ(Child<QLineEdit>(*page, CPropPageProjekt::IdPointCount)->text(), "1");

        // A new project has no file yet: both the application's last project and the stored
        // setting become empty, so a later start has no old name to load.
        Child<QPushButton>(*page, CPropPageProjekt::IdNewProject)->click();
        EXPECT_EQ(app.GetLastProject(), L"");
        EXPECT_EQ(app.GetSettings()->lastProject, L"");
        sheet.SetActivePage(sheet.GetMessungPage());
        sheet.SetActivePage(page);
        EXPECT_EQ(Child<QLineEdit>(*page, CPropPageProjekt::IdPointCount)->text(), "0");

        // Opening through the history counts at once.
        history->setCurrentIndex(history->findText(QString::fromStdWString(saved)));
        // Changing the index from code does not send activated; only a user's choice does. The
        // test therefore sends it itself.
        emit history->activated(history->currentIndex());
        EXPECT_EQ(app.GetLastProject(), saved);
        EXPECT_EQ(Child<QLineEdit>(*page, CPropPageProjekt::IdPointCount)->text(), "1");
        // The script has to close the sheet itself, otherwise RunProgram records a failure and
        // cancels it.
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(wstring2string(saved))));
    // Read only after Run, when the program has ended, so these values come from the store and not
    // from the application's memory. The last project is the one reopened through the history.
    const KaVemoAppSettings settings = rig.StoredSettings();
    EXPECT_EQ(settings.autoSaveInterval, 6u);
    EXPECT_FALSE(settings.autoSave);
    EXPECT_TRUE(settings.autoLoadProject);
    EXPECT_EQ(settings.lastProject, saved);
    // Checks the stored form as well: the interval 6 is a dword of eight hex digits under exactly
    // this value name, which a round trip through the program's own reader would not prove.
    const std::string registry = rig.registry.FileText();
    EXPECT_NE(registry.find("\"AutoSaveIntervall\"=dword:00000006"), std::string::npos) << registry;
}

// Reads in binary mode so that line ends are compared as they are. A file that cannot be opened
// gives an empty string, without a failure.
std::string FileBytes(const std::wstring& path)
{
    std::ifstream file(std::filesystem::path(wstring2string(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Opening a damaged project after a good one leaves the good one loaded and the file to save: saving then
// writes it as it was, and the message says what is wrong where.
TEST_F(SettingsPages, AProjectThatCannotBeOpenedLeavesTheOneBeforeAndItsFiles)
{
    const std::wstring first = rig.ProjectPath("erstes.vpx");
    {
        // The good project is written by a separate project object, which is gone before the
        // program starts, so the program knows it only from its files.
        KaVemoAppSettings settings;
        CVemoProject project(&settings);
        project.GetPointList()->Add(KaPoint(1, 10.5, 20.25, 3));
        project.GetPointList()->Add(KaPoint(2, 11.5, 21.25, 3));
        project.GetStationList()->Add(new CVemoStandpunkt(L"S1", 5, 6, 7, 1.5))->SetId(1);
        ASSERT_EQ(project.Save(first.c_str(), true), CVemoProject::SaveOk);
    }
    // The project file and the two files beside it are remembered byte by byte; they serve to
    // reset each case and to compare afterwards.
    const std::wstring files[] = {first, rig.ProjectPath("erstes.COO"), rig.ProjectPath("erstes.coo2")};
    std::vector<std::string> before;
    for (const std::wstring& file : files)
        before.push_back(FileBytes(file));
    const std::wstring second = rig.ProjectPath("zweites.vpx");
    // The entry is opened but never closed and breaks off after its first coordinate. The same
    // text is compared at the end to show that the program did not write to this file.
    std::ofstream(std::filesystem::path(wstring2string(second)), std::ios::binary) << "VEMOSTANDPUNKT {    1 \"S1\" 1000.5";
    // The rig logs a message box as "box " followed by its text. The whole text is compared, so a
    // change to the wording, the line number or the order of the two complaints fails here.
    const std::string message = "box Projektdatei konnte nicht geladen werden.\n\"" + wstring2string(second)
                                + "\" endet mitten in einem Eintrag (Zeile 2).\n\"" + wstring2string(second)
                                + "\" enthält keinen lesbaren Eintrag eines Projekts.";

    struct Case {
        const char* name;
        bool changed;               // the first project has changes when the second is opened
        std::vector<int> answers;   // to the question whether to save them
        bool modifiedAfter;
    };
    // The answer No does not discard anything when the open fails: the third point stays in memory
    // and the project stays modified. After Yes the changes are already on disk, so nothing is
    // left modified.
    const Case cases[] = {
        {"unchanged", false, {}, false},
        {"changes dropped", true, {kaplat::MessageBox::IdNo}, true},
        {"changes saved", true, {kaplat::MessageBox::IdYes}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the original files, because a case with changes leaves three
        // points in them and the next would otherwise begin with the wrong count.
        for (std::size_t i = 0; i < std::size(files); ++i)
            std::ofstream(std::filesystem::path(wstring2string(files[i])), std::ios::binary) << before[i];
        Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
            auto* page = FindPage<CPropPageProjekt>(sheet);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(sheet.SetActivePage(page));
            auto* history = Child<CHistoryCombo>(*page, CPropPageProjekt::IdHistory);
            auto* pointCount = Child<QLineEdit>(*page, CPropPageProjekt::IdPointCount);
            rig.chosenFile = first;
            Child<QPushButton>(*page, CPropPageProjekt::IdOpenProject)->click();
            ASSERT_EQ(app.GetLastProject(), first);
            CVemoProject& project = *app.GetProject();
            if (c.changed)
                project.GetPointList()->Add(KaPoint(3, 12.5, 22.25, 3));
            // Two points in the unchanged case, three in the others. The failed open must leave
            // exactly this number, both in the project and in the page's field.
            const int points = project.GetPointList()->Count();

            // Drops the entries from opening the first project, so the boxes counted below belong
            // to the second alone.
            rig.log.clear();
            rig.answers.assign(c.answers.begin(), c.answers.end());
            rig.chosenFile = second;
            Child<QPushButton>(*page, CPropPageProjekt::IdOpenProject)->click();
            const apptest::Log boxes = rig.Entries("box");
            // With changes, the question whether to save comes before the error, so only the last
            // box is compared with the message.
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back(), message);
            EXPECT_EQ(app.GetLastProject(), first) << "still the file to save";
            EXPECT_EQ(history->currentText().toStdWString(), first);
            EXPECT_EQ(project.GetPointList()->Count(), points);
            EXPECT_EQ(project.GetStationList()->Count(), 1);
            EXPECT_EQ(pointCount->text(), QString::number(points));
            EXPECT_EQ(project.IsModified() != 0, c.modifiedAfter);

            rig.log.clear();
            // Saving has to go to the first file without any box. In the case answered with No,
            // this click is what brings the third point onto the disk.
            Child<QPushButton>(*page, CPropPageProjekt::IdSaveProject)->click();
            EXPECT_TRUE(rig.Entries("box").empty());
            EXPECT_EQ(project.IsModified(), 0);

            // Chosen from the history, the damaged file leaves the name field showing the project loaded.
            history->AddString(second);
            history->setCurrentIndex(history->findText(QString::fromStdWString(second)));
            emit history->activated(history->currentIndex());
            // The project was saved just before, so the attempt gives the same error; the log was
            // last emptied ahead of the save.
            EXPECT_EQ(rig.Entries("box").back(), message);
            EXPECT_EQ(history->currentText().toStdWString(), first);
            EXPECT_EQ(app.GetLastProject(), first);
            sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
        });
        // Only the unchanged case can be compared byte by byte; in the others the third point
        // alters the saved files.
        if (!c.changed) {
            for (std::size_t i = 0; i < std::size(files); ++i)
                EXPECT_EQ(FileBytes(files[i]), before[i]) << wstring2string(files[i]);
        }
        // A fresh project object reads the files, so the check rests on the disk and not on the
        // program's memory. Both cases with changes end with 3 points: one saved by the answer
        // Yes, the other by the Save button.
        KaVemoAppSettings settings;
        CVemoProject saved(&settings);
        ASSERT_EQ(saved.Load(first.c_str(), true), CVemoProject::LoadOk);
        EXPECT_TRUE(saved.GetProblems().empty());
        EXPECT_EQ(saved.GetPointList()->Count(), c.changed ? 3 : 2);
        EXPECT_EQ(saved.GetStationList()->Count(), 1);
        EXPECT_EQ(FileBytes(second), "VEMOSTANDPUNKT {    1 \"S1\" 1000.5") << "the damaged file is left alone";
    }
}

// The project file's name field with two projects in its history: clicking into it and away again chooses
// nothing, so "Projekt speichern" writes the measured points into the open project's file and the project is
// not read again (its station stays oriented); the same after an entry of the history failed to open.
TEST_F(SettingsPages, TheNameFieldChoosesAProjectOnlyWhenTheUserDoes)
{
    const KaPoint given[] = {KaPoint(1, 10, 20, 3), KaPoint(2, 11, 21, 3), KaPoint(3, 12, 22, 3), KaPoint(4, 13, 23, 3)};
    // The two projects differ in size, 4 points against 2, so the point count alone tells which
    // one is loaded.
    const std::wstring office = rig.MakeProject("buero.vpx", {given, given + 4});
    const std::wstring cellar = rig.MakeProject("keller.vpx", {given, given + 2});
    // Loads the file into a project of its own, apart from the running program, and returns how
    // many points are really on disk.
    const auto pointsIn = [](const std::wstring& path) {
        KaVemoAppSettings settings;
        CVemoProject project(&settings);
        EXPECT_EQ(project.Load(path.c_str(), true), CVemoProject::LoadOk);
        return project.GetPointList()->Count();
    };
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        auto* page = FindPage<CPropPageProjekt>(sheet);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(sheet.SetActivePage(page));
        // Keyboard focus can only move between the fields of an active window, so the test waits
        // for activation before it relies on hasFocus.
        sheet.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet, testsupport::kPatienceMs));
        auto* history = Child<CHistoryCombo>(*page, CPropPageProjekt::IdHistory);
        auto* save = Child<QPushButton>(*page, CPropPageProjekt::IdSaveProject);
        // Somewhere else to click: the count of points.
        auto* away = Child<QLineEdit>(*page, CPropPageProjekt::IdPointCount);
        // Opening both through the page puts both into the history. The office project comes last
        // and is therefore the one loaded from here on.
        for (const std::wstring& path : {cellar, office}) {
            rig.chosenFile = path;
            Child<QPushButton>(*page, CPropPageProjekt::IdOpenProject)->click();
        }
        ASSERT_EQ(app.GetLastProject(), office);
        ASSERT_EQ(history->count(), 2);
        KaTheodolit& instrument = *app.GetTheodolit();
        // The orientation serves as a marker: reading a project again would lose it, so an
        // instrument still oriented shows that no reload took place, even when the file name is
        // unchanged.
        instrument.SetStation(CVemoStandpunkt(L"S1", 0, 0, 0, 1.5));
        instrument.SetOrientation(KaVemoOrientation(0.5, 1, 0, true));

        // What the user sees and what is selected agree.
        const auto agree = [&] {
            EXPECT_EQ(history->currentText().toStdWString(), app.GetLastProject());
            // In an editable combo box the text and the selected index can differ. If they did,
            // leaving the field could be taken as the choice of the other entry.
            EXPECT_EQ(history->currentIndex(), history->findText(history->currentText()));
        };
        // Running total across the calls below, two more each time: 6, 8 and finally 10.
        int points = 4;
        // Adds two points, clicks into and out of the name field and saves. It changes the
        // captured total, so the order of the calls matters.
        const auto measureClickAwayAndSave = [&](const std::string& when) {
            SCOPED_TRACE(when);
            agree();
            // The first coordinate continues with the total: 34 and 35 in the first call, 36 and
            // 37 in the second, so no point repeats the place of an earlier one.
            for (int i = 0; i < 2; ++i)
                app.AddReceivedPoint(KaPoint(0, 30.0 + points + i, 40, 3));
            points += 2;
            rig.log.clear();
            QTest::mouseClick(history->lineEdit(), Qt::LeftButton);
            ASSERT_TRUE(history->lineEdit()->hasFocus());
            QTest::mouseClick(away, Qt::LeftButton);
            ASSERT_FALSE(history->lineEdit()->hasFocus());
            // The field gets the focus back so that it is the click on Save itself that takes it
            // away; leaving the field and saving then happen in one step, the case in which a
            // wrong choice would replace the project first.
            QTest::mouseClick(history->lineEdit(), Qt::LeftButton);
            QTest::mouseClick(save, Qt::LeftButton);
            EXPECT_EQ(rig.Entries("box"), apptest::Log{}) << "no question, no reload";
            EXPECT_EQ(app.GetLastProject(), office);
            EXPECT_TRUE(instrument.IsOriented()) << "the project was not read again";
            EXPECT_EQ(app.GetProject()->GetPointList()->Count(), points);
            // The total must be in the office file too; points written to the cellar project, or
            // lost by a reload before saving, would show here.
            EXPECT_EQ(pointsIn(office), points);
            agree();
        };
        measureClickAwayAndSave("after an open");
        measureClickAwayAndSave("after a save");

        // Neither the arrow keys nor the mouse wheel open another entry, whether the project has changes or not.
        for (const bool changed : {false, true}) {
            // Both states are needed because an unwanted open shows itself differently: with
            // changes it would ask and leave a box in the log, without them it would load silently
            // and only the file name or the orientation would tell.
            app.GetProject()->SetModified(changed ? 1 : 0);
            rig.log.clear();
            history->setFocus();
            for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown}) {
                QTest::keyClick(history, key);
                // Closes the list in case a key has opened it, so the next key goes to the field
                // and not to the popup.
                history->hidePopup();
            }
            // One notch of the wheel in each direction. The event is sent straight to the combo
            // box, so the result does not depend on where the mouse pointer is.
            for (const int delta : {-120, 120}) {
                QWheelEvent wheel(QPointF(5, 5), history->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(history, &wheel);
            }
            EXPECT_EQ(rig.Entries("box"), apptest::Log{}) << changed;
            EXPECT_EQ(app.GetLastProject(), office);
            EXPECT_TRUE(instrument.IsOriented());
            agree();
        }
        // Clears the flag left by the loop, so the failed open that follows shows its error alone
        // and no question about saving.
        app.GetProject()->SetModified(0);

        // The other entry has become unreadable meanwhile; the user picks it from the list.
        std::ofstream(std::filesystem::path(wstring2string(cellar)), std::ios::trunc) << "VEMOSTANDPUNKT {";
        rig.log.clear();
        emit history->activated(history->findText(QString::fromStdWString(cellar)));
        ASSERT_EQ(rig.Entries("box").size(), 1u);
        // rfind with position 0 looks for a match at the start only, so this tests how the text
        // begins and leaves the details after it open.
        EXPECT_EQ(rig.Entries("box")[0].rfind("box Projektdatei konnte nicht geladen werden.", 0), 0u);
        EXPECT_EQ(app.GetLastProject(), office);
        measureClickAwayAndSave("after a failed open from the history");

        // Choosing the open project's own entry again reads nothing; Return on another entry's name opens it.
        rig.log.clear();
        emit history->activated(history->findText(QString::fromStdWString(office)));
        EXPECT_TRUE(rig.Entries("box").empty());
        EXPECT_TRUE(instrument.IsOriented());
        // Writes the cellar project anew, since it was cut short above, so that it can be opened
        // again.
        rig.MakeProject("keller.vpx", {given, given + 2});
        history->lineEdit()->setFocus();
        // The text is set without any signal of a choice; it is Return that has to make the
        // program open the typed name.
        history->lineEdit()->setText(QString::fromStdWString(cellar));
        QTest::keyClick(history, Qt::Key_Return);
        EXPECT_TRUE(sheet.isVisible()) << "Return in the field does not end the sheet";
        EXPECT_EQ(app.GetLastProject(), cellar);
        // Two points are the cellar project's own number, which shows that its content was loaded
        // and not just its name shown.
        EXPECT_EQ(app.GetProject()->GetPointList()->Count(), 2);
        agree();
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
}

// The language chosen on the settings page goes to the registry value that all deliverables read and holds
// from the next start on; the running program keeps its texts.
TEST_F(SettingsPages, TheLanguageChosenOnTheSettingsPageHoldsFromTheNextStart)
{
    // Reads the registry value directly instead of asking the program, so it shows what another
    // program would find there.
    const auto stored = [] { return kaplat::Registry::GetText(KaLanguageRegistryKey, KaLanguageRegistryValue); };
    // Activates the settings page of whichever sheet it is given and returns its language list;
    // each run has a sheet of its own, so the list must be fetched again.
    const auto languageList = [](CPropSheetMain& sheet) {
        auto* page = FindPage<CPropPageEinstellungen>(sheet);
        EXPECT_TRUE(sheet.SetActivePage(page));
        return Child<QComboBox>(*page, CPropPageEinstellungen::IdLanguage);
    };
    Run([&](CKaVemoApp&, CPropSheetMain& sheet) {
        QComboBox* list = languageList(sheet);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0), "Deutsch");
        EXPECT_EQ(list->itemText(1), "English");
        EXPECT_EQ(list->currentIndex(), 0);
        list->setCurrentIndex(1);
        // As with the history, the change of index needs the activated signal to count as the
        // user's choice.
        emit list->activated(1);
        EXPECT_EQ(stored(), std::optional<std::string>("English"));
        EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("KASOPLANUM KaVemo - Tachymeter Modul")) << "until the next start";
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
    // The second run stands for the next start: it reads the value stored by the first and comes
    // up with English texts and English selected.
    Run([&](CKaVemoApp&, CPropSheetMain& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "KASOPLANUM KaVemo - Total station module");
        QComboBox* list = languageList(sheet);
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(list->itemText(0), "Deutsch") << "each language under its own name";
        list->setCurrentIndex(0);
        emit list->activated(0);
        // German is stored as an empty text, which counts as no language setting at all. The value
        // is present but empty, so the optional holds "" and is not empty itself.
        EXPECT_EQ(stored(), std::optional<std::string>(""));
        EXPECT_FALSE(HasLanguageSetting());
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
}

// A language whose module is missing is not offered: the list shows German as chosen, the language the program
// then runs in.
TEST_F(SettingsPages, ALanguageWithoutItsModuleIsNotOffered)
{
    // The value is written before the program starts, as if left over from an installation that
    // had such a module.
    ASSERT_TRUE(kaplat::Registry::SetText(KaLanguageRegistryKey, KaLanguageRegistryValue, "Klingon"));
    Run([&](CKaVemoApp&, CPropSheetMain& sheet) {
        auto* page = FindPage<CPropPageEinstellungen>(sheet);
        ASSERT_TRUE(sheet.SetActivePage(page));
        auto* list = Child<QComboBox>(*page, CPropPageEinstellungen::IdLanguage);
        // Collects the names so that one comparison covers the number, the order and the absence
        // of the unknown language.
        QStringList offered;
        for (int i = 0; i < list->count(); ++i)
            offered << list->itemText(i);
        EXPECT_EQ(offered, (QStringList{"Deutsch", "English"}));
        EXPECT_EQ(list->currentText(), "Deutsch");
        EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("KASOPLANUM KaVemo - Tachymeter Modul"));
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
}

// Goes through the driver, the log file and the window setting in one run, since they share the
// page: which buttons are enabled follows the driver and the connection, and the log name field
// follows its check box.
TEST_F(SettingsPages, SettingsPageChangesReachTheRegistry)
{
    const std::wstring log = rig.ProjectPath("measurements.csv");
    const std::wstring notADriver = rig.ProjectPath("broken.vdx");
    // A file that exists but is not a loadable module, so the refusal comes from loading it and
    // not from a missing file.
    std::ofstream(wstring2string(notADriver)) << "no module";
    // Logging starts switched off, so the click on the check box further down switches it on.
    rig.StoreSettings([&](KaVemoAppSettings& s) { s.writeLogFile = false; });
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        auto* page = FindPage<CPropPageEinstellungen>(sheet);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(sheet.SetActivePage(page));
        EXPECT_NE(page->GetDriverInfo().find(L"DrvVemoLineTest Version 1.0.0"), std::wstring::npos);
        // The driver information begins with the path on a line of its own, followed by the
        // driver's version text.
        EXPECT_EQ(page->GetDriverInfo().rfind(L"" LINE_TEST_DRIVER L"\r\n", 0), 0u);
        // With the test driver loaded and the port connected, all four buttons can be used.
        for (int id : {CPropPageEinstellungen::IdPort, CPropPageEinstellungen::IdConfigure,
                       CPropPageEinstellungen::IdTest, CPropPageEinstellungen::IdReset})
            EXPECT_TRUE(Child<QPushButton>(*page, id)->isEnabled()) << id;
        // After disconnecting, the test button is disabled while the port button stays usable, so
        // a port can still be chosen and the connection made again.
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
        // Choosing a file later fills in the name that the cancelled dialog left empty; the check
        // box stays ticked in between.
        Child<QPushButton>(*page, CPropPageEinstellungen::IdChooseLog)->click();
        EXPECT_EQ(logName->text().toStdWString(), log);
        Child<QCheckBox>(*page, CPropPageEinstellungen::IdAlwaysOnTop)->click();
        EXPECT_TRUE(app.GetSettings()->alwaysOnTop);
        EXPECT_TRUE(sheet.windowFlags() & Qt::WindowStaysOnTopHint);

        // A refused driver has two effects that must not be confused: the stored path keeps the
        // last good driver, while the instrument is left without one and the port button is
        // disabled.
        rig.chosenFile = notADriver;
        Child<QPushButton>(*page, CPropPageEinstellungen::IdDriver)->click();
        EXPECT_EQ(rig.Entries("box Diese Treiber-DLL").size(), 1u);
        EXPECT_EQ(app.GetSettings()->driverPath, L"" LINE_TEST_DRIVER);
        EXPECT_EQ(page->GetDriverInfo(), L"") << "the binding holds no driver now";
        EXPECT_FALSE(Child<QPushButton>(*page, CPropPageEinstellungen::IdPort)->isEnabled());
        // Choosing the good driver again loads it, although its path is the one already in the
        // settings.
        rig.chosenFile = L"" LINE_TEST_DRIVER;
        Child<QPushButton>(*page, CPropPageEinstellungen::IdDriver)->click();
        EXPECT_NE(page->GetDriverInfo(), L"");
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
    // Of the driver choices only the good path may be stored; the refused file must not appear
    // after the end.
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
        // The version list names the driver file with its file version first and then the text the
        // driver gives about itself.
        EXPECT_TRUE(versions->text().contains("DrvVemoLineTest.vdx 1.0.0.0: DrvVemoLineTest Version 1.0.0"))
            << versions->text().toStdString();
        EXPECT_TRUE(versions->text().contains("libKaso.so")) << versions->text().toStdString();
        EXPECT_TRUE(Child<QLabel>(*page, CPropPageInfo::IdTitle)->text().startsWith("KASOPLANUM KaVemo Version"));
        auto* status = Child<QListWidget>(*page, CPropPageInfo::IdStatus);
        ASSERT_EQ(status->count(), 1);
        EXPECT_TRUE(status->item(0)->text().endsWith(" : Batterie schwach"));
        // The time of the message cannot be known beforehand, so only its width is checked: eight
        // characters as in 12:34:56, followed by the separator and the text.
        EXPECT_EQ(status->item(0)->text().size(), QString("12:34:56 : Batterie schwach").size());
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
    // The sound is played through the fixture's player, which logs its alias; one status message
    // gives exactly one sound.
    EXPECT_EQ(rig.Entries("sound SystemExclamation").size(), 1u);
}

} // namespace
} // namespace settings_pages_test
