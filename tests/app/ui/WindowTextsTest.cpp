// Every text the windows show comes from the language tables: in the English program no German text, in the
// German one none of the English words that were left over, and each label, button, title, column and menu
// item a text of the program's own table (with a unit at most). The sources of the windows hold no German
// text outside the tables. With KAVEMO_SHOT_DIR set, each window is kept there as a picture.

#include "tests/app/ui/AppRig.h"

#include "app/instrument/KaTheodolit.h"
#include "app/instrument/KaTheodolitMeasurement.h"
#include "app/ui/instrument/CDlgSerialSetup.h"
#include "app/ui/instrument/CDlgTheodolitMessage.h"
#include "app/ui/instrument/CDlgVemoFake.h"
#include "app/ui/instrument/CDlgVemoPositioning.h"
#include "app/ui/instrument/CDlgVemoTest.h"
#include "app/ui/instrument/CJoystickCtrl.h"
#include "app/ui/measure/CDlgVws.h"
#include "app/ui/measure/CPropPageMessung.h"
#include "app/ui/points/CDlgDefineVemoSip.h"
#include "app/ui/points/CPropPageEbenen.h"
#include "app/ui/points/CPropPagePunkte.h"
#include "app/ui/sheet/CKaVemoQtServices.h"
#include "app/ui/settings/CPropPageEinstellungen.h"
#include "app/ui/settings/CPropPageInfo.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "app/ui/station/CDlgFreieStationierung.h"
#include "app/ui/station/CDlgSelCoo.h"
#include "app/ui/station/CDlgVemoOrientation.h"
#include "app/ui/station/CPropPageStandpunkt.h"
#include "app/ui/station/CStandpunktListCtrl.h"
#include "app/ui/text/KaVemoStrings.h"
#include "app/ui/wizard/CDlgStpWizard.h"
#include "langres/KaLanguageModule.h"
#include "platform/Registry.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/WaitUntil.h"
#include "uikit/KaQtPlatform.h"
#include "uikit/KaUiTexts.h"
#include "vemotools/CVemoStandpunktList.h"
#include "vemotools/ui/KaVemoToolsTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QWizard>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace window_texts_test {
namespace {

using apptest::AppRig;

// A text a window shows and where.
struct Shown {
    // Built as window name, class name and object name, with " column", " tip" or " menu" at the
    // end where that applies. Failure messages print it, and the unit checks in the first test
    // look for the window name at its start.
    std::string where;
    QString text;
};

// The texts a user reads in a window: its title, labels, buttons, group titles, tabs, the fixed entries of
// lists, column titles and the remote control's fields; not the values in the fields.
void Collect(QWidget& window, const std::string& name, std::vector<Shown>& shown)
{
    // The title is stored even when it is empty. Empty texts are skipped later by the test, but
    // they do count towards its minimum of 300 entries.
    shown.push_back({name + " title", window.windowTitle()});
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // findChildren returns descendants only, so the window itself is put in front. Hidden children
    // are found too, which is why pages and controls that are not on view at the moment are read
    // as well.
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        const std::string where = name + " " + w->metaObject()->className() + " " + w->objectName().toStdString();
        // Qt's own buttons speak the language of Qt's translations; the info page's list of modules and their
        // versions and the list of languages (each in its own) are no texts of a language.
        if (qobject_cast<QDialogButtonBox*>(w->parentWidget()) || w->objectName().startsWith("qt_wizard_") ||
            w->objectName().startsWith("__qt__passive_wizardbutton") ||
            w->objectName() == QString::number(CPropPageInfo::IdGrey) ||
            w->objectName() == QString::number(CPropPageEinstellungen::IdLanguage))
            continue;
        // The checks from here on are separate ifs, not a chain, so a widget may add several
        // texts. A label that carries a picture is left out.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull())
            shown.push_back({where, label->text()});
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown.push_back({where, button->text()});
        if (auto* group = qobject_cast<QGroupBox*>(w))
            shown.push_back({where, group->title()});
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                shown.push_back({where, tabs->tabText(i)});
        }
        // An editable combo box is skipped because its text is the user's input, like the content
        // of an edit field.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
            for (int i = 0; i < combo->count(); ++i)
                shown.push_back({where, combo->itemText(i)});
        }
        // Only the horizontal titles are read. The cells hold values such as coordinates, which no
        // language table could contain.
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model() && !qobject_cast<QComboBox*>(w->parentWidget())) {
            for (int i = 0; i < view->model()->columnCount(); ++i)
                shown.push_back({where + " column", view->model()->headerData(i, Qt::Horizontal).toString()});
        }
        // dynamic_cast goes by the C++ type, so it works whether or not the control declares its
        // own Qt meta object.
        if (auto* pad = dynamic_cast<CJoystickCtrl*>(w)) {
            shown.push_back({where, pad->SearchFieldText()});
            shown.push_back({where, pad->LockFieldText()});
        }
        if (!w->toolTip().isEmpty())
            shown.push_back({where + " tip", w->toolTip()});
    }
}

void Collect(QMenu& menu, const std::string& name, std::vector<Shown>& shown)
{
    // Only the menu's own actions are read: an entry that opens a submenu adds its title, not the
    // items below it. Separators carry no text to check.
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator())
            shown.push_back({name + " menu", action->text()});
    }
}

// Keeps a picture of the window in KAVEMO_SHOT_DIR, when it is set.
void Picture(QWidget& window, const std::string& language, const std::string& name)
{
    // An empty variable counts as not set, so a normal run writes no files.
    const char* folder = std::getenv("KAVEMO_SHOT_DIR");
    if (!folder || !*folder)
        return;
    // mkpath creates missing parent folders too and succeeds if the folder is already there, so
    // each call may repeat it.
    QDir().mkpath(QString::fromUtf8(folder));
    // The language leads the file name, as in "en-test-window.png" and "de-test-window.png", so
    // the two runs do not overwrite each other. grab renders the widget itself and does not need
    // it to be visible on the screen.
    window.grab().save(QString::fromUtf8(folder) + "/" + QString::fromStdString(language + "-" + name + ".png"));
}

// The text as the table writes it: the access key's "&" and the white space around it taken off.
QString Plain(QString text)
{
    // A doubled "&&" stands for a real ampersand and must survive the removal of the single ones,
    // so it is parked as the character 1 first. "Save && &Close" becomes "Save \x01 &Close", then
    // "Save \x01 Close", then "Save & Close". With the order changed, both kinds would be lost.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text.trimmed();
}

// The texts the program of this language may show, each passed through Plain. The shown texts go
// through Plain as well, so an access key or outer spaces on one side alone make no difference.
std::set<QString> TableTexts(bool english)
{
    std::set<QString> texts;
    if (english) {
        // The English texts come from the language module in use, so the test asks for this table
        // after the program has run with the English setting.
        for (const KaStringEntry& entry : GetLanguageResourceHandle()->Entries())
            texts.insert(Plain(QString::fromUtf8(entry.text)));
        return texts;
    }
    // German is built from three tables: the program's own strings and those of the two libraries
    // it shows windows from. The set drops texts that occur in more than one.
    for (const KaStringEntry& entry : KaVemoBuiltInStrings().Entries())
        texts.insert(Plain(QString::fromUtf8(entry.text)));
    // Both functions must return the same type, since the braces form one initializer list. These
    // entries hold wide strings, unlike the UTF-8 ones above.
    for (const auto& table : {KaUiTexts::GermanTexts(), KaVemoToolsTexts::GermanTexts()}) {
        for (const KaUiTextEntry& entry : table)
            texts.insert(Plain(QString::fromWCharArray(entry.german)));
    }
    return texts;
}

// A text of the table, with a unit in brackets after it at most; or a text that needs no language: numbers,
// axis and code letters, the column abbreviations of the coordinate lists and the names of the handshakes.
bool FromTable(const QString& text, const std::set<QString>& table)
{
    // The pattern must cover the whole text. "X:", "dx" and "12.5 %" pass, and so does a word made
    // only of capitals, digits and underscores, which counts as a code. Both expressions in this
    // function are static because it runs for each shown text and compiling them is costly.
    static const std::regex neutral(R"(^[-+0-9.,:;\[\]()%/ ]*$|^(OK|KaVemo|[XYZN]:?|2D|\.\.\.|[XYZN ]{3}|[A-Z_0-9]+|)"
                                    R"(Code|Flag|d[xyzs]|Hardware|XOn XOff)$)");
    if (std::regex_match(text.toStdString(), neutral) || table.count(text))
        return true;
    // The name is captured lazily, so a colon and spaces before the bracket stay out of it:
    // "Hor.angle [gon]" gives "Hor.angle".
    static const QRegularExpression unit(QStringLiteral(R"(^(.*?):?\s*\[(m|mm|gon|ppm|mgon)\]$)"));
    const QRegularExpressionMatch match = unit.match(text);
    // A bare unit such as "[m]" is accepted. Otherwise the name is looked up without and with its
    // colon, since the table may hold either form. The call to itself lets neutral names through,
    // as in "X [m]" with the name "X"; it ends because the name is shorter each time.
    return match.hasMatch() && (match.captured(1).isEmpty() || table.count(match.captured(1)) ||
                                table.count(match.captured(1) + ":") || FromTable(match.captured(1), table));
}

// Opens every window of the program and collects what they show.
class WindowTexts : public testing::TestWithParam<bool> {
protected:
    // Settings and language must be stored before the program starts, as InitInstance runs later
    // in the test body. An empty language name selects the built-in German.
    WindowTexts()
    {
        rig.StoreSettings([&](KaVemoAppSettings& s) {
            s.portName = string2wstring(rig.port.SlavePath());
            // The empty wide literal in front joins with the path from the build and makes the
            // whole literal wide.
            s.driverPath = L"" LINE_TEST_DRIVER;
        });
        SaveLanguageSetting(English() ? L"English" : L"");
    }
    bool English() const { return GetParam(); }
    std::string Language() const { return English() ? "en" : "de"; }

    // Runs the program once from start to end. The hook has to be set before InitInstance, which
    // calls it with the main sheet; the script then works inside that call, and the hook ends the
    // sheet so that InitInstance can return.
    std::vector<Shown> CollectEveryWindow()
    {
        std::vector<Shown> shown;
        CKaVemoApp app(services);
        services.SetSheetHook([&](CPropSheetMain& sheet) {
            ran = true;
            Script(app, sheet, shown);
            // The answers for questions asked while closing, used in this order. The assignment
            // replaces whatever the script left over.
            rig.answers = {kaplat::MessageBox::IdYes, kaplat::MessageBox::IdNo};
            sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
            // OK may leave the sheet open, for instance if a page refuses its values. It is then
            // ended by force, or the test would hang here.
            if (sheet.isVisible())
                sheet.EndDialog(ETSLayoutPropertySheet::IdCancel);
        });
        app.InitInstance();
        return shown;
    }

    void Keep(QWidget& window, const std::string& name, std::vector<Shown>& shown)
    {
        Collect(window, name, shown);
        Picture(window, Language(), name);
    }

    // Drives the program through its windows in a fixed order. Points and a station go in first
    // because later windows work on them, and each part puts back or closes what it changed before
    // the next one begins.
    void Script(CKaVemoApp& app, CPropSheetMain& sheet, std::vector<Shown>& shown)
    {
        KaTheodolit* instrument = app.GetTheodolit();
        CVemoProject& project = *app.GetProject();
        project.GetPointList()->Add(KaPoint(1, 10, 20, 3));
        project.GetPointList()->Add(KaPoint(2, 14, 21, 3));
        project.GetStationList()->Add(new CVemoStandpunkt(L"S1", 0, 0, 0, 1.5))->SetId(1);
        sheet.resize(860, 600);
        const char* pages[] = {"measurement", "project", "planes", "stations", "points", "stakeout", "settings", "info"};
        // The names follow the order of the pages. A page beyond the eighth would be stored as
        // "info" too, since the index is capped at 7.
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            sheet.SetActivePage(sheet.GetPage(i));
            // Lets the page just activated finish its pending layout and painting before it is
            // read and pictured.
            QCoreApplication::processEvents();
            Keep(sheet, std::string("sheet-") + pages[std::min<int>(i, std::size(pages) - 1)], shown);
        }
        {
            // A measurement that waits for a refused field: the page says so, in the program's language.
            CPropPageMessung* page = sheet.GetMessungPage();
            sheet.SetActivePage(page);
            // Kept so that the station can be put back at the end of this block.
            const CVemoStandpunkt station = instrument->GetStation();
            instrument->SetStation(CVemoStandpunkt(L"S1", 0, -1e-9, 0, 1.5));
            instrument->SetOrientation(KaVemoOrientation(0, 1, 0, true));
            auto* field = static_cast<QLineEdit*>(page->GetControl(CPropPageMessung::IdReflectorHeight));
            const QString typed = field->text();
            // A reflector height of 12 is out of range. While the field is refused the page cannot
            // take over a measurement, so the one queued below stays waiting.
            field->setText("12");
            auto* waiting = new KaTheodolitMeasurement;
            // The flags tell which values of the record are valid: both angles and the slope
            // distance. Hz keeps its default.
            waiting->Record().flags = vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance;
            waiting->Record().v = 1.5;
            waiting->Record().slopeDistance = 10;
            instrument->QueueMeasurement(waiting);
            // The page takes the measurement in from the event loop, so the count does not rise at
            // once. qWaitFor keeps handling events until it does or the time is up.
            EXPECT_TRUE(QTest::qWaitFor([&] { return page->GetWaitingCount() == 1; }, testsupport::kPatienceMs));
            Picture(sheet, Language(), "sheet-measurement-waiting");
            // Only the button goes into the collection. The note beside it is checked by its
            // beginning instead.
            Collect(*page->GetControl(CPropPageMessung::IdDiscardWaiting), "measurement page", shown);
            const QString note = static_cast<QLabel*>(page->GetControl(CPropPageMessung::IdWaitingNote))->text();
            EXPECT_TRUE(note.startsWith(English() ? "Measurements waiting" : "Messungen, die")) << note.toStdString();
            // Discarding must drop the measurement for good: the count after it stays 0 and
            // nothing is stored.
            static_cast<QAbstractButton*>(page->GetControl(CPropPageMessung::IdDiscardWaiting))->click();
            EXPECT_EQ(instrument->GetMeasurementCount(), 0);
            // The old text goes back so that the windows opened from here on do not meet a refused
            // field.
            field->setText(typed);
            instrument->SetStation(station);
        }
        {
            // The test owns the menu it is handed. It is never popped up, as its actions can be
            // read without that.
            const std::unique_ptr<QMenu> menu(sheet.GetPunktePage()->CreateOptionsMenu());
            Collect(*menu, "points page", shown);
        }
        {
            const std::unique_ptr<QMenu> menu(sheet.GetEbenenPage()->CreateOptionsMenu());
            Collect(*menu, "planes page", shown);
        }
        // The windows up to the port setup are local objects, created without a modal loop so that
        // the script goes on. Each shown one is hidden again before the next.
        CDlgVemoFake manual(&sheet, instrument);
        manual.CreateWindow();
        manual.show();
        Keep(manual, "manual-measurement", shown);
        manual.hide();
        CDlgVemoTest test(&sheet, instrument);
        test.CreateWindow();
        test.show();
        Keep(test, "test-window", shown);
        test.hide();
        CDlgSerialSetup serial(&sheet, instrument, instrument->GetComPort(), SerialConfig());
        serial.CreateWindow();
        Keep(serial, "port-setup", shown);
        if (CDlgVemoPositioning* remote = CDlgVemoPositioning::ShowDialog(instrument)) {
            Keep(*remote, "remote-control", shown);
            CDlgVemoPositioning::CloseDialog();
        }
        // The window comes into being with its first message. "-" is a neutral text, so the
        // message itself cannot fail the table check.
        CDlgTheodolitMessage::ShowMessage(L"-");
        if (CDlgTheodolitMessage* messages = CDlgTheodolitMessage::FindInstance()) {
            Keep(*messages, "message-window", shown);
            CDlgTheodolitMessage::CloseInstance();
        }
        if (CDlgVws* forward = sheet.GetMessungPage()->GetIntersectionWindow())
            Keep(*forward, "forward-intersection", shown);
        CDlgSelCoo select(&sheet);
        select.SetCoordList(project.GetPointList());
        select.CreateWindow();
        Keep(select, "select-control-points", shown);

        CPropPageStandpunkt* stations = sheet.GetStandpunktPage();
        sheet.SetActivePage(stations);
        stations->OnFreeStationing();
        // QPointer turns null once the dialog is deleted. Closing only starts that, so the wait
        // below makes sure the dialog is gone before the orientation is opened from the same page.
        if (QPointer<CDlgFreieStationierung> free = stations->GetFreeStationingDialog()) {
            Keep(*free, "free-stationing", shown);
            free->close();
            EXPECT_TRUE(QTest::qWaitFor([&] { return free.isNull(); }, testsupport::kPatienceMs));
        }
        stations->GetList()->SelectLine(0, true);
        stations->UpdateButtons();
        stations->OnSelectCurrentStation();
        if (QPointer<CDlgVemoOrientation> orientation = stations->GetOrientationDialog()) {
            Keep(*orientation, "orientation", shown);
            orientation->close();
            EXPECT_TRUE(QTest::qWaitFor([&] { return orientation.isNull(); }, testsupport::kPatienceMs));
        }
        // The first function blocks while the wizard is open and the second works on it meanwhile.
        // It has to end the dialog, or the first would never return.
        kasotest::WithModalDialog([&] { stations->OnStationWizard(); }, [&](QDialog& dialog) {
            auto& wizard = static_cast<CDlgStpWizard&>(dialog);
            // These pages are read straight from the wizard, without walking to them, as some lie
            // on branches a single walk would not reach.
            for (int id : {KaStpWizardState::PageLocalSys, KaStpWizardState::PageDefine, KaStpWizardState::PageXAxis,
                           KaStpWizardState::PageXAxisFree}) {
                if (QWizardPage* page = wizard.GetPageById(id))
                    Collect(*page, "wizard page " + std::to_string(id), shown);
            }
            Keep(wizard, "wizard", shown);
            // Moves on only for the second picture; the texts were collected above. The reject
            // leaves the wizard without a result.
            wizard.button(QWizard::NextButton)->click();
            Picture(wizard, Language(), "wizard-define");
            dialog.reject();
        });
        // Messages: a field that holds no number, one out of its range, the question before the list is emptied.
        CPropPageMessung* measurement = sheet.GetMessungPage();
        sheet.SetActivePage(measurement);
        auto* height = static_cast<QLineEdit*>(measurement->GetControl(CPropPageMessung::IdReflectorHeight));
        for (const char* typed : {"abc", "12"}) {
            // Each of the two values is refused by UpdateData and brings up its own message, which
            // the test finds in the log afterwards.
            height->setText(typed);
            measurement->UpdateData(true);
        }
        // A valid height again, so the steps below do not stop at this field.
        height->setText("1.5");
        // No keeps the points in the list; the plane definition below is handed that same list.
        rig.answers = {kaplat::MessageBox::IdNo};
        sheet.GetPunktePage()->OnClearList();
        kasotest::WithModalDialog(
            [&] {
                DoDefineVemoSip(&sheet, project.GetPointList(), project.GetPlaneList(), nullptr, sheet.GetMessungPage());
            },
            [&](QDialog& dialog) {
                Keep(dialog, "plane-definition", shown);
                dialog.reject();
            });
    }

    // Members are built in this order and destroyed in reverse, so the platform is there before
    // the rig and the services and outlasts both. The constructor body already needs the rig.
    KaQtPlatform platform{"KaVemo"};
    AppRig rig;
    apptest::ProgramServices services;
    // Set by the hook. It tells a program that never reached its main sheet from one that showed
    // nothing wrong.
    bool ran = false;
};

// Words of the German program that were left in English.
const char* const kEnglishLeftovers[] = {"PowerSearch", "Tracking = ON", "Tracking = OFF", "Inject!", "Terminator",
                                         "Reset!", "VemoFake", "End Of Text"};

TEST_P(WindowTexts, EveryTextShownComesFromTheTablesOfTheProgramsLanguage)
{
    const std::vector<Shown> shown = CollectEveryWindow();
    ASSERT_TRUE(ran);
    // Without a lower limit the loop below would pass on an almost empty collection, for example
    // if windows failed to open.
    ASSERT_GT(shown.size(), 300u);
    const std::set<QString> table = TableTexts(English());
    // An umlaut or one of the words as a whole, in this spelling: "und" counts, "under" does not.
    // A short list will do, since the table check above it does the main work.
    static const QRegularExpression german(QStringLiteral("[äöüÄÖÜß]|\\b(Sie|und|nicht|der|die|das|Zahl)\\b"));
    for (const Shown& s : shown) {
        const QString text = Plain(s.text);
        if (text.isEmpty())
            continue;
        EXPECT_TRUE(FromTable(text, table)) << s.where << ": \"" << text.toStdString() << "\" is no text of the table";
        if (English()) {
            EXPECT_FALSE(german.match(text).hasMatch()) << s.where << ": \"" << text.toStdString() << "\"";
        } else {
            for (const char* word : kEnglishLeftovers)
                EXPECT_FALSE(text.contains(QString::fromUtf8(word))) << s.where << ": \"" << text.toStdString() << "\"";
        }
    }
    // The messages the program showed meanwhile (the test driver has no language module: the fixed note in
    // three languages that says so is left aside).
    const apptest::Log boxes = rig.Entries("box");
    // The refused heights and the question about the list already make three; the rest come from
    // other steps of the run.
    EXPECT_GE(boxes.size(), 4u);
    for (const std::string& box : boxes) {
        // Cuts the first four characters, the word "box" and the separator after it, and leaves
        // the message.
        const QString text = QString::fromStdString(box.substr(4));
        if (English() && !text.startsWith("Error Loading Language DLL")) {
            EXPECT_FALSE(german.match(text).hasMatch()) << box;
        }
    }
    // The units the number columns carry.
    const auto has = [&](const char* where, const char* text) {
        // rfind with position 0 tests only the start of the place, so "plane-definition" covers
        // all widgets of that window. The text is compared as shown, not passed through Plain.
        return std::any_of(shown.begin(), shown.end(), [&](const Shown& s) {
            return s.where.rfind(where, 0) == 0 && s.text == QString::fromUtf8(text);
        });
    };
    EXPECT_TRUE(has("plane-definition", "X [m]"));
    EXPECT_TRUE(has("plane-definition", "ds [mm]"));
    EXPECT_TRUE(has("test-window", English() ? "Hor.angle [gon]" : "Hor.Winkel [gon]"));
}

// The parameter is the answer to English(): false runs the German program, true the English one.
INSTANTIATE_TEST_SUITE_P(Languages, WindowTexts, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "English" : "German"; });

// The C++ text of a source: its string literals, comments left out.
std::vector<std::string> Literals(const std::string& source)
{
    // A small scanner, not a full C++ lexer. It moves over comments and collects what stands
    // between double quotes, with escapes left as written.
    std::vector<std::string> literals;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "//") == 0) {
            // Leaves i on the line end, and the loop's own step moves past it. A comment that runs
            // to the end of the source ends the scan.
            i = source.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            ++i;
        } else if (source[i] == '"' || source[i] == '\'') {
            // Character literals are read the same way but not kept. Otherwise the quote in '"'
            // would open a string and turn the rest of the source inside out.
            const char quote = source[i];
            std::string literal;
            for (++i; i < source.size() && source[i] != quote && source[i] != '\n'; ++i) {
                // A backslash takes the next character along, so an escaped quote does not end the
                // literal: "a\"b" is one literal of four characters. A line end closes an
                // unfinished one.
                if (source[i] == '\\' && i + 1 < source.size())
                    literal += source[i++];
                literal += source[i];
            }
            if (quote == '"')
                literals.push_back(literal);
        }
    }
    return literals;
}

// No source of the windows holds a German text: each comes from a table. The tables themselves, and the
// language module's fixed note in three languages, are where German texts belong.
TEST(WindowSources, HoldNoGermanTextOutsideTheTables)
{
    const std::filesystem::path root(KAVEMO_SOURCE_DIR);
    // Paths relative to the root with forward slashes on each platform, as generic_string gives
    // them below.
    const std::set<std::string> tables = {
        "app/ui/text/KaVemoStrings.cpp", "uikit/KaUiTexts.cpp", "vemotools/ui/KaVemoToolsTexts.cpp",
        "drivers/common/DriverStrings.cpp", "langres/KaLanguageModule.cpp"};
    // A longer list than for the shown texts, since here no table check backs it up. "eine?"
    // covers "ein" and "eine"; "keine?" and "Punkte?" work alike.
    const QRegularExpression german(QString::fromUtf8(
        "[äöüÄÖÜß]|\\b(Sie|Geben|nicht|konnte|wurde|werden|Datei|und|oder|der|die|das|ist|eine?|zwischen|Zahl|Fehler|"
        "bitte|Bitte|keine?|Punkte?)\\b"));
    std::size_t scanned = 0;
    for (const char* folder : {"app/ui", "uikit", "vemotools/ui", "drivers/common", "langres"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
            const std::string extension = entry.path().extension().string();
            // The folder app/ui/text is left out as a whole, so a new table placed there needs no
            // entry in the set above.
            if ((extension != ".cpp" && extension != ".h") || tables.count(relative) ||
                relative.rfind("app/ui/text/", 0) == 0)
                continue;
            std::ifstream file(entry.path());
            const std::string source((std::istreambuf_iterator<char>(file)), {});
            ++scanned;
            for (const std::string& literal : Literals(source))
                EXPECT_FALSE(german.match(QString::fromStdString(literal)).hasMatch())
                    << relative << ": \"" << literal << "\"";
        }
    }
    // Guards against a scan that finds nothing, for instance after folders or file endings have
    // changed.
    EXPECT_GT(scanned, 100u);
}

} // namespace
} // namespace window_texts_test
