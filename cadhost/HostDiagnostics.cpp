/*
 * Sends each diagnostic to one process-wide sink, or to standard error while that is empty;
 * replacing the sink hands back the old one, so a caller can restore it.
 */
#include "cadhost/HostDiagnostics.h"

#include "core/util/KaTextCodec.h"

#include <cstdio>
#include <utility>

namespace cadhost {
namespace {

DiagnosticSink& Sink()
{
    static DiagnosticSink sink;
    return sink;
}

} // namespace

void ReportDiagnostic(const std::wstring& text)
{
    if (Sink())
        Sink()(text);
    else
        std::fprintf(stderr, "%s\n", wstring2string(text).c_str());
}

DiagnosticSink SetDiagnosticSink(DiagnosticSink sink)
{
    return std::exchange(Sink(), std::move(sink));
}

} // namespace cadhost
