/*
 * Checks how the program's settings pass to and from their registry key, and how the serial line
 * settings are laid out as bytes. Small helpers build the exact bytes of a number, a double, a
 * text or a line record, so the tests can plant raw values before a load and inspect raw values
 * after a save. ExpectSameSettings compares two whole records. Each test that loads or saves
 * settings creates its TempRegistry first, since Load and Save take no argument that says where
 * the values lie.
 */
#include "app/project/DcbRecord.h"
#include "app/project/KaVemoAppSettings.h"
#include "core/container/KaLittleEndian.h"
#include "core/util/KaTextCodec.h"
#include "platform/Registry.h"

#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using kaplat::Dcb;
using kaplat::DcbFlag;
using kaplat::Registry;
using Bytes = std::vector<std::uint8_t>;

// Has to be the key that KaVemoAppSettings itself uses; under another one the planted values would
// not be found.
const std::string kKey = "Software\\Dravenko\\KaVemoV9";

// Four bytes, lowest first: 4711 is 0x1267 and gives 67 12 00 00.
Bytes Word(std::uint32_t value)
{
    const auto le = KaToLittleEndian(value);
    return Bytes(le.begin(), le.end());
}

// The eight bytes of the double, lowest first, with no rounding through text.
Bytes Real(double value)
{
    const auto le = KaToLittleEndian(value);
    return Bytes(le.begin(), le.end());
}

// UTF-16, low byte first, with a closing zero unit that counts as part of the data: "42" gives 34
// 00 32 00 00 00.
Bytes Text(const std::wstring& text)
{
    const std::string units = KaWideToUtf16Le(text);
    Bytes bytes(units.begin(), units.end());
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// A vector can be shortened or lengthened by a byte, which the size rules in LoadRules need.
Bytes DcbBytes(const Dcb& dcb)
{
    const DcbRecord::Bytes bytes = DcbRecord::ToBytes(dcb);
    return Bytes(bytes.begin(), bytes.end());
}

// A line that differs from the default in rate, parity, handshake and two characters, so a load
// that falls back to the default cannot pass for one that read the record.
Dcb FastLine()
{
    SerialConfig config;
    config.SetBaudRate(19200);
    config.SetParityByName(L"even");
    config.SetXonXoffHandshake();
    Dcb dcb = config.GetDCB();
    // Both characters lie above 0x7F, where char may be negative; a widening with its sign would
    // spill into other bytes.
    dcb.XonChar = static_cast<char>(0x91);
    dcb.EvtChar = static_cast<char>(0xFF);
    return dcb;
}

void ExpectSameSettings(const KaVemoAppSettings& a, const KaVemoAppSettings& b)
{
    EXPECT_EQ(a.driverPath, b.driverPath);
    EXPECT_EQ(a.autoLoadProject, b.autoLoadProject);
    EXPECT_EQ(a.startDisto, b.startDisto);
    EXPECT_EQ(a.lastProject, b.lastProject);
    EXPECT_EQ(a.portName, b.portName);
    // The line settings are compared in their stored form, which covers all that a save would
    // write of them.
    EXPECT_EQ(DcbRecord::ToBytes(a.serialConfig.GetDCB()), DcbRecord::ToBytes(b.serialConfig.GetDCB()));
    EXPECT_EQ(a.ddePartner, b.ddePartner);
    EXPECT_EQ(a.alwaysOnTop, b.alwaysOnTop);
    EXPECT_EQ(a.writeLogFile, b.writeLogFile);
    EXPECT_EQ(a.logFileName, b.logFileName);
    EXPECT_EQ(a.pointCode, b.pointCode);
    EXPECT_EQ(a.pointId, b.pointId);
    EXPECT_EQ(a.manualId, b.manualId);
    // Exact comparison is right here because doubles are stored as their bytes.
    EXPECT_EQ(a.offsetX, b.offsetX);
    EXPECT_EQ(a.offsetY, b.offsetY);
    EXPECT_EQ(a.offsetZ, b.offsetZ);
    EXPECT_EQ(a.maxErrorProj, b.maxErrorProj);
    EXPECT_EQ(a.autoSave, b.autoSave);
    EXPECT_EQ(a.autoSaveInterval, b.autoSaveInterval);
    EXPECT_EQ(a.laser, b.laser);
}

TEST(DcbRecord, LaysTheFieldsOutAsWin32Does)
{
    // The expected bytes are literals. A field misplaced in the same way by ToBytes and FromBytes
    // would survive the round trip further down, but not this comparison.
    const Bytes defaults = DcbBytes(SerialConfig().GetDCB());
    // 9600 baud, binary, DTR and RTS on, transmit on after XOFF, XON and XOFF limits 1, 8N1, XON 0x11, XOFF 0x13.
    EXPECT_EQ(defaults, (Bytes{0x1c, 0, 0, 0, 0x80, 0x25, 0, 0, 0x91, 0x10, 0, 0, 0, 0, 1, 0,
                               1, 0, 8, 0, 0, 0x11, 0x13, 0, 0, 0, 0, 0}));

    const Dcb line = FastLine();
    const auto back = DcbRecord::FromBytes(DcbBytes(line));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(DcbBytes(*back), DcbBytes(line));
    EXPECT_EQ(back->XonChar, static_cast<char>(0x91));
    EXPECT_EQ(back->Get(DcbFlag::OutX), 1u);

    // The record has 28 bytes; one less, one more and none at all must each be refused, not padded
    // or cut.
    for (const std::size_t size : {0, 27, 29}) {
        const Bytes bytes(size, 0);
        EXPECT_FALSE(DcbRecord::FromBytes(bytes).has_value()) << size;
    }
}

TEST(KaVemoAppSettings, AFirstStartTakesTheDefaultsButTheFlagsAreOff)
{
    kasotest::TempRegistry registry;
    KaVemoAppSettings settings;
    // An absent key is no error: Load returns 0.
    EXPECT_EQ(settings.Load(), 0);
    // The record as constructed has these three flags on, but a flag missing from the registry
    // loads as off, so they are switched off before the comparison.
    KaVemoAppSettings expected;
    expected.startDisto = false;
    expected.manualId = false;
    expected.autoSave = false;
    ExpectSameSettings(settings, expected);
    // The record compared above comes from the same constructor as the loaded one, so a changed
    // default would pass there. These literals pin the defaults themselves.
    EXPECT_EQ(settings.portName, L"\\\\.\\COM1");
    EXPECT_EQ(settings.ddePartner, L"KASOPLANUM");
    EXPECT_EQ(settings.pointId, 1u);
    EXPECT_EQ(settings.autoSaveInterval, 10u);
    EXPECT_EQ(settings.maxErrorProj, 0.01);
    EXPECT_FALSE(settings.autoLoadProject);
    EXPECT_FALSE(settings.alwaysOnTop);
    EXPECT_FALSE(settings.writeLogFile);
    EXPECT_EQ(DcbBytes(settings.serialConfig.GetDCB()), DcbBytes(SerialConfig().GetDCB()));
}

TEST(KaVemoAppSettings, LoadRules)
{
    using Check = std::function<bool(const KaVemoAppSettings&)>;
    Dcb tooManyBits = FastLine();
    // This record and the one with rate 0 have the right size, so only a check of their content
    // can turn them down.
    tooManyBits.ByteSize = 9;
    Dcb noRate = FastLine();
    noRate.BaudRate = 0;
    const Bytes fast = DcbBytes(FastLine());
    // Shared by the rows whose line record is refused: the whole default line must be in force,
    // not a mix of default and stored fields.
    const Check defaultLine = [](const KaVemoAppSettings& s) {
        return DcbRecord::ToBytes(s.serialConfig.GetDCB()) == DcbRecord::ToBytes(SerialConfig().GetDCB());
    };
    // Each row plants one value and checks one rule. A value of the wrong type, size or range
    // gives the default and is not clamped: point code 8 becomes 0, not 7, and interval 0 becomes
    // 10. Big-endian numbers are read like the others, lowest byte first, so 00 00 12 34 gives
    // 0x34120000; the big-endian flag 00 00 00 01 becomes 0x01000000, which is not 0 and so counts
    // as on.
    const struct {
        const char* what;
        const char* name;
        std::uint32_t type;
        // Empty means that nothing is planted, as in the row for the missing flag.
        Bytes data;
        Check check;
    } cases[] = {
        // Texts.
        {"text", "VemoDriver", Registry::Sz, Text(L"/opt/kavemo/DrvVemoTopcon.vdx"),
         [](auto& s) { return s.driverPath == L"/opt/kavemo/DrvVemoTopcon.vdx"; }},
        {"expandable text, not expanded", "LastProject", Registry::ExpandSz, Text(L"%HOME%/Bau.vpx"),
         [](auto& s) { return s.lastProject == L"%HOME%/Bau.vpx"; }},
        {"link text", "ComPort", Registry::Link, Text(L"/dev/ttyUSB0"), [](auto& s) { return s.portName == L"/dev/ttyUSB0"; }},
        {"text of wrong type", "ComPort", Registry::Dword, Word(3), [](auto& s) { return s.portName == L"\\\\.\\COM1"; }},
        {"several texts", "DDEPartner", Registry::MultiSz, Text(L"A"), [](auto& s) { return s.ddePartner == L"KASOPLANUM"; }},
        // Numbers.
        {"number", "PointId", Registry::Dword, Word(4711), [](auto& s) { return s.pointId == 4711u; }},
        {"big-endian number, taken as stored", "PointId", Registry::DwordBigEndian, Bytes{0, 0, 0x12, 0x34},
         [](auto& s) { return s.pointId == 0x34120000u; }},
        {"number as text", "PointId", Registry::Sz, Text(L"42"), [](auto& s) { return s.pointId == 1u; }},
        {"number as binary", "AutoSaveIntervall", Registry::Binary, Word(5),
         [](auto& s) { return s.autoSaveInterval == 10u; }},
        {"highest point code", "PointCode", Registry::Dword, Word(7), [](auto& s) { return s.pointCode == 7u; }},
        {"point code out of range", "PointCode", Registry::Dword, Word(8), [](auto& s) { return s.pointCode == 0u; }},
        {"interval", "AutoSaveIntervall", Registry::Dword, Word(25), [](auto& s) { return s.autoSaveInterval == 25u; }},
        {"interval 0 out of range", "AutoSaveIntervall", Registry::Dword, Word(0),
         [](auto& s) { return s.autoSaveInterval == 10u; }},
        {"laser", "Laser", Registry::Dword, Word(3), [](auto& s) { return s.laser == 3u; }},
        // Doubles.
        {"double", "OffsetX", Registry::Binary, Real(1.25), [](auto& s) { return s.offsetX == 1.25; }},
        {"double in a resource list", "OffsetY", Registry::ResourceList, Real(-0.5), [](auto& s) { return s.offsetY == -0.5; }},
        {"double as number", "OffsetX", Registry::Dword, Word(1), [](auto& s) { return s.offsetX == 0.0; }},
        {"double of 7 bytes", "OffsetZ", Registry::Binary, Bytes(7, 1), [](auto& s) { return s.offsetZ == 0.0; }},
        {"double of 9 bytes", "OffsetZ", Registry::Binary, Bytes(9, 1), [](auto& s) { return s.offsetZ == 0.0; }},
        {"limit", "MaxErrorProj", Registry::Binary, Real(0.005), [](auto& s) { return s.maxErrorProj == 0.005; }},
        {"limit not a number", "MaxErrorProj", Registry::Binary, Real(std::numeric_limits<double>::quiet_NaN()),
         [](auto& s) { return s.maxErrorProj == 0.01; }},
        {"offset infinite", "OffsetX", Registry::Binary, Real(std::numeric_limits<double>::infinity()),
         [](auto& s) { return s.offsetX == 0.0; }},
        // The serial configuration.
        {"line settings", "ComConfig", Registry::Binary, fast,
         [fast](auto& s) { return DcbBytes(s.serialConfig.GetDCB()) == fast; }},
        {"line settings of 27 bytes", "ComConfig", Registry::Binary, Bytes(fast.begin(), fast.end() - 1), defaultLine},
        {"line settings of 29 bytes", "ComConfig", Registry::Binary, [&] { Bytes b = fast; b.push_back(0); return b; }(),
         defaultLine},
        {"line settings as text", "ComConfig", Registry::Sz, Text(L"9600,n,8,1"), defaultLine},
        {"line settings of 9 data bits", "ComConfig", Registry::Binary, DcbBytes(tooManyBits), defaultLine},
        {"line settings without a rate", "ComConfig", Registry::Binary, DcbBytes(noRate), defaultLine},
        // Flags: 0 when missing or unreadable, else 0 or 1.
        {"flag missing", "AlwaysOnTop", Registry::Dword, {}, [](auto& s) { return !s.autoSave && !s.manualId; }},
        {"flag 5", "AutoSave", Registry::Dword, Word(5), [](auto& s) { return s.autoSave; }},
        {"flag 0", "ManualId", Registry::Dword, Word(0), [](auto& s) { return !s.manualId; }},
        {"flag as text", "AutoLoadProject", Registry::Sz, Text(L"1"), [](auto& s) { return !s.autoLoadProject; }},
        {"big-endian flag", "StartDisto", Registry::DwordBigEndian, Bytes{0, 0, 0, 1}, [](auto& s) { return s.startDisto; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new registry for each row keeps a value planted by one row out of the next.
        kasotest::TempRegistry registry;
        if (!c.data.empty()) {
            ASSERT_TRUE(Registry::SetValue(kKey, c.name, c.type, c.data));
        }
        KaVemoAppSettings settings;
        // A refused value is not reported either: Load returns 0 for all rows.
        EXPECT_EQ(settings.Load(), 0);
        EXPECT_TRUE(c.check(settings));
    }
}

TEST(KaVemoAppSettings, ASavedRecordLoadsBackWithTheRegistryTypes)
{
    kasotest::TempRegistry registry;
    KaVemoAppSettings saved;
    saved.driverPath = L"/opt/kavemo/DrvVemoLeicaGeoCOM.vdx";
    saved.autoLoadProject = true;
    saved.startDisto = false;
    // A blank and two letters outside ASCII test the way through UTF-16 and back.
    saved.lastProject = L"/home/vermessung/Schloss \u00C4u\u00DFeres.vpx";
    saved.portName = L"/dev/ttyUSB1";
    saved.serialConfig.SetDCB(FastLine());
    saved.ddePartner = L"";
    saved.alwaysOnTop = true;
    saved.writeLogFile = true;
    saved.logFileName = L"/tmp/messung.csv";
    saved.pointCode = 6;
    saved.pointId = 12345;
    saved.manualId = false;
    // This sum is not the double nearest to 0.3, so a detour through short decimal text would
    // change it.
    saved.offsetX = 0.1 + 0.2;
    saved.offsetY = -1e-3;
    saved.offsetZ = 1234.5678;
    saved.maxErrorProj = 0.02;
    saved.autoSave = false;
    saved.autoSaveInterval = 3;
    saved.laser = 1;
    EXPECT_EQ(saved.Save(), 0);

    KaVemoAppSettings loaded;
    loaded.Load();
    ExpectSameSettings(loaded, saved);

    const auto key = Registry::ReadKey(kKey);
    ASSERT_TRUE(key.has_value());
    // Names, types and order as Save writes them into an empty registry. The names are what
    // existing settings are found by, so the spelling "AutoSaveIntervall" has to stay as it is.
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {"VemoDriver", Registry::Sz},       {"AutoLoadProject", Registry::Dword}, {"LastProject", Registry::Sz},
        {"ComPort", Registry::Sz},          {"ComConfig", Registry::Binary},      {"DDEPartner", Registry::Sz},
        {"AlwaysOnTop", Registry::Dword},   {"PointCode", Registry::Dword},       {"PointId", Registry::Dword},
        {"ManualId", Registry::Dword},      {"OffsetX", Registry::Binary},        {"OffsetY", Registry::Binary},
        {"OffsetZ", Registry::Binary},      {"MaxErrorProj", Registry::Binary},   {"WriteLogfile", Registry::Dword},
        {"FilenameLogfile", Registry::Sz},  {"AutoSave", Registry::Dword},        {"AutoSaveIntervall", Registry::Dword},
        {"Laser", Registry::Dword},         {"StartDisto", Registry::Dword},
    };
    // Must hold before the loop, which indexes both lists by the same i.
    ASSERT_EQ(key->values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(key->values[i].name, expected[i].first);
        EXPECT_EQ(key->values[i].type, expected[i].second) << expected[i].first;
    }
    // Reading the raw data rules out an error that Save and Load make alike, which the comparison
    // of the two records cannot show.
    EXPECT_EQ(Registry::GetValue(kKey, "ComConfig")->data, DcbBytes(FastLine()));
    EXPECT_EQ(Registry::GetValue(kKey, "AutoLoadProject")->data, Word(1));
    EXPECT_EQ(Registry::GetValue(kKey, "OffsetZ")->data, Real(1234.5678));
    EXPECT_EQ(Registry::GetValue(kKey, "DDEPartner")->data, Text(L""));
}

// A save writes only what this program changed since it read the settings: what was changed elsewhere meanwhile
// (a text editor, another program) stays, unless this program changed the same setting.
TEST(KaVemoAppSettings, ASaveWritesOnlyWhatThisProgramChangedSinceItRead)
{
    kasotest::TempRegistry registry;
    // The state that Load sees: PointId 10 and a port, but no interval and no AutoSave.
    ASSERT_TRUE(Registry::SetNumber(kKey, "PointId", 10));
    ASSERT_TRUE(Registry::SetText(kKey, "ComPort", "/dev/ttyUSB0"));
    KaVemoAppSettings settings;
    settings.Load();

    // Meanwhile, elsewhere.
    ASSERT_TRUE(Registry::SetNumber(kKey, "PointId", 20));
    ASSERT_TRUE(Registry::SetText(kKey, "ComPort", "/dev/ttyUSB1"));
    ASSERT_TRUE(Registry::SetNumber(kKey, "AutoSaveIntervall", 5));
    // Here.
    settings.pointId = 11;
    settings.offsetX = 1.5;
    // Three situations meet in this save. PointId was changed on both sides, and the program's 11
    // wins over 20; the port was changed only elsewhere and stays; the interval was missing at
    // load but has been added since, and its 5 is not overwritten with the default 10.
    EXPECT_EQ(settings.Save(), 0);

    EXPECT_EQ(Registry::GetNumber(kKey, "PointId"), 11u);
    EXPECT_EQ(Registry::GetBinary(kKey, "OffsetX"), Real(1.5));
    EXPECT_EQ(Registry::GetText(kKey, "ComPort"), "/dev/ttyUSB1");
    EXPECT_EQ(Registry::GetNumber(kKey, "AutoSaveIntervall"), 5u);
    // What the registry did not hold, and does not hold now, is written, so that the file shows every setting.
    EXPECT_EQ(Registry::GetNumber(kKey, "AutoSave"), 0u);

    // A second save writes what changed since the first.
    ASSERT_TRUE(Registry::SetNumber(kKey, "PointId", 30));
    settings.laser = 1;
    // The first save moved the point of comparison: PointId is still 11 here, as last written, so
    // it counts as unchanged and the 30 from elsewhere stays. Measured against the 10 from the
    // load, it would be written again and the 30 lost.
    EXPECT_EQ(settings.Save(), 0);
    EXPECT_EQ(Registry::GetNumber(kKey, "PointId"), 30u);
    EXPECT_EQ(Registry::GetNumber(kKey, "Laser"), 1u);
}

TEST(KaVemoAppSettings, ValuesThatCannotBeWrittenAreCounted)
{
    kasotest::TempRegistry registry;
    // A folder where the registry file should be: nothing can be read or written.
    std::filesystem::create_directory(registry.File());
    KaVemoAppSettings settings;
    // The result is the number of values that could not be written, here all 20 that
    // ASavedRecordLoadsBackWithTheRegistryTypes lists. A new setting changes both places.
    EXPECT_EQ(settings.Save(), 20);
}

} // namespace
