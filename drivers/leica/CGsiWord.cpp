#include "drivers/leica/CGsiWord.h"
#include "core/points/KaGsiSexagesimal.h"
#include "core/util/KaNumberText.h"

#include <cmath>
#include <numbers>

namespace {

constexpr std::size_t kGsi8Length = 15;
constexpr std::size_t kGsi16Length = 23;
constexpr std::size_t kDataStart = 7;
constexpr double kFeet = 0.3048;

// The group's leading digits as the C conversion reads them; none give 0.
int ReadGroup(std::string_view group)
{
    return KaAtoi(std::string(group).c_str());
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
    return IsValid() ? ReadGroup(std::string_view(m_text).substr(0, 2)) : 0;
}

std::string_view CGsiWord::LastEightData() const
{
    return std::string_view(m_text).substr(m_text.size() - 8);
}

double CGsiWord::ReadNumber(int integerDigits) const
{
    const std::string_view data = LastEightData();
    const int fractionDigits = 8 - integerDigits;
    return ReadGroup(data.substr(0, integerDigits)) +
           ReadGroup(data.substr(integerDigits)) * std::pow(10.0, -fractionDigits);
}

std::optional<double> CGsiWord::GetAngle() const
{
    if (!IsValid())
        return std::nullopt;
    const double sign = m_text[6] == '+' ? 1.0 : -1.0;
    constexpr double pi = std::numbers::pi;
    switch (GetUnit()) {
    case '2': // gon
        return sign * ReadNumber(3) * pi / 200;
    case '3': // decimal degrees
        return sign * ReadNumber(3) * pi / 180;
    case '4': // DDDMMSSs: degrees, minutes, seconds and tenths of a second
        return sign * KaGsiSexagesimalToRadian(ReadGroup(LastEightData()));
    case '5': // mil
        return sign * ReadNumber(4) * 2 * pi / 6400;
    default:
        return std::nullopt;
    }
}

std::optional<double> CGsiWord::GetDistance() const
{
    if (!IsValid())
        return std::nullopt;
    switch (GetUnit()) {
    case '0': // mm
        return ReadNumber(5);
    case '1': // 1/1000 ft
        return ReadNumber(5) * kFeet;
    case '6': // 1/10 mm
        return ReadNumber(5) / 10;
    case '7': // 1/10000 ft
        return ReadNumber(4) * kFeet;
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

int CGsiWord::GetPointNumber() const
{
    return IsValid() ? ReadGroup(LastEightData()) : 0;
}
