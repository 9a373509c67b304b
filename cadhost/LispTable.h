#pragma once
// The LISP functions a module defined (acedDefun: name and code) and registered (acedRegFunc: code and
// function).

#include "cadhost/CadhostExport.h"

#include <map>
#include <string>

namespace cadhost {

class CADHOST_API LispTable {
public:
    using Function = int (*)();

    bool Define(const std::wstring& name, int code);
    bool Undefine(const std::wstring& name, int code);
    // False when no name has that code.
    bool Register(Function function, int code);
    // The registered function of the name (case does not count), or null; code is set when the name is
    // defined.
    Function Find(const std::wstring& name, int& code) const;

private:
    std::map<std::wstring, int> m_names;
    std::map<int, Function> m_functions;
};

} // namespace cadhost
