#include "KaHourMinSec.h"

#include "core/util/KaTextCodec.h"

#include <cmath>
#include <cstdio>

KaHourMinSec::KaHourMinSec(double totalSeconds)
    : hours(static_cast<int>(std::floor(totalSeconds / 3600.0)))
{
    const double rest = totalSeconds - hours * 3600.0;
    minutes = static_cast<int>(std::floor(rest / 60.0));
    seconds = rest - minutes * 60.0;
}

std::wstring KaHourMinSec::ValueHMS() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%3.1f", hours, minutes, seconds);
    return string2wstring(text);
}
