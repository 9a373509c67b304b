#include "KaTimeText.h"

#include "core/util/KaTextCodec.h"

#include <ctime>

namespace {

constexpr std::int64_t kSmallestTime = 1000;

std::int64_t NowTimeText() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::wstring NumberTimeText(std::int64_t t) { return string2wstring(std::to_string(t)); }

std::wstring LocalTime(std::int64_t t, const char* format)
{
    const auto seconds = static_cast<std::time_t>(t);
    std::tm local {};
    char text[128];
    if (!::localtime_r(&seconds, &local))
        return NumberTimeText(t);
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return string2wstring(std::string(text, length));
}

} // namespace

std::wstring GetLocalTimeString(std::int64_t t)
{
    return t < kSmallestTime ? NumberTimeText(t) : LocalTime(t, "%Y-%m-%d  %H:%M:%S");
}

std::wstring GetLocalTimeString() { return GetLocalTimeString(NowTimeText()); }

std::wstring GetLocalTimeStringForFilename(std::int64_t t) { return LocalTime(t, "%Y-%m-%d__%H_%M_%S"); }

std::wstring GetLocalTimeStringForFilename() { return GetLocalTimeStringForFilename(NowTimeText()); }
