/*
 * Drives four instrument driver modules through their settings dialog and checks where an edit
 * ends up. A table row names a module and the texts expected of it; the fixture loads it over a
 * temporary registry, Configure runs a script in the open dialog, and Deliver then asks the other
 * entry points for a command and the device info. Edits stay in the module until Unload writes
 * them, so stored values are compared after an unload. The language test loads its own modules,
 * because the language has to be set before a module is loaded.
 */
#include "platform/Registry.h"
#include "tests/drivers/dialog/DialogDriving.h"
#include "tests/support/LoadedDriver.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Looked up without the two leading blanks that Group puts before the same label in the expected
// tree.
const QString kAbsDistanceError = QString::fromUtf8("Absoluter Fehler Streckenmessung [mm]");

// textLabel, textName and command all refer to one text: the node to edit, the value that stores
// it and the request that sends it. If they disagree, the test edits one text and checks another.
struct DriverCase {
    const char* name;
    const char* path;
    std::string key; // below HKEY_CURRENT_USER
    QString title;
    std::vector<QString> tree; // node labels in order, children indented
    QString textLabel;         // the command text that the test edits
    std::string textName;      // its registry value
    uint32_t command;          // the command type that sends it
    const char* primer;        // a record converted before asking for the command, or null
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DriverCase; otherwise a failing row is printed as raw bytes.
void PrintTo(const DriverCase& c, std::ostream* out)
{
    *out << c.name;
}

// The heading comes first, then the items with two blanks before each, which is how the expected
// tree tells children from headings.
std::vector<QString> Group(const char* label, std::vector<const char*> items)
{
    std::vector<QString> labels{QString::fromUtf8(label)};
    for (const char* item : items)
        labels.push_back("  " + QString::fromUtf8(item));
    return labels;
}

std::vector<QString> Tree(std::vector<std::vector<QString>> groups)
{
    std::vector<QString> labels;
    for (auto& group : groups)
        labels.insert(labels.end(), group.begin(), group.end());
    return labels;
}

// This group and the next have to stay above kDrivers: the objects are built at run time in the
// order of their definition, and the table copies from both.
const std::vector<QString> kDevice = Group("Geräteparameter", {"Parallelabstand [mm]", "Absoluter Fehler Streckenmessung [mm]",
                                                               "Relativer Fehler Streckenmessung [ppm]",
                                                               "Fehler Winkelmessung [mgon]"});
const std::vector<QString> kTrimbleSent =
    Group("Gesendete Daten", {"Befehl Initialisierung", "Befehl ACK", "Befehl Laser an", "Befehl Laser aus",
                              "Befehl Messung Winkel (REC)", "Befehl Messung Abstand (DIST)", "Befehl Messung  (ALL)"});

// Each row edits a different command, so angles, distance, the combined measurement and the
// acknowledge are all covered. Labels and titles are compared exactly, including the double blank
// before (ALL) and the blank that ends each title.
const DriverCase kDrivers[] = {
    {"TrimbleM5", DRV_TRIMBLE, "Software\\Dravenko\\KaVemoV9\\Drivers\\Trimble", "Trimble M5 Konfiguration ",
     Tree({kTrimbleSent, kDevice}), "Befehl Messung Winkel (REC)", "GETMEASREC", vemo::kMeasureAngles, nullptr},
    {"Geodimeter", DRV_TRIMBLE_GEODIMETER, "Software\\Dravenko\\KaVemoV9\\Drivers\\TrimbleGeodimeter",
     "Trimble Geodimeter Konfiguration ",
     Tree({kTrimbleSent, kDevice, Group("Kommunikations Parameter", {"Textende-Zeichen"})}),
     "Befehl Messung Abstand (DIST)", "GETMEASDIST", vemo::kMeasureDistance, nullptr},
    {"Topcon", DRV_TOPCON, "Software\\Dravenko\\KaVemoV9\\Drivers\\Topcon1", "Topcon Konfiguration ",
     Tree({Group("Empfangene Daten", {"Abschlusszeichen"}),
           Group("Gesendete Daten", {"Befehl Initialisierung", "Befehl ACK", "Befehl Laser an", "Befehl Laser aus",
                                     "Befehl Positionierung", "Befehl relative Positionierung",
                                     "Befehl Messung Winkel (REC)", "Befehl Messung Abstand (DIST)",
                                     "Befehl Messung  (ALL)"}),
           kDevice}),
     "Befehl Messung  (ALL)", "GETMEASALL", vemo::kMeasureAll, nullptr},
    {"LeicaGeoCOM", DRV_LEICA, "Software\\Dravenko\\KaVemoV9\\Drivers\\LeicaGeoCom",
     "Leica GeoCOM & GSI Konfiguration ",
     Tree({Group("Empfangene Daten", {"Abschlusszeichen", "Code <Id>", "Code <Distanz>", "Code <horizontaler Winkel>",
                                      "Code <vertikaler Winkel>", "Code <Reflektorhöhe>", "Standpunkthöhe",
                                      "Code <Code1>", "Code <Code2>"}),
           Group("Gesendete Daten", {"Befehl ACK"}), kDevice}),
     "Befehl ACK", "ACK", vemo::kAcknowledge, "110000+00000123"}, // the acknowledge follows GSI data only
};

// What the module's other entry points deliver.
struct Delivered {
    std::optional<std::string> command;
    // Kept as bytes so that the defaulted comparison covers the whole record at once instead of
    // chosen fields.
    std::array<uint8_t, sizeof(DeviceInfo)> info;

    bool operator==(const Delivered&) const = default;
};

// Gives the error as stored, in the unit typed into the dialog: 4.5 here is 0.0045 in the module's
// Info. A missing value or one of the wrong size gives -1, which none of the tests expects.
double StoredAbsDistanceError(const std::string& key)
{
    const auto value = kaplat::Registry::GetValue(key, "DEVICEINFO");
    if (!value || value->data.size() != sizeof(DeviceInfo))
        return -1;
    DeviceInfo info;
    std::memcpy(&info, value->data.data(), sizeof info);
    return info.absDistanceError;
}

class DriverDialog : public ::testing::TestWithParam<DriverCase> {
protected:
    Delivered Deliver()
    {
        // The primer is converted on each call, before the command is asked for; its record is
        // thrown away, since just its effect on the module matters.
        if (GetParam().primer) {
            MeasurementRecord record;
            driver.Convert(GetParam().primer, record);
        }
        Delivered delivered{driver.Command(GetParam().command), {}};
        const DeviceInfo info = driver.Info();
        std::memcpy(delivered.info.data(), &info, sizeof info);
        return delivered;
    }

    // Opens the dialog through vemo_configure and runs the script in it.
    void Configure(const std::function<void(QDialog&)>& script)
    {
        kasotest::WithModalDialog([this] { EXPECT_EQ(driver.Configure(), 0); }, script);
    }

    // Declared before the driver, so the temporary registry is in place when the module loads and
    // is still there when the module goes.
    kasotest::TempRegistry reg;
    kasotest::LoadedDriver driver{GetParam().path};
};

TEST_P(DriverDialog, ConfirmedEditsReachTheOtherEntryPointsAtOnceAndTheRegistryAtUnload)
{
    const DriverCase& c = GetParam();
    Configure([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), c.title);
        bool open = false;
        EXPECT_EQ(kasotest::TreeLabels(dialog, &open), c.tree);
        EXPECT_TRUE(open);
        // The dialog and the registry hold the escapes as typed, a backslash and a letter; the
        // command sends them as a real carriage return and line feed. A failed ASSERT in here
        // leaves the script, not the test, so OK is then not pressed.
        ASSERT_TRUE(kasotest::EditNode(dialog, c.textLabel, "NEW\\r\\n"));
        ASSERT_TRUE(kasotest::EditNode(dialog, kAbsDistanceError, "4.5"));
        kasotest::Press(dialog, "OK");
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(Deliver().command, "NEW\r\n");
    EXPECT_DOUBLE_EQ(double(driver.Info().absDistanceError), 0.0045);
    EXPECT_FALSE(kaplat::Registry::ReadKey(c.key)) << "the registry is written at unload only";

    ASSERT_TRUE(driver.Unload());
    EXPECT_EQ(kaplat::Registry::GetText(c.key, c.textName), "NEW\\r\\n");
    EXPECT_EQ(StoredAbsDistanceError(c.key), 4.5);

    // A fresh load has nothing but the registry to start from, so the same two checks now prove
    // that the saved values are read back.
    driver.Load();
    EXPECT_EQ(Deliver().command, "NEW\r\n");
    EXPECT_DOUBLE_EQ(double(driver.Info().absDistanceError), 0.0045);
}

TEST_P(DriverDialog, CancelAfterEditsAndAfterResetChangesNothing)
{
    const DriverCase& c = GetParam();
    // This unload puts a complete DEVICEINFO into the registry. The test changes one field of it
    // and writes it back, so the lookup below relies on the value being there.
    ASSERT_TRUE(driver.Unload());
    ASSERT_TRUE(kaplat::Registry::SetText(c.key, c.textName, "PRE\\r"));
    DeviceInfo stored;
    std::memcpy(&stored, kaplat::Registry::GetValue(c.key, "DEVICEINFO")->data.data(), sizeof stored);
    stored.absDistanceError = 7;
    ASSERT_TRUE(kaplat::Registry::SetValue(c.key, "DEVICEINFO", kaplat::Registry::Binary,
                                           {reinterpret_cast<uint8_t*>(&stored), reinterpret_cast<uint8_t*>(&stored + 1)}));
    driver.Load();
    const Delivered before = Deliver();
    // Makes sure the planted values were taken over; with defaults in the module, a reset that
    // leaked through Cancel would go unnoticed below.
    ASSERT_EQ(before.command, "PRE\r");

    Configure([&](QDialog& dialog) {
        ASSERT_TRUE(kasotest::EditNode(dialog, c.textLabel, "EDITED"));
        ASSERT_TRUE(kasotest::EditNode(dialog, kAbsDistanceError, "9"));
        kasotest::Press(dialog, "Abbrechen");
    });
    EXPECT_EQ(Deliver(), before);

    // Here a reset lies between two edits, and Cancel has to undo all three steps. The text must
    // come back as PRE and the error as 7, neither the edited values nor the defaults.
    Configure([&](QDialog& dialog) {
        ASSERT_TRUE(kasotest::EditNode(dialog, c.textLabel, "EDITED"));
        kasotest::Press(dialog, QString::fromUtf8("Rücksetzen"));
        ASSERT_TRUE(kasotest::EditNode(dialog, kAbsDistanceError, "9"));
        kasotest::Press(dialog, "Abbrechen");
    });
    EXPECT_EQ(Deliver(), before);

    ASSERT_TRUE(driver.Unload());
    EXPECT_EQ(kaplat::Registry::GetText(c.key, c.textName), "PRE\\r");
    EXPECT_EQ(StoredAbsDistanceError(c.key), 7);
}

// Each module loads its own language module at load: the labels, buttons and title come from it, and a module
// of a language that is not installed leaves the German texts after a message naming the file.
TEST(DriverLanguage, TheSettingsDialogSpeaksTheChosenLanguage)
{
    struct Case {
        const char* path;
        const char* languageModule;
        QString title;
    };
    const Case cases[] = {
        {DRV_LEICA, "DrvVemoLeica_English.so", "Leica GeoCOM & GSI configuration "},
        {DRV_TRIMBLE, "DrvVemoTrimble_English.so", "Trimble M5 configuration "},
    };
    for (const Case& c : cases) {
        // A new registry and a new module for each language, in this order: the setting is read
        // while the module loads.
        kasotest::TempRegistry reg;
        ASSERT_TRUE(kaplat::Registry::SetText("Software\\Dravenko\\KASOPLANUM 10 V9", "KasoLanguage", "English"));
        kasotest::LoadedDriver driver(c.path);
        // A language module that cannot be found leaves a message, so an empty list means it was
        // loaded.
        EXPECT_TRUE(reg.Messages().empty()) << c.languageModule;
        kasotest::WithModalDialog([&] { EXPECT_EQ(driver.Configure(), 0); }, [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), c.title);
            EXPECT_NE(kasotest::Node(dialog, "Device parameters"), nullptr);
            EXPECT_NE(kasotest::Node(dialog, "Absolute error of distance measurement [mm]"), nullptr);
            EXPECT_NE(kasotest::Button(dialog, "Reset"), nullptr);
            EXPECT_NE(kasotest::Button(dialog, "Cancel"), nullptr);
        });
    }

    kasotest::TempRegistry reg;
    ASSERT_TRUE(kaplat::Registry::SetText("Software\\Dravenko\\KASOPLANUM 10 V9", "KasoLanguage", "Klingon"));
    kasotest::LoadedDriver driver(DRV_TOPCON);
    ASSERT_EQ(reg.Messages().size(), 1u);
    // Just the file name is looked for, which leaves the wording of the message free.
    EXPECT_NE(reg.Messages()[0].find("DrvVemoTopcon_Klingon.so"), std::string::npos) << reg.Messages()[0];
    kasotest::WithModalDialog([&] { EXPECT_EQ(driver.Configure(), 0); }, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Topcon Konfiguration ");
        EXPECT_NE(kasotest::Node(dialog, QString::fromUtf8("Geräteparameter")), nullptr);
    });
}

// The row's name becomes the end of the test name, so names have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, DriverDialog, ::testing::ValuesIn(kDrivers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
