// Harnesses of the four driver modules' protocol parsers, each loaded by path as the program loads it and
// handed the received texts through vemo_convert, and of the raw-data file read through each of them.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolitMeasurement.h"
#include "app/instrument/KaVemoMathOfflineReader.h"
#include "core/objects/TKaListHeader.h"
#include "core/util/KaTextCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The module at path, loaded on first use and kept for the life of the process; its settings live in the
// workspace's registry.
CVemoDriver& LoadedDriver(const char* path)
{
    FuzzWorkspace::Get();
    static std::map<std::string, std::unique_ptr<CVemoDriver>> drivers;
    std::unique_ptr<CVemoDriver>& driver = drivers[path];
    if (!driver) {
        driver = std::make_unique<CVemoDriver>();
        if (driver->Load(string2wstring(path)) != 0) {
            std::fprintf(stderr, "cannot load the driver %s: %s\n", path, driver->GetError().c_str());
            std::abort();
        }
    }
    return *driver;
}

// Each text up to a 0 byte is one received record, converted from its start and then on from the cursor
// while the driver says that more records follow; a driver that says so without moving the cursor on would
// keep its caller in that loop for ever.
void ConvertTexts(const char* path, const std::uint8_t* data, std::size_t size)
{
    CVemoDriver& driver = LoadedDriver(path);
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        const std::string text = input.substr(start, end - start);
        MeasurementRecord record;
        std::int32_t cursor = 0;
        for (;;) {
            const std::int32_t before = cursor;
            if (!(driver.Convert(text.c_str(), &record, -1, &cursor) & vemo::kMoreRecords))
                break;
            if (cursor <= before) {
                std::fprintf(stderr, "more records announced, but the cursor stays at %d\n", cursor);
                std::abort();
            }
        }
        start = end + 1;
    }
}

// The bytes as a raw-data file exported from the instrument, read through the driver into measurements as
// the offline page reads one.
void ReadRawData(const char* path, const std::uint8_t* data, std::size_t size)
{
    CVemoDriver& driver = LoadedDriver(path);
    TKaListHeader<KaTheodolitMeasurement> measurements;
    KaVemoMathOfflineReader reader(measurements);
    reader.ReadRawText(std::string_view(reinterpret_cast<const char*>(data), size), driver);
}

} // namespace

KAVEMO_FUZZ_TARGET(driver_trimble_m5)
{
    ConvertTexts(KAVEMO_FUZZ_DRIVER_TRIMBLE, data, size);
    return 0;
}

KAVEMO_FUZZ_TARGET(driver_trimble_geodimeter)
{
    ConvertTexts(KAVEMO_FUZZ_DRIVER_GEODIMETER, data, size);
    return 0;
}

KAVEMO_FUZZ_TARGET(driver_leica)
{
    ConvertTexts(KAVEMO_FUZZ_DRIVER_LEICA, data, size);
    return 0;
}

KAVEMO_FUZZ_TARGET(driver_topcon)
{
    ConvertTexts(KAVEMO_FUZZ_DRIVER_TOPCON, data, size);
    return 0;
}

KAVEMO_FUZZ_TARGET(rawdata_trimble_m5)
{
    ReadRawData(KAVEMO_FUZZ_DRIVER_TRIMBLE, data, size);
    return 0;
}

KAVEMO_FUZZ_TARGET(rawdata_trimble_geodimeter)
{
    ReadRawData(KAVEMO_FUZZ_DRIVER_GEODIMETER, data, size);
    return 0;
}

KAVEMO_FUZZ_TARGET(rawdata_leica)
{
    ReadRawData(KAVEMO_FUZZ_DRIVER_LEICA, data, size);
    return 0;
}

KAVEMO_FUZZ_TARGET(rawdata_topcon)
{
    ReadRawData(KAVEMO_FUZZ_DRIVER_TOPCON, data, size);
    return 0;
}
