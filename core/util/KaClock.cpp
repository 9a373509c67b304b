#include "KaClock.h"

#include "platform/Hook.h"

namespace {

kaplat::Hook<KaClock::Source>& TheSource()
{
    static kaplat::Hook<KaClock::Source> source;
    return source;
}

} // namespace

KaClock::TimePoint KaClock::Now()
{
    const Source source = TheSource().Get();
    return source ? source() : std::chrono::steady_clock::now();
}

KaClock::Source KaClock::SetSource(Source source) { return TheSource().Set(std::move(source)); }
