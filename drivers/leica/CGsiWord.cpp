#include "drivers/leica/CGsiWord.h"
#include "core/geometry/KaUnit.h"
#include "core/points/KaGsiSexagesimal.h"
#include "drivers/common/InstrumentField.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr std::size_t kGsi8Length = 15;
constexpr std::size_t kGsi16Length = 23;
constexpr std::size_t kDataStart = 7;
constexpr double kFeet = 0.3048;

// A group of data digits; nothing when it holds anything but digits.
std::optional<int64_t> ReadGroup(std::string_view group)
{
    return ReadInstrumentDigits(group);
}

} // namespace

CGsiWord::CGsiWord(std::string_view token)
{
    const bool trailingWhite = !token.empty() && IsWhiteSpace(token.back());
    if (token.size() == kGsi8Length || (token.size() == kGsi8Length + 1 && trailingWhite)) {
        m_text = token.substr(0, kGsi8Length);
        m_kind = kGsi8;
    } else if (token.size() == kGsi16Length || (token.size() == kGsi16Length + 1 && trailingWhite)) {
        m_text = token.substr(0, kGsi16Length);
        m_kind = kGsi16;
    }
}

int CGsiWord::GetWordIndex() const
{
    const std::optional<int64_t> index = IsValid() ? ReadGroup(std::string_view(m_text).substr(0, 2)) : std::nullopt;
    return index ? static_cast<int>(*index) : 0;
}

std::string_view CGsiWord::LastEightData() const
{
    return std::string_view(m_text).substr(m_text.size() - 8);
}

std::optional<double> CGsiWord::ReadNumber(int integerDigits) const
{
    const std::string_view data = LastEightData();
    const int fractionDigits = 8 - integerDigits;
    const std::optional<int64_t> whole = ReadGroup(data.substr(0, integerDigits));
    const std::optional<int64_t> fraction = ReadGroup(data.substr(integerDigits));
    if (!whole || !fraction)
        return std::nullopt;
    return static_cast<double>(*whole) + static_cast<double>(*fraction) * std::pow(10.0, -fractionDigits);
}

std::optional<double> CGsiWord::GetAngle() const
{
    if (!IsValid())
        return std::nullopt;
    const double sign = m_text[6] == '+' ? 1.0 : -1.0;
    constexpr double pi = std::numbers::pi;
    const auto scaled = [sign](std::optional<double> value, double factor) -> std::optional<double> {
        if (!value)
            return std::nullopt;
        return sign * *value * factor;
    };
    switch (GetUnit()) {
    case '2': // gon
        return scaled(ReadNumber(3), 1 / kGonPerRadian);
    case '3': // decimal degrees
        return scaled(ReadNumber(3), pi / 180);
    case '4': { // DDDMMSSs: degrees, minutes, seconds and tenths of a second
        const std::optional<int64_t> sexagesimal = ReadGroup(LastEightData());
        if (!sexagesimal)
            return std::nullopt;
        return sign * KaGsiSexagesimalToRadian(static_cast<int>(*sexagesimal));
    }
    case '5': // mil
        return scaled(ReadNumber(4), 2 * pi / 6400);
    default:
        return std::nullopt;
    }
}

std::optional<double> CGsiWord::GetDistance() const
{
    if (!IsValid())
        return std::nullopt;
    const auto scaled = [](std::optional<double> value, double factor) -> std::optional<double> {
        if (!value)
            return std::nullopt;
        return *value * factor;
    };
    switch (GetUnit()) {
    case '0': // mm
        return ReadNumber(5);
    case '1': // 1/1000 ft
        return scaled(ReadNumber(5), kFeet);
    case '6': { // 1/10 mm
        const std::optional<double> tenths = ReadNumber(5);
        if (!tenths)
            return std::nullopt;
        return *tenths / 10;
    }
    case '7': // 1/10000 ft
        return scaled(ReadNumber(4), kFeet);
    case '8': // 1/100 mm
        return ReadNumber(3);
    default:
        return std::nullopt;
    }
}

std::string CGsiWord::GetCodeText() const
{
    if (!IsValid())
        return {};
    const std::size_t first = m_text.find_first_not_of('0', kDataStart);
    return first == std::string::npos ? std::string() : m_text.substr(first);
}

std::optional<int32_t> CGsiWord::GetPointNumber() const
{
    if (!IsValid())
        return std::nullopt;
    const std::optional<int64_t> number = ReadGroup(std::string_view(m_text).substr(kDataStart));
    if (!number || *number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*number);
}

std::string CGsiWord::GetPointName() const
{
    if (!IsValid() || GetPointNumber())
        return {};
    return GetCodeText();
}
