#include "DebugOutput.h"
#include "Hook.h"

#include <cstdio>
#include <cstdlib>

namespace kaplat {
namespace {

Hook<DebugOutput::Sink>& TheSink()
{
    static Hook<DebugOutput::Sink> hook;
    return hook;
}

} // namespace

void DebugOutput::Write(const std::string& utf8)
{
    if (auto sink = TheSink().Get()) {
        sink(utf8);
        return;
    }
    static const bool enabled = std::getenv("KASO_DEBUG") != nullptr;
    if (enabled) {
        std::fwrite(utf8.data(), 1, utf8.size(), stderr);
        std::fflush(stderr);
    }
}

DebugOutput::Sink DebugOutput::SetSink(Sink sink)
{
    return TheSink().Set(std::move(sink));
}

} // namespace kaplat
