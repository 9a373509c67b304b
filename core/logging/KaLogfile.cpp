#include "KaLogfile.h"

#include "core/logging/KaLocalTime.h"
#include "core/util/KaPath.h"

#include <string>

KaLogfile::KaLogfile(const std::wstring& name)
{
    OpenFile(name);
}

void KaLogfile::OpenFile(const std::wstring& name)
{
    open(KaToNativePath(name), std::ios::out | std::ios::app);
    WriteSmallHeader();
}

void KaLogfile::WriteSmallHeader()
{
    const std::tm now = KaLocalTime::Now();
    char stamp[64] = {};
    if (!asctime_r(&now, stamp))
        stamp[0] = '\n';
    *this << std::string(132, '/') << '\n' << "//  " << stamp << "//  ";
}
