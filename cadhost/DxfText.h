#pragma once
// Text inside DXF files of the stand-in: Windows-1252 bytes where a character has one, "\U+XXXX" for any
// other (a UTF-16 code unit, so characters beyond the basic plane take two), and "^" escapes for control
// characters ("^J" a line feed, "^ " the caret itself), so that no text can break the file's line pairs.

#include "cadhost/CadhostExport.h"

#include <string>
#include <string_view>

namespace cadhost {

CADHOST_API std::string EncodeDxfText(std::wstring_view text);
// utf8 is set for files of AutoCAD 2007 and later, whose texts are UTF-8.
CADHOST_API std::wstring DecodeDxfText(std::string_view bytes, bool utf8 = false);

} // namespace cadhost
