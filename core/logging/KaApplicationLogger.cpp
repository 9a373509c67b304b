#include "KaApplicationLogger.h"

#include "core/logging/KaDebugOutput.h"
#include "core/logging/KaMasterLogger.h"
#include "core/util/KaStringPrintf.h"

#include <atomic>
#include <cstdarg>

namespace {

std::atomic<KaMasterLogger*> g_master {nullptr};

} // namespace

void KaApplicationLogger::RegisterMasterLogger(KaMasterLogger* master)
{
    g_master = master;
}

KaMasterLogger* KaApplicationLogger::GetMasterLogger()
{
    return g_master;
}

int KaApplicationLogger::Log(int level, const wchar_t* format, ...)
{
    if (!g_master || !format)
        return 0;
    va_list args;
    va_start(args, format);
    std::wstring text = StringVPrintf(format, args);
    va_end(args);
    if (text.size() >= static_cast<std::size_t>(MessageSize))
        text.resize(MessageSize - 1);
    return LogText(level, text.c_str());
}

int KaApplicationLogger::LogText(int level, const wchar_t* text)
{
    KaMasterLogger* master = g_master;
    if (!master)
        return 0;
    if (!text)
        text = L"";
    dbgprintf(L"\nLog: %ls", text);
    master->Log(level, text);
    return 0;
}

int KaApplicationLogger::DisplayMsgBox(int level, bool flag, const std::wstring& text)
{
    if (KaMasterLogger* master = g_master)
        master->DisplayMsgBox(level, flag, text);
    return 0;
}
