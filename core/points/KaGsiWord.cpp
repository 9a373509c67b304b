#include "core/points/KaGsiWord.h"

#include "core/geometry/KaUnit.h"
#include "core/points/KaGsiSexagesimal.h"

#include <numbers>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace ka_gsi_word {
namespace {

// Character positions in a word, counted from 0.
constexpr std::size_t kUnitPosition = 5;
constexpr std::size_t kSignPosition = 6;
constexpr std::size_t kDataPosition = 7;

constexpr double kFoot = 0.3048;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace
} // namespace ka_gsi_word

eGsiUnit KaGsiWord::Unit() const
{
    if (m_word.size() <= ka_gsi_word::kUnitPosition || !ka_gsi_word::IsDigit(m_word[ka_gsi_word::kUnitPosition]))
        return GsiUnitNotSet;
    return static_cast<eGsiUnit>(m_word[ka_gsi_word::kUnitPosition] - '0');
}

std::string_view KaGsiWord::Data() const
{
    return m_word.size() > ka_gsi_word::kDataPosition ? m_word.substr(ka_gsi_word::kDataPosition) : std::string_view();
}

std::optional<std::int64_t> KaGsiWord::Number() const
{
    const std::string_view data = Data();
    if (m_word.size() <= ka_gsi_word::kSignPosition || (data.size() != kGsi8Digits && data.size() != kGsi16Digits))
        return std::nullopt;
    const char sign = m_word[ka_gsi_word::kSignPosition];
    if (sign != '+' && sign != '-')
        return std::nullopt;
    std::int64_t number = 0;
    for (const char c : data) {
        if (!ka_gsi_word::IsDigit(c))
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return sign == '-' ? -number : number;
}

double KaGsiWord::LeadingNumber() const
{
    double magnitude = 0;
    for (const char c : Data()) {
        if (!ka_gsi_word::IsDigit(c))
            break;
        magnitude = magnitude * 10 + (c - '0');
    }
    const bool negative = m_word.size() > ka_gsi_word::kSignPosition && m_word[ka_gsi_word::kSignPosition] == '-';
    return negative ? -magnitude : magnitude;
}

bool KaGsiWord::IsLengthUnit(eGsiUnit unit)
{
    return unit == GsiUnitMeter || unit == GsiUnitFoot || unit == GsiUnitMeterTenthMm ||
           unit == GsiUnitFootTenThousand || unit == GsiUnitMeterHundredthMm;
}

bool KaGsiWord::IsAngleUnit(eGsiUnit unit)
{
    return unit == GsiUnitGon || unit == GsiUnitDegree || unit == GsiUnitSexagesimal || unit == GsiUnitMil;
}

std::optional<double> KaGsiWord::Length() const
{
    const std::optional<std::int64_t> number = Number();
    if (!number || !IsLengthUnit(Unit()))
        return std::nullopt;
    return ToBase(static_cast<double>(*number), Unit());
}

std::optional<double> KaGsiWord::Angle() const
{
    const std::optional<std::int64_t> number = Number();
    if (!number || !IsAngleUnit(Unit()))
        return std::nullopt;
    return ToBase(static_cast<double>(*number), Unit());
}

double KaGsiWord::ToBase(double d, eGsiUnit unit)
{
    switch (unit) {
    case GsiUnitMeter:
        return d / 1000;
    case GsiUnitFoot:
        return d / 1000 * ka_gsi_word::kFoot;
    case GsiUnitGon:
        return d / 100000 / kGonPerRadian;
    case GsiUnitDegree:
        return d / 100000 * std::numbers::pi / 180;
    case GsiUnitSexagesimal:
        return KaGsiSexagesimalToRadian(d);
    case GsiUnitMil:
        return d / 10000 * std::numbers::pi / 3200;
    case GsiUnitMeterTenthMm:
        return d / 10000;
    case GsiUnitFootTenThousand:
        return d / 10000 * ka_gsi_word::kFoot;
    case GsiUnitMeterHundredthMm:
        return d / 100000;
    default:
        return d;
    }
}
