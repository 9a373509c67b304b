#pragma once
// A number of seconds split into hours, minutes and seconds.

#include "core/KasoExport.h"

#include <string>

class KASO_API KaHourMinSec {
public:
    // hours = floor(s / 3600), minutes = floor((s - hours * 3600) / 60), seconds = the rest.
    explicit KaHourMinSec(double totalSeconds);
    KaHourMinSec(const KaHourMinSec&) = default;
    KaHourMinSec& operator=(const KaHourMinSec&) = default;
    virtual ~KaHourMinSec() = default;

    // "%02d:%02d:%3.1f" of hours, minutes and seconds.
    std::wstring ValueHMS() const;

    int hours = 0;
    int minutes = 0;
    double seconds = 0.0;
};
