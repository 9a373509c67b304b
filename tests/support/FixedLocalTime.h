#pragma once
// Puts a fixed local date and time in place of the system's for the log stamps of one test.

#include "core/logging/KaLocalTime.h"

#include <ctime>

class FixedLocalTime {
public:
    FixedLocalTime(int year, int month, int day, int hour, int minute, int second)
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
        m_previous = KaLocalTime::SetSource([time] { return time; });
    }
    ~FixedLocalTime() { KaLocalTime::SetSource(m_previous); }
    FixedLocalTime(const FixedLocalTime&) = delete;
    FixedLocalTime& operator=(const FixedLocalTime&) = delete;

private:
    KaLocalTime::Source m_previous;
};
