#pragma once
// Strict conversions between UTF-8 text and UTF-16LE bytes (the form of registry texts).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaplat::detail {

// Nothing when the input is not valid in its encoding.
std::optional<std::vector<uint8_t>> Utf8ToUtf16Le(std::string_view utf8);
std::optional<std::string> Utf16LeToUtf8(const uint8_t* bytes, std::size_t size);

} // namespace kaplat::detail
