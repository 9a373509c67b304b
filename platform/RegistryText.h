#pragma once
// The registry's file form: the text of a Windows registry export ("Windows Registry Editor Version 5.00")
// for the current user's keys, in UTF-8.

#include "RegistryTree.h"

#include <string>
#include <string_view>

namespace kaplat::detail {

// Fills the empty root from the text; false with a message that names the line when the text is malformed.
// salvage: the lines that cannot be read are passed over, the rest is read, and error names the first.
bool ReadRegistryText(std::string_view text, RegistryKey& root, std::string& error, bool salvage = false);
std::string WriteRegistryText(const RegistryKey& root);

} // namespace kaplat::detail
