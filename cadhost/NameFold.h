#pragma once
// Case folding for names that the host compares without case (commands, keywords, layers, blocks):
// ASCII and the Latin-1 letters, so that "KavTüre" and "KAVTÜRE" are one name.

#include "cadhost/CadhostExport.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace cadhost {

CADHOST_API std::wstring FoldName(std::wstring_view name);
CADHOST_API std::wstring UpperName(std::wstring_view name);
CADHOST_API bool SameName(std::wstring_view a, std::wstring_view b);
// Equal for names that SameName takes as one.
CADHOST_API std::size_t NameHash(std::wstring_view name);

} // namespace cadhost
