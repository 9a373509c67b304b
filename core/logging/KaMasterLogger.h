#pragma once
// Logger that stamps each message through a template and hands it to the loggers attached to it.

#include "core/KasoExport.h"
#include "core/logging/KaLogger.h"
#include "core/logging/KaLoggerRef.h"
#include "core/objects/TKaListHeader.h"

#include <string>

class KASO_API KaMasterLogger : public KaLogger {
public:
    static constexpr const wchar_t* DefaultFormat = L"[$hour24:$minute:$second] $mesg";
    // Template length including the terminator.
    static constexpr int FormatSize = 200;

    KaMasterLogger();
    KaMasterLogger(const KaMasterLogger& other);
    KaMasterLogger& operator=(const KaMasterLogger& other);
    ~KaMasterLogger() override;

    // Fields: $day $month $year $hour12 $hour24 $minute $second $ampm $mesg; a longer text is cut.
    void SetFormat(const wchar_t* format);
    const std::wstring& GetFormat() const { return m_format; }

    // The logger is not owned; it may be attached more than once.
    void AddLogger(KaLogger* logger);
    // Detaches the first reference to logger.
    void SubtractLogger(KaLogger* logger);
    TKaListHeader<KaLoggerRef>& GetLoggers() { return m_loggers; }

    int Start() override;
    int Stop() override;
    int Log(int level, const wchar_t* text) override;
    int DisplayMsgBox(int level, bool flag, const std::wstring& text) override;

private:
    // The template with the fields of the current local time and the message filled in.
    std::wstring Format(const wchar_t* text) const;

    TKaListHeader<KaLoggerRef> m_loggers;
    std::wstring m_format;
};
