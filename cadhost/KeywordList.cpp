/*
 * Turns a blank-separated keyword list into two name lists, local and global, and matches typed
 * answers against them without regard to case. The constructor pads the shorter list so that both
 * have the same length; Match relies on this when it finds a name in one list and returns the
 * global keyword at the same index.
 */
#include "cadhost/KeywordList.h"

#include "cadhost/NameFold.h"

#include <sstream>

namespace cadhost {

KeywordList::KeywordList(const std::wstring& list)
{
    std::wistringstream words(list);
    std::wstring word;
    bool global = false;
    while (words >> word) {
        if (word == L"_")
            global = true;
        else
            (global ? m_globals : m_locals).push_back(word);
    }
    if (!global)
        m_globals = m_locals;
    // A list with fewer globals than locals: the locals without a global stand for themselves.
    for (std::size_t i = m_globals.size(); i < m_locals.size(); ++i)
        m_globals.push_back(m_locals[i]);
    for (std::size_t i = m_locals.size(); i < m_globals.size(); ++i)
        m_locals.push_back(m_globals[i]);
}

KeywordList::Result KeywordList::Match(const std::wstring& answer, std::wstring& global) const
{
    const bool underscore = !answer.empty() && answer[0] == L'_';
    const std::wstring key = FoldName(underscore ? answer.substr(1) : answer);
    if (key.empty())
        return Result::NoMatch;
    const std::vector<std::wstring>& names = underscore ? m_globals : m_locals;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (FoldName(names[i]) == key) {
            global = m_globals[i];
            return Result::Match;
        }
    // A beginning counts when no name matches in full and a single name starts with it: with "Red
    // Rose", "re" finds Red and "r" is ambiguous.
    int found = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (FoldName(names[i]).compare(0, key.size(), key) != 0)
            continue;
        if (found >= 0)
            return Result::Ambiguous;
        found = static_cast<int>(i);
    }
    if (found < 0)
        return Result::NoMatch;
    global = m_globals[static_cast<std::size_t>(found)];
    return Result::Match;
}

} // namespace cadhost
