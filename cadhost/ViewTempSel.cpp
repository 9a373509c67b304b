// The small state holders of the session: UCS and view, temporary graphics, selection sets and LISP.
#include "cadhost/LispTable.h"
#include "cadhost/NameFold.h"
#include "cadhost/SelectionSets.h"
#include "cadhost/TempGraphics.h"
#include "cadhost/ViewState.h"

namespace cadhost {

bool ViewState::SetUcs(const AcGeMatrix3d& ucs)
{
    // WorldToUcs inverts this matrix, and an orthonormal one always has an inverse.
    if (!ucs.isOrthonormal())
        return false;
    m_ucs = ucs;
    return true;
}

// Colour and highlight play no part in the match: drawing a shown vector again in another colour
// removes it, and a third call shows it anew.
void TempGraphics::Draw(const AcGePoint3d& from, const AcGePoint3d& to, int color, bool highlight)
{
    for (auto it = m_vectors.begin(); it != m_vectors.end(); ++it) {
        const bool same = (it->from.isEqualTo(from) && it->to.isEqualTo(to)) ||
                          (it->from.isEqualTo(to) && it->to.isEqualTo(from));
        if (same) {
            m_vectors.erase(it);
            return;
        }
    }
    m_vectors.push_back(Vector{from, to, color, highlight});
}

std::int64_t SelectionSets::Create(std::vector<AcDbObjectId> ids)
{
    // Free does not hand a number back, so a freed name is not given to a later set.
    const std::int64_t name = m_next++;
    m_sets.emplace(name, std::move(ids));
    return name;
}

// The pointer leads into the stored set; do not use it after Free of that name.
const std::vector<AcDbObjectId>* SelectionSets::Find(std::int64_t name) const
{
    auto it = m_sets.find(name);
    return it == m_sets.end() ? nullptr : &it->second;
}

bool SelectionSets::Free(std::int64_t name)
{
    return m_sets.erase(name) > 0;
}

bool LispTable::Define(const std::wstring& name, int code)
{
    if (name.empty())
        return false;
    // Defining a name again replaces its code.
    m_names[FoldName(name)] = code;
    return true;
}

bool LispTable::Undefine(const std::wstring& name, int code)
{
    auto it = m_names.find(FoldName(name));
    // A name since defined with another code stays.
    if (it == m_names.end() || it->second != code)
        return false;
    m_names.erase(it);
    return true;
}

bool LispTable::Register(int (*function)(), int code)
{
    // Functions are kept by code, so Define must come first; names sharing a code share the
    // function.
    for (const auto& [name, defined] : m_names)
        if (defined == code) {
            m_functions[code] = function;
            return true;
        }
    return false;
}

LispTable::Function LispTable::Find(const std::wstring& name, int& code) const
{
    auto it = m_names.find(FoldName(name));
    if (it == m_names.end())
        return nullptr;
    // Set even when no function is registered, so a null result may come with a valid code.
    code = it->second;
    auto fn = m_functions.find(code);
    return fn == m_functions.end() ? nullptr : fn->second;
}

} // namespace cadhost
