#pragma once
// Puts a fixed local date and time in place of the system's for the log stamps of one test.

#include "core/logging/KaLocalTime.h"
#include "tests/support/ScopedGlobal.h"

#include <ctime>

class FixedLocalTime {
public:
    FixedLocalTime(int year, int month, int day, int hour, int minute, int second)
        : m_source(&KaLocalTime::SetSource, Source(year, month, day, hour, minute, second))
    {
    }
    FixedLocalTime(const FixedLocalTime&) = delete;
    FixedLocalTime& operator=(const FixedLocalTime&) = delete;

private:
    static KaLocalTime::Source Source(int year, int month, int day, int hour, int minute, int second)
    {
        std::tm time {};
        time.tm_year = year - 1900;
        time.tm_mon = month - 1;
        time.tm_mday = day;
        time.tm_hour = hour;
        time.tm_min = minute;
        time.tm_sec = second;
        const std::time_t utc = timegm(&time); // fills in the weekday
        gmtime_r(&utc, &time);
        return [time] { return time; };
    }

    testsupport::ScopedGlobal<KaLocalTime::Source> m_source;
};
