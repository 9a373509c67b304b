#include "core/files/CFileNode.h"

#include <algorithm>

namespace {

// A key that orders code points as their UTF-16 units do: characters from U+E000 to U+FFFF come after
// those outside the basic plane, whose first unit is a surrogate (U+D800 to U+DBFF).
std::uint32_t Utf16OrderKey(wchar_t c)
{
    const auto code = static_cast<std::uint32_t>(c);
    return code >= 0xE000 && code <= 0xFFFF ? code + 0x110000 : code;
}

} // namespace

void CFileNode::SetUpFolder()
{
    name = L"..";
    kind = UpFolder;
}

bool CFileNode::operator<(const CFileNode& other) const
{
    const bool thisIsFile = kind == File;
    const bool otherIsFile = other.kind == File;
    if (thisIsFile != otherIsFile)
        return otherIsFile;
    return std::lexicographical_compare(name.begin(), name.end(), other.name.begin(), other.name.end(),
                                        [](wchar_t a, wchar_t b) { return Utf16OrderKey(a) < Utf16OrderKey(b); });
}
