// Numbers as a surveyor types them, key by key, into every number field of the measurement page, the station
// wizard and the free stationing dialog, in the running program under a German and the "C" locale: the text
// stays as typed while typing, the window takes the number the user meant (or refuses the text with a message
// and keeps the old value), and the field shows the formatted value once the typing is done.

#include "tests/app/ui/AppRig.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/instrument/CDlgVemoFake.h"
#include "app/ui/measure/CPropPageMessung.h"
#include "app/ui/sheet/CKaVemoQtServices.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "app/ui/station/CDlgFreieStationierung.h"
#include "app/ui/station/CPropPageStandpunkt.h"
#include "app/ui/wizard/CDlgStpWizard.h"
#include "app/ui/wizard/CPropPageWizStpDefine.h"
#include "app/ui/wizard/CPropPageWizStpLocalSys.h"
#include "app/ui/wizard/CPropPageWizStpSetXAxisFree.h"
#include "core/geometry/KaPlane.h"
#include "core/geometry/KaPlaneList.h"
#include "core/util/KaStringPrintf.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScopedUserLocale.h"
#include "tests/support/WaitUntil.h"
#include "uikit/KaQtPlatform.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWizard>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using apptest::AppRig;
using apptest::Log;

// One number field of a window.
struct Field {
    std::string name;
    QLineEdit* edit;
    // TypeInto passes this format an int for a whole field and a double otherwise, so its one
    // conversion must match; the unit belongs to the finished text.
    const wchar_t* format;
    std::function<double()> value;  // the window's value of the field
    std::function<bool()> take;     // the window takes its values; false when it refused them
    QWidget* next;                  // where the focus goes when the typing is done
    bool whole = false;             // an integer field
    // The defaults mean "no range": each number in kTyped lies within them, so such a field never
    // expects a range message.
    double min = -1e300, max = 1e300; // the window's range for the value
    bool readWhileTyping = false;   // the window reads the field at every key
    const wchar_t* unit = nullptr;  // the unit its range message names
    bool takesOnlyInRange = false;  // a number out of range is not taken at all
};

// What the user types, and the number meant under German and under "C"; nothing: no number there.
struct Typed {
    // Kept as typed text, because the field must show exactly these characters until the focus
    // leaves.
    const char* text;
    std::optional<double> german;
    std::optional<double> c;
};

// A single comma or dot is the decimal sign under both locales. Dot and comma together, as in
// "1.234,5", make 1234.5 under German and no number under "C". The values are also chosen around
// the ranges: 12 lies above a limit of 10, -12.5 below -10, and -0.5 below 0. "12" is the only
// text an integer field accepts.
const Typed kTyped[] = {
    {"1,5", 1.5, 1.5},   {"1.5", 1.5, 1.5},          {"12", 12, 12},
    {"0,25", 0.25, 0.25}, {"1.234,5", 1234.5, std::nullopt}, {"abc", std::nullopt, std::nullopt},
    {"-0,5", -0.5, -0.5}, {"-12,5", -12.5, -12.5},
};

// The parameter selects the user's locale, true for German. Each test passes Run a script that
// works on the open main sheet and calls TypeInto for each field.
class Typing : public testing::TestWithParam<bool> {
protected:
    Typing()
    {
        // The settings are stored before Run constructs the application, so it starts with the
        // rig's port and the test driver.
        rig.StoreSettings([&](KaVemoAppSettings& s) {
            s.portName = string2wstring(rig.port.SlavePath());
            s.driverPath = L"" LINE_TEST_DRIVER;
            s.manualId = true;
            s.autoSave = false;
        });
    }

    bool German() const { return GetParam(); }

    // Starts the program and calls the script from the sheet hook while InitInstance is running,
    // then closes the sheet with OK. A failed ASSERT inside the script returns only from the
    // script, so the closing steps still follow.
    void Run(const std::function<void(CKaVemoApp&, CPropSheetMain&)>& script)
    {
        CKaVemoApp app(services);
        // Without this flag a start that never reached the sheet would pass, since none of the
        // script's checks would have run.
        bool ran = false;
        services.SetSheetHook([&](CPropSheetMain& sheet) {
            ran = true;
            sheet.activateWindow();
            script(app, sheet);
            // Set after the script, so that these answers are there for the boxes that closing may
            // bring up.
            rig.answers = {kaplat::MessageBox::IdYes, kaplat::MessageBox::IdNo};
            sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
            // A sheet that did not accept OK is reported and then ended, so that the run does not
            // hang on an open window.
            if (sheet.isVisible()) {
                ADD_FAILURE() << "the sheet stayed open";
                sheet.EndDialog(ETSLayoutPropertySheet::IdCancel);
            }
        });
        app.InitInstance();
        EXPECT_TRUE(ran);
    }

    // Types each text key by key into the field and checks what the field and its window then hold.
    void TypeInto(const Field& f)
    {
        for (const Typed& t : kTyped) {
            const std::string name = f.name + " \"" + t.text + "\"";
            std::optional<double> meant = German() ? t.german : t.c;
            // An integer field counts a fraction as no number: 1.5 differs from its integer part 1
            // and is reset, while 12 stays.
            if (f.whole && meant && *meant != static_cast<int>(*meant))
                meant.reset();
            // Also false when no number was meant, so the one flag tells whether take must
            // succeed.
            const bool inRange = meant && *meant >= f.min && *meant <= f.max;
            // Kept to put the field back at the end of the round, whatever the text did to the
            // value.
            const double before = f.value();
            // Only boxes logged after this count belong to the current text.
            const std::size_t boxes = rig.Entries("box").size();

            QWidget* window = f.edit->window();
            window->activateWindow();
            // Key events and focus need an active window; without this wait the later focus checks
            // could fail for reasons unrelated to the field.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window, testsupport::kPatienceMs)) << name;
            f.edit->setFocus();
            f.edit->clear();
            QTest::keyClicks(f.edit, QString::fromUtf8(t.text));
            ASSERT_TRUE(f.edit->hasFocus()) << name;
            EXPECT_EQ(f.edit->text().toStdString(), t.text) << name << ": rewritten while typing";
            // Checked before take is called, so the value can only have come from the key presses.
            if (f.readWhileTyping && inRange) {
                EXPECT_EQ(f.value(), *meant) << name << ": read while typing";
            }
            // Read again after the keys, because a field that is read while typing may have moved
            // away from its earlier value; "left as it was" is measured from here.
            const double typed = f.value();

            // A number out of range is taken and refused (as the range check comes after the reading), unless
            // the window takes its values only when all are good; a text that is no number leaves the value as
            // it was.
            EXPECT_EQ(f.take(), inRange) << name;
            // With a range of -10 to 10, typing 12 makes take return false, yet the value becomes
            // 12; with takesOnlyInRange it stays at typed. "abc" leaves typed in both cases.
            EXPECT_EQ(f.value(), f.takesOnlyInRange && !inRange ? typed : meant.value_or(typed)) << name;
            EXPECT_EQ(f.edit->text().toStdString(), t.text) << name << ": rewritten under the cursor";
            // Stays empty for a number in range, so any message then fails the test. The missing
            // number is tested first, since a range message needs a number. For 12 in a field from
            // -10 to 10 with unit "m" the box reads "Geben Sie eine Zahl zwischen -10 und 10 m
            // ein."
            Log expected;
            if (!meant)
                expected.push_back(f.whole ? "box Geben Sie eine ganze Zahl ein." : "box Geben Sie eine Zahl ein.");
            else if (!inRange && f.unit)
                expected.push_back(wstring2string(StringPrintf(L"box Geben Sie eine Zahl zwischen %g und %g %ls ein.",
                                                               f.min, f.max, f.unit)));
            else if (!inRange)
                expected.push_back(wstring2string(
                    f.whole ? StringPrintf(L"box Geben Sie eine ganze Zahl zwischen %d und %d ein.", int(f.min), int(f.max))
                            : StringPrintf(L"box Geben Sie eine Zahl zwischen %g und %g ein.", f.min, f.max)));
            // The log keeps growing over all texts and fields, so the part before boxes is cut off
            // before comparing.
            const Log shown = rig.Entries("box");
            EXPECT_EQ(Log(shown.begin() + static_cast<std::ptrdiff_t>(boxes), shown.end()), expected) << name;

            // Moving the focus is what ends the typing. A number is then formatted even if it was
            // out of range, while a text that is no number stays as typed, so the user can correct
            // it.
            f.next->setFocus();
            const std::string done = meant ? wstring2string(f.whole ? StringPrintf(f.format, int(*meant))
                                                                     : StringPrintf(f.format, *meant))
                                           : std::string(t.text);
            EXPECT_EQ(f.edit->text().toStdString(), done) << name << ": when the typing is done";

            // The next case starts from a field that reads.
            f.edit->setText(QString::number(before, 'g', 17));
            // Seventeen significant digits bring a double back exactly. The take must succeed
            // here, because a bad text left behind could make the window refuse the next field's
            // values too.
            ASSERT_TRUE(f.take()) << name;
        }
    }

    // Members are built in this order and destroyed in reverse, so the Qt platform exists before
    // the rig and the services and outlives both.
    KaQtPlatform platform{"KaVemo"};
    AppRig rig;
    CKaVemoQtServices services;
    // Set up before the constructor body runs, so the settings are already stored under the chosen
    // locale.
    const kasotest::ScopedUserLocale user{German() ? kasotest::GermanUser() : kasotest::CUser()};
};

// Controls carry their id in decimal as object name. A missing field is reported with its id and
// returned as null.
QLineEdit* EditOf(QWidget* window, int id)
{
    auto* edit = window->findChild<QLineEdit*>(QString::number(id));
    EXPECT_NE(edit, nullptr) << id;
    return edit;
}

TEST_P(Typing, IntoTheMeasurementPage)
{
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        CPropPageMessung* page = sheet.GetMessungPage();
        // The page gets a projection plane and a click on its maximum error box before any typing,
        // as the loop below needs each field enabled.
        KaPlane wall;
        wall.SetId(1);
        wall.A() = 1;
        page->SetProjectionPlane(app.GetProject()->GetPlaneList()->Add(wall));
        static_cast<QAbstractButton*>(page->GetControl(CPropPageMessung::IdMaxErrorCheck))->click();
        // A reference, so the lambdas in the table read the page's current values and not a copy
        // from before the typing.
        MeasurementEvaluator::Fields& v = page->GetEvaluator().GetFields();
        const auto take = [page] { return page->UpdateData(true); };
        const auto edit = [page](int id) { return static_cast<QLineEdit*>(page->GetControl(id)); };
        QWidget* away = page->GetControl(CPropPageMessung::IdCode);
        // The reflector height is the one field here that is read at every key. The maximum error
        // has a range but no unit, so -0.5 is answered with "zwischen 0 und 1000" and nothing
        // after it. The point number is widened to double to fit the common value function, which
        // holds each 32-bit number exactly.
        const Field fields[] = {
            {"reflector height", edit(CPropPageMessung::IdReflectorHeight), L"%.3f m", [&] { return v.reflectorHeight; },
             take, away, false, -10, 10, true, L"m"},
            {"longitudinal offset", edit(CPropPageMessung::IdLongitudinalOffset), L"%.4f m",
             [&] { return v.longitudinalOffset; }, take, away},
            {"max. error", edit(CPropPageMessung::IdMaxError), L"%f m", [&] { return v.maxError; }, take, away, false, 0,
             1000},
            {"offset X", edit(CPropPageMessung::IdOffsetX), L"%f m", [&] { return v.offsetX; }, take, away},
            {"offset Y", edit(CPropPageMessung::IdOffsetY), L"%f m", [&] { return v.offsetY; }, take, away},
            {"offset Z", edit(CPropPageMessung::IdOffsetZ), L"%f m", [&] { return v.offsetZ; }, take, away},
            {"point number", edit(CPropPageMessung::IdPointId), L"%u", [&] { return double(v.nextId); }, take, away,
             true, 0, 4294967295.0},
        };
        for (const Field& f : fields) {
            // A disabled field takes neither focus nor keys, so the script stops here with the
            // field's name.
            ASSERT_TRUE(f.edit->isEnabled()) << f.name;
            // An ASSERT that fails inside TypeInto leaves only that call; the loop goes on with
            // the next field.
            TypeInto(f);
        }
    });
}

TEST_P(Typing, IntoTheStationWizard)
{
    Run([&](CKaVemoApp&, CPropSheetMain& sheet) {
        CPropPageStandpunkt* stations = sheet.GetStandpunktPage();
        ASSERT_TRUE(sheet.SetActivePage(stations));
        // The wizard is modal, so the first function does not return until it closes; the second
        // one works on it meanwhile.
        kasotest::WithModalDialog([&] { stations->OnStationWizard(); }, [&](QDialog& dialog) {
            auto& wizard = static_cast<CDlgStpWizard&>(dialog);
            KaStpWizardState& state = wizard.State();
            auto* localSys = static_cast<CPropPageWizStpLocalSys*>(wizard.GetPageById(KaStpWizardState::PageLocalSys));
            auto* define = static_cast<CPropPageWizStpDefine*>(wizard.GetPageById(KaStpWizardState::PageDefine));
            auto* free = static_cast<CPropPageWizStpSetXAxisFree*>(wizard.GetPageById(KaStpWizardState::PageXAxisFree));
            QWidget* heightReference = localSys->GetControl(CPropPageWizStpLocalSys::IdHeightReference);
            // The page's validatePage is called directly instead of pressing Next, so the wizard
            // stays on this page for all texts.
            TypeInto({"reference height", EditOf(localSys, CPropPageWizStpLocalSys::IdReferenceHeight), L"%.3f m",
                      [&] { return state.referenceHeight; }, [&] { return localSys->validatePage(); }, heightReference});

            // TypeInto leaves a value the page accepts, which Next needs in order to move on.
            wizard.button(QWizard::NextButton)->click();
            ASSERT_EQ(wizard.currentPage(), define);
            QWidget* name = define->GetControl(CPropPageWizStpDefine::IdName);
            const auto takeStation = [&] { return define->validatePage(); };
            // Refers to the wizard's own station, so the getters below show what validatePage has
            // just stored.
            const CVemoStandpunkt& station = state.GetStation();
            // The instrument height alone sets takesOnlyInRange: 12 is above its limit of 10 and
            // never reaches the station, though the field itself is still formatted from 12.
            const Field fields[] = {
                {"x", EditOf(define, CPropPageWizStpDefine::IdX), L"%.3f m", [&] { return station.GetX(); }, takeStation,
                 name},
                {"y", EditOf(define, CPropPageWizStpDefine::IdY), L"%.3f m", [&] { return station.GetY(); }, takeStation,
                 name},
                {"z", EditOf(define, CPropPageWizStpDefine::IdZ), L"%.3f m", [&] { return station.GetZ(); }, takeStation,
                 name},
                {"instrument height", EditOf(define, CPropPageWizStpDefine::IdInstrumentHeight), L"%.3f m",
                 [&] { return station.GetInstrumentHeight(); }, takeStation, name, false, 0, 10, false, L"m", true},
            };
            for (const Field& f : fields)
                TypeInto(f);

            wizard.button(QWizard::NextButton)->click();
            ASSERT_EQ(wizard.currentPage(), free);
            QWidget* takeOrigin = free->GetControl(CPropPageWizStpSetXAxisFree::IdTakeOrigin);
            const auto takeFree = [&] { return free->validatePage(); };
            // These values belong to the page's steps, not to the wizard's station, and are read
            // live through the reference.
            const KaStpFreeXAxisSteps& steps = free->Steps();
            const Field freeFields[] = {
                {"reflector height", EditOf(free, CPropPageWizStpSetXAxisFree::IdReflectorHeight), L"%.3f m",
                 [&] { return steps.reflectorHeight; }, takeFree, takeOrigin, false, -10, 10, false, L"m"},
                {"shift X", EditOf(free, CPropPageWizStpSetXAxisFree::IdShiftX), L"%.3f m", [&] { return steps.shiftX; },
                 takeFree, takeOrigin},
                {"shift Y", EditOf(free, CPropPageWizStpSetXAxisFree::IdShiftY), L"%.3f m", [&] { return steps.shiftY; },
                 takeFree, takeOrigin},
                {"shift Z", EditOf(free, CPropPageWizStpSetXAxisFree::IdShiftZ), L"%.3f m", [&] { return steps.shiftZ; },
                 takeFree, takeOrigin},
            };
            for (const Field& f : freeFields)
                TypeInto(f);
        });
    });
}

TEST_P(Typing, IntoTheFreeStationingDialog)
{
    Run([&](CKaVemoApp&, CPropSheetMain& sheet) {
        CPropPageStandpunkt* stations = sheet.GetStandpunktPage();
        ASSERT_TRUE(sheet.SetActivePage(stations));
        stations->OnFreeStationing();
        // A QPointer turns null when the dialog is deleted, which the wait at the end relies on.
        QPointer<CDlgFreieStationierung> dialog = stations->GetFreeStationingDialog();
        ASSERT_FALSE(dialog.isNull());
        const auto take = [&] { return dialog->UpdateData(true); };
        QWidget* name = dialog->GetControl(CDlgFreieStationierung::IdStationName);
        // The fields show the unit as "[m]" but the range message says "m", which is why the unit
        // is given apart from the format.
        const Field fields[] = {
            {"reflector height", EditOf(dialog, CDlgFreieStationierung::IdReflectorHeight), L"%.5f [m]",
             [&] { return dialog->GetReflectorHeight(); }, take, name, false, -10, 10, false, L"m"},
            {"instrument height", EditOf(dialog, CDlgFreieStationierung::IdInstrumentHeight), L"%.5f [m]",
             [&] { return dialog->GetInstrumentHeight(); }, take, name, false, 0, 10, false, L"m"},
        };
        for (const Field& f : fields)
            TypeInto(f);
        static_cast<QAbstractButton*>(dialog->GetControl(ETSLayoutDialog::IdCancel))->click();
        // The deletion may need the event loop, so events are processed until the pointer is null
        // instead of testing it at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, testsupport::kPatienceMs));
    });
}

// The manual measurement dialog reads its numbers as every other field does, each within the range of its kind;
// a measurement goes into the queue only when every ticked value was taken.
TEST_P(Typing, IntoTheManualMeasurementDialog)
{
    Run([&](CKaVemoApp& app, CPropSheetMain& sheet) {
        // The dialog lives on the stack, so it is destroyed at the end of the script while its
        // parent sheet still exists.
        CDlgVemoFake dialog(&sheet, app.GetTheodolit());
        dialog.CreateWindow();
        dialog.show();
        const KaManualMeasurement& values = dialog.Values();
        const auto take = [&] { return dialog.UpdateData(true); };
        QWidget* away = dialog.findChild<QWidget*>(QString::number(CDlgVemoFake::IdCode1));
        using M = KaManualMeasurement;
        // Makes one getter per value. The index is captured by copy, as the parameter is gone once
        // this returns; the values are captured by reference, to be read after each take.
        const auto number = [&](M::Value value) { return [&values, value] { return values.numbers[value]; }; };
        // The same text falls differently by kind: 1234.5 is too large for an angle up to 400 gon
        // but fits a distance up to 10000 m, and -0.5 suits only the reflector height.
        const Field fields[] = {
            {"point number", EditOf(&dialog, CDlgVemoFake::IdId), L"%d", [&] { return double(values.pointNumber); },
             take, away, true, 0, 2147483647.0},
            {"horizontal", EditOf(&dialog, CDlgVemoFake::IdHz), L"%f gon", number(M::Hz), take, away, false, 0, 400,
             false, L"gon"},
            {"vertical", EditOf(&dialog, CDlgVemoFake::IdV), L"%f gon", number(M::V), take, away, false, 0, 400, false,
             L"gon"},
            {"distance", EditOf(&dialog, CDlgVemoFake::IdDistance), L"%f m", number(M::Distance), take, away, false,
             0.001, 10000, false, L"m"},
            {"reflector height", EditOf(&dialog, CDlgVemoFake::IdReflHeight), L"%f m", number(M::ReflectorHeight), take,
             away, false, -10, 10, false, L"m"},
            {"station height", EditOf(&dialog, CDlgVemoFake::IdStationHeight), L"%f m", number(M::StationHeight), take,
             away, false, 0, 10, false, L"m"},
        };
        // Every field starts ticked with a value it takes.
        for (const Field& f : fields) {
            f.edit->setText("1");
            // setText does not emit textEdited, the signal Qt reserves for the user's edits, so it
            // is sent by hand.
            emit f.edit->textEdited("1");
        }
        // The text "1" lies in the range of each field, so the first take must succeed before
        // single fields are tried.
        ASSERT_TRUE(take());
        for (const Field& f : fields)
            TypeInto(f);

        // What is queued holds the values as meant: "10,5" under German, "10.5" under either.
        app.GetTheodolit()->DiscardMeasurements();
        // Grouping and decimal signs swap places between the locales; both texts mean 1234.5.
        EditOf(&dialog, CDlgVemoFake::IdDistance)->setText(German() ? "1.234,5" : "1,234.5");
        EditOf(&dialog, CDlgVemoFake::IdHz)->setText(German() ? "10,5" : "10.5");
        dialog.OnInject();
        // The popped measurement belongs to the caller, so a unique_ptr holds it.
        std::unique_ptr<KaTheodolitMeasurement> queued(app.GetTheodolit()->PopMeasurement());
        ASSERT_NE(queued, nullptr);
        EXPECT_DOUBLE_EQ(queued->Record().slopeDistance, 1234.5);
        // The queue holds radians, with the typed direction turned round: 500 - 10.5 = 489.5 gon,
        // times pi / 200, is about 7.689. The result is not brought below the full circle of 400
        // gon.
        EXPECT_DOUBLE_EQ(queued->Record().hz, (500 - 10.5) * std::numbers::pi / 200);
        // "abc" is refused with the field's message and nothing is queued: no point at the station itself.
        EditOf(&dialog, CDlgVemoFake::IdDistance)->setText("abc");
        // Boxes from the typing above are dropped, so that exactly one message is expected from
        // the next call.
        rig.log.clear();
        dialog.OnInject();
        EXPECT_EQ(rig.Entries("box"), Log{"box Geben Sie eine Zahl ein."});
        // The earlier pop emptied the queue, so null shows that the refused call added nothing.
        EXPECT_EQ(app.GetTheodolit()->PopMeasurement(), nullptr);
        dialog.hide();
    });
}

// Runs each test once per locale. The names become part of the test names, which may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Locales, Typing, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "de_DE" : "C"; });

} // namespace
