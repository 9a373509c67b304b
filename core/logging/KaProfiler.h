#pragma once
// Scoped timer: measures its lifetime and adds it to a named sum when an entry name is set.

#include "core/KasoExport.h"
#include "core/util/KaDifftime.h"

#include <atomic>
#include <string>

class KASO_API KaProfiler {
public:
    // The name is the formatted text (cut at 599 bytes) without a leading line feed.
    explicit KaProfiler(const char* format, ...) __attribute__((format(printf, 2, 3)));
    explicit KaProfiler(const std::wstring& name);
    KaProfiler();
    KaProfiler(const KaProfiler& other);
    KaProfiler& operator=(const KaProfiler& other);
    virtual ~KaProfiler();

    void SetProfilerEntry(const std::wstring& entry);
    const std::wstring& GetName() const { return m_name; }
    const std::wstring& GetProfilerEntry() const { return m_entry; }

    void StartMessage();
    // Adds the elapsed seconds to the entry's sum, when an entry name is set.
    void StopMessage();

    // Two blanks of indentation per live profiler.
    static int GetIndentSpaceNbr();
    static std::wstring GetIndentSpaceStr();

private:
    static std::atomic<int> m_nInstance;

    std::wstring m_name;
    std::wstring m_entry;
    KaDifftime m_watch;
};
