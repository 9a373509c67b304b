#pragma once
// A stopwatch on the monotonic clock (KaClock), right for intervals of any length.

#include "core/KasoExport.h"
#include "core/util/KaClock.h"

#include <string>

class KASO_API KaDifftime {
public:
    // Starts at once.
    KaDifftime();
    KaDifftime(const KaDifftime&) = default;
    KaDifftime& operator=(const KaDifftime&) = default;
    virtual ~KaDifftime() = default;

    // Running and valid; the start record takes the current time.
    void Start();
    // Not running; the stop record takes the current time.
    void Stop();

    // Seconds from the start record to the stop record.
    double Value() const;
    // The stop record takes the current time (the running flag stays), then Value().
    double CurrentValue();
    // Value() split as KaHourMinSec does.
    void Value(int& hours, int& minutes, double& seconds) const;
    // "%02d:%02d:%03.1f" of Value() split; empty when not valid.
    std::wstring ValueHMS() const;

    bool IsRunning() const { return m_running; }
    bool IsValid() const { return m_valid; }
    void SetValid(bool valid) { m_valid = valid; }

private:
    KaClock::TimePoint m_start {};
    KaClock::TimePoint m_stop {};
    bool m_running = false;
    bool m_valid = false;
};
