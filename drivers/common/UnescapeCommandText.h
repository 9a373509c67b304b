#pragma once
// Decoding of configured command texts: \\ \n \r \s \t (letters in either case) become backslash, line
// feed, carriage return, blank and tab; a backslash before any other character is dropped; a backslash at the
// end yields nothing.

#include <string>
#include <string_view>

std::string UnescapeCommandText(std::string_view escaped);
