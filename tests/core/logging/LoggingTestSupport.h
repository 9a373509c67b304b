#pragma once
// Test doubles for logging: captured debugger output, a fixed local time and a recording logger.

#include "core/logging/KaLocalTime.h"
#include "core/logging/KaLogger.h"
#include "platform/DebugOutput.h"

#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

class CapturedDebugOutput {
public:
    CapturedDebugOutput()
    {
        m_previous = kaplat::DebugOutput::SetSink([this](const std::string& text) { m_writes.push_back(text); });
    }
    ~CapturedDebugOutput() { kaplat::DebugOutput::SetSink(m_previous); }
    CapturedDebugOutput(const CapturedDebugOutput&) = delete;
    CapturedDebugOutput& operator=(const CapturedDebugOutput&) = delete;

    const std::vector<std::string>& Writes() const { return m_writes; }

private:
    std::vector<std::string> m_writes;
    kaplat::DebugOutput::Sink m_previous;
};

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

struct LoggedCall {
    std::string operation;
    int level = 0;
    std::wstring text;
};

// Records every call; returns `result`, or throws when `throws` is set.
class RecordingLogger : public KaLogger {
public:
    explicit RecordingLogger(int level, int result = 0) : result(result) { SetLevel(level); }

    int Start() override { return Record("Start", 0, L""); }
    int Stop() override { return Record("Stop", 0, L""); }
    int Log(int level, const wchar_t* text) override { return Record("Log", level, text); }
    int DisplayMsgBox(int level, bool, const std::wstring& text) override
    {
        return Record("DisplayMsgBox", level, text);
    }

    int result;
    bool throws = false;
    std::vector<LoggedCall> calls;

private:
    int Record(const char* operation, int level, const std::wstring& text)
    {
        calls.push_back({operation, level, text});
        if (throws)
            throw std::runtime_error("logger failed");
        return result;
    }
};
