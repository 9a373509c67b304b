/*
 * Splits terminal text into runs, gathering printable characters until a control character or the
 * end of the text flushes them. The line break after a CR or LF is held in m_lineStart and comes
 * out with the next text, which may arrive in a later call.
 */
#include "app/ui/instrument/KaTerminalFormatter.h"

namespace {

constexpr const wchar_t* kNames[32] = {
    L" NUL",  L" SOH",  L" STX",  L" ETX",  L" EOT",  L" ENQ",  L" ACK",  L" BEL",  L" BS ",  L" TAB ", L" LF ",
    L" VT ",  L" FF ",  L" CR ",  L" SO ",  L" SI ",  L" DLE ", L" DC1 ", L" DC2 ", L" DC3 ", L" DC4 ", L" NAK ",
    L" SYN ", L" ETB ", L" CAN ", L" EM ",  L" SUB ", L" ESC ", L" FS ",  L" GS ",  L" RS ",  L" US "};

} // namespace

const wchar_t* KaTerminalFormatter::ControlName(wchar_t c)
{
    return c >= 0 && c < 32 ? kNames[c] : L"";
}

void KaTerminalFormatter::Flush(std::wstring& pending, Kind kind, std::vector<Run>& runs)
{
    if (pending.empty())
        return;
    if (m_lineStart) {
        runs.push_back({Kind::LineBreak, L"\n"});
        m_lineStart = false;
    }
    runs.push_back({kind, pending});
    pending.clear();
}

std::vector<KaTerminalFormatter::Run> KaTerminalFormatter::Append(std::wstring_view text, Kind kind)
{
    std::vector<Run> runs;
    std::wstring pending;
    for (const wchar_t c : text) {
        // wchar_t is signed on some platforms; the second test keeps negative values from indexing
        // before kNames.
        if (c >= 32 || c < 0) {
            pending += c;
            continue;
        }
        Flush(pending, kind, runs);
        // "A\r\nB" gives A, CR, LF, one break, B: the two names share a line.
        if (c == L'\r' || c == L'\n') {
            m_lineStart = true;
        } else {
            runs.push_back({Kind::LineBreak, L"\n"});
            m_lineStart = false;
        }
        runs.push_back({Kind::ControlName, kNames[c]});
    }
    Flush(pending, kind, runs);
    return runs;
}
