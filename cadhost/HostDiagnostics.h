#pragma once
// Where the stand-in reports misuse of its interface (an object changed while not open for write, an
// object left open): the session's command line and its list of diagnostics, else standard error.

#include "cadhost/CadhostExport.h"

#include <functional>
#include <string>

namespace cadhost {

using DiagnosticSink = std::function<void(const std::wstring&)>;

CADHOST_API void ReportDiagnostic(const std::wstring& text);
// Returns the sink it replaces; an empty sink writes to standard error.
CADHOST_API DiagnosticSink SetDiagnosticSink(DiagnosticSink sink);

} // namespace cadhost
