#include "KaKasoDebugLogger.h"

#include "core/logging/KaApplicationLogger.h"
#include "core/logging/KaMasterLogger.h"
#include "core/util/KaTextCodec.h"
#include "platform/TempFolder.h"

#include <fstream>
#include <memory>

namespace {

std::unique_ptr<KaKasoDebugLogger> g_installed;

} // namespace

KaKasoDebugLogger::KaKasoDebugLogger()
{
    m_level = 4;
}

std::string KaKasoDebugLogger::GetPath()
{
    return kaplat::TempFolder::Path() + FileName;
}

int KaKasoDebugLogger::Log(int level, const wchar_t* text)
{
    std::ofstream file(GetPath(), std::ios::out | std::ios::app | std::ios::binary);
    if (file)
        file << level << " : " << wstring2string(text) << '\n';
    return 0;
}

void InstallKasoDebugLogger()
{
    KaMasterLogger* master = KaApplicationLogger::GetMasterLogger();
    if (!master || g_installed)
        return;
    g_installed = std::make_unique<KaKasoDebugLogger>();
    master->AddLogger(g_installed.get());
    KaApplicationLogger::Log(4, L"InstallKasoDebugLogger()");
}

void UninstallKasoDebugLogger()
{
    KaMasterLogger* master = KaApplicationLogger::GetMasterLogger();
    if (!master || !g_installed)
        return;
    KaApplicationLogger::Log(4, L"UninstallKasoDebugLogger()");
    master->SubtractLogger(g_installed.get());
    g_installed.reset();
}

bool IsKasoDebugLoggerInstalled()
{
    return g_installed != nullptr;
}
