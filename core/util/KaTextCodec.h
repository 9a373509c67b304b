#pragma once
// Conversions between wide text and its byte forms: UTF-8, UTF-16 (little-endian on the wire) and the
// ANSI code page, which is Windows-1252 by a fixed table.

#include "core/KasoExport.h"

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 to wide; invalid sequences become U+FFFD. A null pointer gives an empty text.
KASO_API std::wstring string2wstring(const std::string& utf8);
KASO_API std::wstring string2wstring(const char* utf8);
// The same decoding into out, which keeps its storage where it is large enough.
KASO_API void KaAssignUtf8(std::wstring& out, std::string_view utf8);

// Wide to UTF-8 (useAnsi false) or to Windows-1252 (useAnsi true, unmappable characters become '?').
// A null pointer gives an empty text.
KASO_API std::string wstring2string(const std::wstring& text, bool useAnsi = false);
KASO_API std::string wstring2string(const wchar_t* text, bool useAnsi = false);

// Windows-1252 bytes to wide text.
KASO_API std::wstring KaAnsiToWide(std::string_view ansi);

// Wide text as UTF-16 code units (characters outside the basic plane become surrogate pairs) and back
// (unpaired surrogates become U+FFFD).
KASO_API std::u16string KaWideToUtf16(std::wstring_view text);
KASO_API std::wstring KaUtf16ToWide(std::u16string_view units);

// Wide text as UTF-16LE bytes, without a terminating unit, and back from a byte count (an odd last byte
// is ignored).
KASO_API std::string KaWideToUtf16Le(std::wstring_view text);
KASO_API std::wstring KaUtf16LeToWide(const void* bytes, std::size_t byteCount);
// The same bytes written to out, which has room for 2 * KaUtf16Length(text); returns their number.
KASO_API std::size_t KaWideToUtf16Le(std::wstring_view text, unsigned char* out);

// Number of UTF-16 units the text takes.
KASO_API std::size_t KaUtf16Length(std::wstring_view text);
