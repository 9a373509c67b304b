#pragma once
// Process-wide logging entry point: hands messages to the registered master logger, if any.

#include "core/KasoExport.h"

#include <string>

class KaMasterLogger;

class KASO_API KaApplicationLogger {
public:
    // Message length including the terminator; longer messages are cut.
    static constexpr int MessageSize = 1500;

    virtual ~KaApplicationLogger() = default;

    // Not owned; null unregisters.
    static void RegisterMasterLogger(KaMasterLogger* master);
    static KaMasterLogger* GetMasterLogger();

    // printf-style (wide, %ls for wide strings); returns 0.
    static int Log(int level, const wchar_t* format, ...);
    static int LogText(int level, const wchar_t* text);
    static int DisplayMsgBox(int level, bool flag, const std::wstring& text);
};
