#include "KaMasterLogger.h"

#include "core/logging/KaLocalTime.h"
#include "core/util/KaString.h"
#include "core/util/KaStringPrintf.h"

#include <cwchar>

namespace {

KaLoggerRef* NextRef(KaLoggerRef* ref)
{
    return static_cast<KaLoggerRef*>(ref->Next());
}

// Calls call(logger) for every attached logger that passes; 1 when any returned non-zero. A throwing
// logger ends the round.
template <class Pass, class Call>
int Distribute(TKaListHeader<KaLoggerRef>& loggers, Pass pass, Call call)
{
    int result = 0;
    try {
        for (KaLoggerRef* ref = loggers.First(); ref; ref = NextRef(ref)) {
            KaLogger* logger = ref->GetLogger();
            if (logger && pass(*logger) && call(*logger) != 0)
                result = 1;
        }
    } catch (...) {
    }
    return result;
}

} // namespace

KaMasterLogger::KaMasterLogger() : m_format(DefaultFormat) {}

KaMasterLogger::KaMasterLogger(const KaMasterLogger& other)
    : KaLogger(other), m_loggers(other.m_loggers), m_format(other.m_format)
{
}

KaMasterLogger& KaMasterLogger::operator=(const KaMasterLogger& other)
{
    if (this != &other) {
        KaLogger::operator=(other);
        m_loggers = other.m_loggers;
        m_format = other.m_format;
    }
    return *this;
}

KaMasterLogger::~KaMasterLogger() = default;

void KaMasterLogger::SetFormat(const wchar_t* format)
{
    m_format = format ? format : L"";
    if (m_format.size() >= static_cast<std::size_t>(FormatSize))
        m_format.resize(FormatSize - 1);
}

void KaMasterLogger::AddLogger(KaLogger* logger)
{
    m_loggers.Add(new KaLoggerRef(logger));
}

void KaMasterLogger::SubtractLogger(KaLogger* logger)
{
    for (KaLoggerRef* ref = m_loggers.First(); ref; ref = NextRef(ref)) {
        if (ref->GetLogger() == logger) {
            delete m_loggers.Subtract(ref);
            return;
        }
    }
}

int KaMasterLogger::Start()
{
    return Distribute(m_loggers, [](KaLogger&) { return true; }, [](KaLogger& logger) { return logger.Start(); });
}

int KaMasterLogger::Stop()
{
    return Distribute(m_loggers, [](KaLogger&) { return true; }, [](KaLogger& logger) { return logger.Stop(); });
}

int KaMasterLogger::Log(int level, const wchar_t* text)
{
    const std::wstring line = Format(text);
    return Distribute(
        m_loggers, [level](KaLogger& logger) { return logger.GetLevel() >= level; },
        [level, &line](KaLogger& logger) { return logger.Log(level, line.c_str()); });
}

int KaMasterLogger::DisplayMsgBox(int level, bool flag, const std::wstring& text)
{
    return Distribute(
        m_loggers, [level](KaLogger& logger) { return logger.GetLevel() >= level; },
        [level, flag, &text](KaLogger& logger) { return logger.DisplayMsgBox(level, flag, text); });
}

std::wstring KaMasterLogger::Format(const wchar_t* text) const
{
    const std::tm now = KaLocalTime::Now();
    const int hour = now.tm_hour;
    std::wstring line = m_format;
    StringReplace(&line, L"$day", StringPrintf(L"%02d", now.tm_mday));
    StringReplace(&line, L"$month", StringPrintf(L"%02d", now.tm_mon + 1));
    StringReplace(&line, L"$year", StringPrintf(L"%4d", now.tm_year + 1900));
    StringReplace(&line, L"$hour12", StringPrintf(L"%02d", hour <= 12 ? hour : hour - 12));
    StringReplace(&line, L"$hour24", StringPrintf(L"%02d", hour));
    StringReplace(&line, L"$minute", StringPrintf(L"%02d", now.tm_min));
    StringReplace(&line, L"$second", StringPrintf(L"%02d", now.tm_sec));
    StringReplace(&line, L"$ampm", hour >= 12 ? L"PM" : L"AM");
    StringReplace(&line, L"$mesg", text ? text : L"");
    return line;
}
