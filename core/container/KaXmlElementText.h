#pragma once
// The text of the first element of a given name anywhere in an XML document.

#include <optional>
#include <string>

// document is UTF-8 whatever it declares; the text (UTF-8) includes that of nested elements. Nothing
// when no such element exists or the document is not well-formed.
std::optional<std::string> KaXmlElementText(const std::string& document, const std::string& elementName);
