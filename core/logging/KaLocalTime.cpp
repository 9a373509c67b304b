#include "KaLocalTime.h"

#include "platform/Hook.h"

namespace {

kaplat::Hook<KaLocalTime::Source>& SourceHook()
{
    static kaplat::Hook<KaLocalTime::Source> hook;
    return hook;
}

} // namespace

std::tm KaLocalTime::Now()
{
    if (const Source source = SourceHook().Get())
        return source();
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local;
}

KaLocalTime::Source KaLocalTime::SetSource(Source source)
{
    return SourceHook().Set(std::move(source));
}
