#include "app/instrument/KaVemoMathOfflineReader.h"

#include "app/instrument/CVemoDriver.h"
#include "core/logging/KaApplicationLogger.h"
#include "core/util/KaFileAccess.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr std::int32_t kBlockExponent = 3;

// The whole file followed by a 0 byte; nothing when it is missing, too large for the driver's cursor or
// cannot be read.
std::optional<std::vector<char>> ReadWhole(const std::wstring& path)
{
    const std::string native = KaResolvePathNoCase(path);
    std::ifstream file(native, std::ios::binary | std::ios::ate);
    if (!file)
        return std::nullopt;
    const std::streamoff size = file.tellg();
    if (size < 0 || size >= std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    file.seekg(0);
    if (size > 0 && !file.read(buffer.data(), size))
        return std::nullopt;
    return buffer;
}

} // namespace

KaVemoMathOfflineReader::KaVemoMathOfflineReader(TKaListHeader<KaTheodolitMeasurement>& target)
    : m_target(target), m_groups(std::make_unique<KaVemoMathOfflineList>(target, kBlockExponent))
{
}

KaVemoMathOfflineReader::~KaVemoMathOfflineReader() = default;

bool KaVemoMathOfflineReader::LoadRawFile(const std::wstring& path, CVemoDriver& driver)
{
    const std::optional<std::vector<char>> buffer = ReadWhole(path);
    if (!buffer)
        return false;
    m_target.Destroy();

    // The driver reads the text up to its first 0 byte.
    const auto end = static_cast<std::int32_t>(std::char_traits<char>::length(buffer->data()));
    std::int32_t cursor = 0;
    for (;;) {
        MeasurementRecord record{};
        const std::int32_t before = cursor;
        const std::int32_t result = driver.Convert(buffer->data(), &record, -1, &cursor);
        if (result == -1)
            break;
        if (result & vemo::kConverted) {
            auto* measurement = new KaTheodolitMeasurement;
            measurement->Record() = record;
            m_target.Add(measurement);
        }
        if (!(result & vemo::kMoreRecords))
            break;
        if (cursor <= before || cursor > end) {
            KaApplicationLogger::Log(2, L"Rohdatendatei: der Treiber kommt bei Byte %d von %d nicht weiter.", before,
                                     end);
            break;
        }
    }
    m_groups = std::make_unique<KaVemoMathOfflineList>(m_target, kBlockExponent);
    return true;
}
