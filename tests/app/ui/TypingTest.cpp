// Numbers as a surveyor types them, key by key, into every number field of the measurement page, the station
// wizard and the free stationing dialog, in the running program under a German and the "C" locale: the text
// stays as typed while typing, the window takes the number the user meant (or refuses the text with a message
// and keeps the old value), and the field shows the formatted value once the typing is done.

#include "tests/app/ui/AppRig.h"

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
#include "uikit/KaQtPlatform.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWizard>

#include <gtest/gtest.h>

#include <functional>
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
    const wchar_t* format;
    std::function<double()> value;  // the window's value of the field
    std::function<bool()> take;     // the window takes its values; false when it refused them
    QWidget* next;                  // where the focus goes when the typing is done
    bool whole = false;             // an integer field
    double min = -1e300, max = 1e300; // the window's range for the value
    bool readWhileTyping = false;   // the window reads the field at every key
};

// What the user types, and the number meant under German and under "C"; nothing: no number there.
struct Typed {
    const char* text;
    std::optional<double> german;
    std::optional<double> c;
};

const Typed kTyped[] = {
    {"1,5", 1.5, 1.5},   {"1.5", 1.5, 1.5},          {"12", 12, 12},
    {"0,25", 0.25, 0.25}, {"1.234,5", 1234.5, std::nullopt}, {"abc", std::nullopt, std::nullopt},
};

class Typing : public testing::TestWithParam<bool> {
protected:
    Typing()
    {
        rig.StoreSettings([&](KaVemoAppSettings& s) {
            s.portName = string2wstring(rig.port.SlavePath());
            s.driverPath = L"" LINE_TEST_DRIVER;
            s.manualId = true;
            s.autoSave = false;
        });
    }

    bool German() const { return GetParam(); }

    void Run(const std::function<void(CKaVemoApp&, CPropSheetMain&)>& script)
    {
        CKaVemoApp app(services);
        bool ran = false;
        services.SetSheetHook([&](CPropSheetMain& sheet) {
            ran = true;
            sheet.activateWindow();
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

    // Types each text key by key into the field and checks what the field and its window then hold.
    void TypeInto(const Field& f)
    {
        for (const Typed& t : kTyped) {
            const std::string name = f.name + " \"" + t.text + "\"";
            std::optional<double> meant = German() ? t.german : t.c;
            if (f.whole && meant && *meant != static_cast<int>(*meant))
                meant.reset();
            const bool inRange = meant && *meant >= f.min && *meant <= f.max;
            const double before = f.value();
            const std::size_t boxes = rig.Entries("box").size();

            QWidget* window = f.edit->window();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << name;
            f.edit->setFocus();
            f.edit->clear();
            QTest::keyClicks(f.edit, QString::fromUtf8(t.text));
            ASSERT_TRUE(f.edit->hasFocus()) << name;
            EXPECT_EQ(f.edit->text().toStdString(), t.text) << name << ": rewritten while typing";
            if (f.readWhileTyping && meant) {
                EXPECT_EQ(f.value(), *meant) << name << ": read while typing";
            }
            const double typed = f.value();

            // A number out of range is taken and refused (as the range check comes after the reading); a text
            // that is no number leaves the value as it was.
            EXPECT_EQ(f.take(), inRange) << name;
            EXPECT_EQ(f.value(), meant.value_or(typed)) << name;
            EXPECT_EQ(f.edit->text().toStdString(), t.text) << name << ": rewritten under the cursor";
            Log expected;
            if (!meant)
                expected.push_back(f.whole ? "box Geben Sie eine ganze Zahl ein." : "box Geben Sie eine Zahl ein.");
            else if (!inRange)
                expected.push_back(wstring2string(StringPrintf(L"box Geben Sie eine Zahl zwischen %g und %g ein.",
                                                               f.min, f.max)));
            const Log shown = rig.Entries("box");
            EXPECT_EQ(Log(shown.begin() + static_cast<std::ptrdiff_t>(boxes), shown.end()), expected) << name;

            f.next->setFocus();
            const std::string done = meant ? wstring2string(f.whole ? StringPrintf(f.format, int(*meant))
                                                                     : StringPrintf(f.format, *meant))
                                           : std::string(t.text);
            EXPECT_EQ(f.edit->text().toStdString(), done) << name << ": when the typing is done";

            // The next case starts from a field that reads.
            f.edit->setText(QString::number(before, 'g', 17));
            ASSERT_TRUE(f.take()) << name;
        }
    }

    KaQtPlatform platform{"KaVemo"};
    AppRig rig;
    CKaVemoQtServices services;
    const kasotest::ScopedUserLocale user{German() ? kasotest::GermanUser() : kasotest::CUser()};
};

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
        KaPlane wall;
        wall.SetId(1);
        wall.A() = 1;
        page->SetProjectionPlane(app.GetProject()->GetPlaneList()->Add(wall));
        static_cast<QAbstractButton*>(page->GetControl(CPropPageMessung::IdMaxErrorCheck))->click();
        MeasurementEvaluator::Fields& v = page->GetEvaluator().GetFields();
        const auto take = [page] { return page->UpdateData(true); };
        const auto edit = [page](int id) { return static_cast<QLineEdit*>(page->GetControl(id)); };
        QWidget* away = page->GetControl(CPropPageMessung::IdCode);
        const Field fields[] = {
            {"reflector height", edit(CPropPageMessung::IdReflectorHeight), L"%.3f m", [&] { return v.reflectorHeight; },
             take, away, false, -1e300, 1e300, true},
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
            ASSERT_TRUE(f.edit->isEnabled()) << f.name;
            TypeInto(f);
        }
    });
}

TEST_P(Typing, IntoTheStationWizard)
{
    Run([&](CKaVemoApp&, CPropSheetMain& sheet) {
        CPropPageStandpunkt* stations = sheet.GetStandpunktPage();
        ASSERT_TRUE(sheet.SetActivePage(stations));
        kasotest::WithModalDialog([&] { stations->OnStationWizard(); }, [&](QDialog& dialog) {
            auto& wizard = static_cast<CDlgStpWizard&>(dialog);
            KaStpWizardState& state = wizard.State();
            auto* localSys = static_cast<CPropPageWizStpLocalSys*>(wizard.GetPageById(KaStpWizardState::PageLocalSys));
            auto* define = static_cast<CPropPageWizStpDefine*>(wizard.GetPageById(KaStpWizardState::PageDefine));
            auto* free = static_cast<CPropPageWizStpSetXAxisFree*>(wizard.GetPageById(KaStpWizardState::PageXAxisFree));
            QWidget* heightReference = localSys->GetControl(CPropPageWizStpLocalSys::IdHeightReference);
            TypeInto({"reference height", EditOf(localSys, CPropPageWizStpLocalSys::IdReferenceHeight), L"%.3f",
                      [&] { return state.referenceHeight; }, [&] { return localSys->validatePage(); }, heightReference});

            wizard.button(QWizard::NextButton)->click();
            ASSERT_EQ(wizard.currentPage(), define);
            QWidget* name = define->GetControl(CPropPageWizStpDefine::IdName);
            const auto takeStation = [&] { return define->validatePage(); };
            const CVemoStandpunkt& station = state.GetStation();
            const Field fields[] = {
                {"x", EditOf(define, CPropPageWizStpDefine::IdX), L"%.3f", [&] { return station.GetX(); }, takeStation,
                 name},
                {"y", EditOf(define, CPropPageWizStpDefine::IdY), L"%.3f", [&] { return station.GetY(); }, takeStation,
                 name},
                {"z", EditOf(define, CPropPageWizStpDefine::IdZ), L"%.3f", [&] { return station.GetZ(); }, takeStation,
                 name},
                {"instrument height", EditOf(define, CPropPageWizStpDefine::IdInstrumentHeight), L"%.3f",
                 [&] { return station.GetInstrumentHeight(); }, takeStation, name, false, 0, 99999999.0},
            };
            for (const Field& f : fields)
                TypeInto(f);

            wizard.button(QWizard::NextButton)->click();
            ASSERT_EQ(wizard.currentPage(), free);
            QWidget* takeOrigin = free->GetControl(CPropPageWizStpSetXAxisFree::IdTakeOrigin);
            const auto takeFree = [&] { return free->validatePage(); };
            const KaStpFreeXAxisSteps& steps = free->Steps();
            const Field freeFields[] = {
                {"reflector height", EditOf(free, CPropPageWizStpSetXAxisFree::IdReflectorHeight), L"%.3f m",
                 [&] { return steps.reflectorHeight; }, takeFree, takeOrigin},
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
        QPointer<CDlgFreieStationierung> dialog = stations->GetFreeStationingDialog();
        ASSERT_FALSE(dialog.isNull());
        const auto take = [&] { return dialog->UpdateData(true); };
        QWidget* name = dialog->GetControl(CDlgFreieStationierung::IdStationName);
        const Field fields[] = {
            {"reflector height", EditOf(dialog, CDlgFreieStationierung::IdReflectorHeight), L"%.5f [m]",
             [&] { return dialog->GetReflectorHeight(); }, take, name, false, 0, 10},
            {"instrument height", EditOf(dialog, CDlgFreieStationierung::IdInstrumentHeight), L"%.5f [m]",
             [&] { return dialog->GetInstrumentHeight(); }, take, name},
        };
        for (const Field& f : fields)
            TypeInto(f);
        static_cast<QAbstractButton*>(dialog->GetControl(ETSLayoutDialog::IdCancel))->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));
    });
}

INSTANTIATE_TEST_SUITE_P(Locales, Typing, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "de_DE" : "C"; });

} // namespace
