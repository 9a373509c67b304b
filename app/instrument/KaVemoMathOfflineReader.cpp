#include "app/instrument/KaVemoMathOfflineReader.h"

#include "app/instrument/CVemoDriver.h"
#include "core/logging/KaApplicationLogger.h"
#include "core/util/KaFileAccess.h"
#include "drivers/common/VemoRecordCheck.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace vemo_math_offline_reader {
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

// The end of the record that starts at start: just past its terminator, or the end of the text. A record
// cut at CR or LF also ends at the other, and at both of a CR LF pair, so that files with any line ends
// give their lines; without a terminator the text is one record.
std::size_t RecordEnd(std::string_view text, std::size_t start, char terminator)
{
    if (terminator == '\0')
        return text.size();
    const bool lines = terminator == '\r' || terminator == '\n';
    const std::size_t end = lines ? text.find_first_of("\r\n", start) : text.find(terminator, start);
    if (end == std::string_view::npos)
        return text.size();
    if (lines && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
        return end + 2;
    return end + 1;
}

// The line of the file that holds the byte at position, 1 for the first.
std::size_t LineAt(std::string_view file, std::size_t position)
{
    const std::string_view before = file.substr(0, std::min(position, file.size()));
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

} // namespace
} // namespace vemo_math_offline_reader

KaVemoMathOfflineReader::KaVemoMathOfflineReader(TKaListHeader<KaTheodolitMeasurement>& target)
    : m_target(target)
    , m_groups(std::make_unique<KaVemoMathOfflineList>(target, vemo_math_offline_reader::kBlockExponent))
{
}

KaVemoMathOfflineReader::~KaVemoMathOfflineReader() = default;

bool KaVemoMathOfflineReader::LoadRawFile(const std::wstring& path, CVemoDriver& driver)
{
    const std::optional<std::vector<char>> buffer = vemo_math_offline_reader::ReadWhole(path);
    if (!buffer)
        return false;
    // The text ends at its first 0 byte.
    ReadRawText(buffer->data(), driver);
    return true;
}

void KaVemoMathOfflineReader::ReadRawText(std::string_view text, CVemoDriver& driver)
{
    namespace local = vemo_math_offline_reader;
    m_target.Destroy();
    m_problems.clear();
    // The records are cut at the driver's terminator as the serial link cuts them, each handed to the
    // driver on its own, with its terminator; a record may hold several that the driver reads one after the
    // other.
    text = text.substr(0, text.find('\0'));
    const char terminator = driver.GetTerminator();
    bool reading = true;
    for (std::size_t start = 0; reading && start < text.size();) {
        const std::size_t end = local::RecordEnd(text, start, terminator);
        const std::string record(text.substr(start, end - start));
        reading = ConvertRecord(record, start, text, driver);
        start = end;
    }
    m_groups = std::make_unique<KaVemoMathOfflineList>(m_target, local::kBlockExponent);
}

bool KaVemoMathOfflineReader::ConvertRecord(const std::string& text, std::size_t start, std::string_view file,
                                            CVemoDriver& driver)
{
    const auto end = static_cast<std::int32_t>(text.size());
    std::int32_t cursor = 0;
    for (;;) {
        MeasurementRecord record{};
        const std::int32_t before = cursor;
        const std::int32_t result = driver.Convert(text.c_str(), &record, -1, &cursor);
        if (result == -1)
            return false;
        const std::size_t at = start + static_cast<std::size_t>(before);
        // The driver drops impossible values; what a driver let through is dropped here. A record keeps its
        // other values and is a measurement while it holds a measured value.
        VemoRecordCheck::Refuse(record);
        if (record.flags & vemo::kRefused) {
            m_problems.push_back({Problem::Refused, vemo_math_offline_reader::LineAt(file, at), record});
            record.flags &= ~std::uint32_t(vemo::kRefused);
        }
        if ((result & vemo::kConverted) && VemoRecordCheck::HasMeasuredValue(record)) {
            auto* measurement = new KaTheodolitMeasurement;
            measurement->Record() = record;
            m_target.Add(measurement);
        }
        if (!(result & vemo::kMoreRecords))
            return true;
        if (cursor <= before || cursor > end) {
            KaApplicationLogger::Log(2, L"Rohdatendatei: der Treiber kommt bei Byte %zu von %zu nicht weiter.", at,
                                     file.size());
            m_problems.push_back({Problem::DriverStuck, vemo_math_offline_reader::LineAt(file, at), {}});
            return false;
        }
    }
}
