#pragma once
// Logger that appends "level : text" lines to KasoProtokoll.log in the user's temporary folder.

#include "core/KasoExport.h"
#include "core/logging/KaLogger.h"

#include <string>

class KASO_API KaKasoDebugLogger : public KaLogger {
public:
    static constexpr const char* FileName = "KasoProtokoll.log";

    KaKasoDebugLogger();
    KaKasoDebugLogger(const KaKasoDebugLogger&) = default;
    KaKasoDebugLogger& operator=(const KaKasoDebugLogger&) = default;
    ~KaKasoDebugLogger() override = default;

    // Returns 0; a line that cannot be written is lost.
    int Log(int level, const wchar_t* text) override;

    // The native path of the log file.
    static std::string GetPath();
};

// Attach a debug logger to the registered master (once) and detach it again.
KASO_API void InstallKasoDebugLogger();
KASO_API void UninstallKasoDebugLogger();
KASO_API bool IsKasoDebugLoggerInstalled();
