#include "KaTimeText.h"

#include "core/util/KaTextCodec.h"

#include <ctime>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace time_text {
namespace {

constexpr std::int64_t kSmallestTime = 1000;

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::wstring Number(std::int64_t t) { return string2wstring(std::to_string(t)); }

std::wstring LocalTime(std::int64_t t, const char* format)
{
    const auto seconds = static_cast<std::time_t>(t);
    std::tm local {};
    char text[128];
    if (!::localtime_r(&seconds, &local))
        return Number(t);
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return string2wstring(std::string(text, length));
}

} // namespace
} // namespace time_text

std::wstring GetLocalTimeString(std::int64_t t)
{
    return t < time_text::kSmallestTime ? time_text::Number(t) : time_text::LocalTime(t, "%Y-%m-%d  %H:%M:%S");
}

std::wstring GetLocalTimeString() { return GetLocalTimeString(time_text::Now()); }

std::wstring GetLocalTimeStringForFilename(std::int64_t t) { return time_text::LocalTime(t, "%Y-%m-%d__%H_%M_%S"); }

std::wstring GetLocalTimeStringForFilename() { return GetLocalTimeStringForFilename(time_text::Now()); }
