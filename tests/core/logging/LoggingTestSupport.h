#pragma once
// Test doubles for logging: captured debugger output, a fixed local time (tests/support) and a recording
// logger.

#include "core/logging/KaApplicationLogger.h"
#include "core/logging/KaLogger.h"
#include "core/logging/KaMasterLogger.h"
#include "tests/support/CapturedDebugOutput.h"
#include "tests/support/FixedLocalTime.h"
#include "tests/support/ScopedGlobal.h"

#include <stdexcept>
#include <string>
#include <vector>

using testsupport::CapturedDebugOutput;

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

// Records what the application logs at level and above while it lives, message texts only.
class CapturedApplicationLog {
public:
    explicit CapturedApplicationLog(int level) : logger(level)
    {
        m_master.SetFormat(L"$mesg");
        m_master.AddLogger(&logger);
    }

    RecordingLogger logger;

private:
    KaMasterLogger m_master;
    testsupport::ScopedGlobal<KaMasterLogger*> m_registered{&KaApplicationLogger::GetMasterLogger,
                                                           &KaApplicationLogger::RegisterMasterLogger, &m_master};
    CapturedDebugOutput m_output; // the log is mirrored there
};
