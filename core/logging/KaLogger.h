#pragma once
// A levelled receiver of log messages; the base versions do nothing.

#include "core/KasoExport.h"

#include <string>

class KASO_API KaLogger {
public:
    KaLogger() = default;
    KaLogger(const KaLogger&) = default;
    KaLogger& operator=(const KaLogger&) = default;
    virtual ~KaLogger() = default;

    virtual int Start();
    virtual int Stop();
    virtual int Log(int level, const wchar_t* text);
    virtual int DisplayMsgBox(int level, bool flag, const std::wstring& text);

    // A message reaches this logger when its level is less than or equal to this one.
    int GetLevel() const { return m_level; }
    void SetLevel(int level) { m_level = level; }

protected:
    int m_level = 3;
};
