#include "KaLogger.h"

int KaLogger::Start()
{
    return 0;
}

int KaLogger::Stop()
{
    return 0;
}

int KaLogger::Log(int /*level*/, const wchar_t* /*text*/)
{
    return 0;
}

int KaLogger::DisplayMsgBox(int /*level*/, bool /*flag*/, const std::wstring& /*text*/)
{
    return 0;
}
