#include "KaProfiler.h"

#include "core/logging/KaProfilerSum.h"
#include "core/util/KaTextCodec.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Buffer size of a formatted name, including the terminator.
constexpr std::size_t kNameSize = 600;

std::wstring WithoutLeadingLineFeed(std::wstring name)
{
    if (!name.empty() && name.front() == L'\n')
        name.erase(0, 1);
    return name;
}

} // namespace

std::atomic<int> KaProfiler::m_nInstance {0};

KaProfiler::KaProfiler(const char* format, ...)
{
    char buffer[kNameSize] = {};
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
    }
    m_name = WithoutLeadingLineFeed(string2wstring(buffer));
    ++m_nInstance;
    StartMessage();
}

KaProfiler::KaProfiler(const std::wstring& name) : m_name(WithoutLeadingLineFeed(name))
{
    ++m_nInstance;
    StartMessage();
}

KaProfiler::KaProfiler()
{
    ++m_nInstance;
}

KaProfiler::KaProfiler(const KaProfiler& other)
    : m_name(other.m_name), m_entry(other.m_entry), m_watch(other.m_watch)
{
    ++m_nInstance;
}

KaProfiler& KaProfiler::operator=(const KaProfiler& other) = default;

KaProfiler::~KaProfiler()
{
    StopMessage();
    --m_nInstance;
}

void KaProfiler::SetProfilerEntry(const std::wstring& entry)
{
    m_entry = entry;
}

void KaProfiler::StartMessage() {}

void KaProfiler::StopMessage()
{
    const double seconds = m_watch.CurrentValue();
    if (!m_entry.empty())
        KaProfilerSum::Add(m_entry, seconds);
}

int KaProfiler::GetIndentSpaceNbr()
{
    return 2 * m_nInstance;
}

std::wstring KaProfiler::GetIndentSpaceStr()
{
    const int count = GetIndentSpaceNbr();
    return std::wstring(static_cast<std::size_t>(count > 0 ? count : 0), L' ');
}
