#include "KaDifftime.h"

#include "core/util/KaHourMinSec.h"
#include "core/util/KaTextCodec.h"

#include <chrono>
#include <cstdio>

KaDifftime::KaDifftime() { Start(); }

void KaDifftime::Start()
{
    m_running = true;
    m_valid = true;
    m_start = KaClock::Now();
}

void KaDifftime::Stop()
{
    m_running = false;
    m_stop = KaClock::Now();
}

double KaDifftime::Value() const { return std::chrono::duration<double>(m_stop - m_start).count(); }

double KaDifftime::CurrentValue()
{
    m_stop = KaClock::Now();
    return Value();
}

void KaDifftime::Value(int& hours, int& minutes, double& seconds) const
{
    const KaHourMinSec split(Value());
    hours = split.hours;
    minutes = split.minutes;
    seconds = split.seconds;
}

std::wstring KaDifftime::ValueHMS() const
{
    if (!m_valid)
        return {};
    const KaHourMinSec split(Value());
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%03.1f", split.hours, split.minutes, split.seconds);
    return string2wstring(text);
}
