#pragma once
// The keywords of one input request, from acedInitGet's list "local ... _ global ..." (see AcedFunctions.h
// for the matching rules).

#include "cadhost/CadhostExport.h"

#include <string>
#include <vector>

namespace cadhost {

class CADHOST_API KeywordList {
public:
    enum class Result { Match, NoMatch, Ambiguous };

    KeywordList() = default;
    explicit KeywordList(const std::wstring& list);

    bool Empty() const { return m_globals.empty(); }
    // On Match, global is the global keyword of the answer.
    Result Match(const std::wstring& answer, std::wstring& global) const;
    const std::vector<std::wstring>& Locals() const { return m_locals; }
    const std::vector<std::wstring>& Globals() const { return m_globals; }

private:
    std::vector<std::wstring> m_locals;
    std::vector<std::wstring> m_globals;
};

} // namespace cadhost
