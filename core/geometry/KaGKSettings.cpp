#include "core/geometry/KaGKSettings.h"

#include "core/util/KaNumberText.h"

namespace {

struct Default {
    const wchar_t* name;
    int degrees;
    int minutes;
    double falseEasting;
    double falseNorthing;
};

constexpr Default kDefaults[] = {
    {L"Österreich M28", 10, 20, 150000, -5000000},
    {L"Österreich M31", 13, 20, 450000, -5000000},
    {L"Österreich M34", 16, 20, 750000, -5000000},
};

constexpr int kDefaultCount = static_cast<int>(sizeof kDefaults / sizeof kDefaults[0]);

} // namespace

KaGKSettings& KaGKSettings::Get()
{
    static KaGKSettings settings;
    return settings;
}

int KaGKSettings::GetMaxDefault() { return kDefaultCount; }

std::wstring KaGKSettings::GetDefault(int index)
{
    if (index < 0 || index >= kDefaultCount)
        return {};
    const Default& d = kDefaults[index];
    return StringPrintfC(L"%ls %d° %d' %.0f %.0f ", d.name, d.degrees, d.minutes, d.falseEasting, d.falseNorthing);
}

bool KaGKSettings::SetToDefault(int index)
{
    if (index < 0 || index >= kDefaultCount)
        return false;
    const Default& d = kDefaults[index];
    degrees = d.degrees;
    minutes = d.minutes;
    seconds = 0;
    falseEasting = d.falseEasting;
    falseNorthing = d.falseNorthing;
    return true;
}

double KaGKSettings::GetCentralMeridian() const { return (seconds / 60 + minutes) / 60 + degrees; }
