#include "KaPath.h"

#include "core/util/KaTextCodec.h"

#include <algorithm>
#include <string_view>

// The rules for elements, roots and trailing separators are those of Boost.Filesystem v3 on Windows.
namespace {

constexpr std::size_t npos = std::wstring_view::npos;
constexpr wchar_t kSeparators[] = L"/\\";

bool IsPathSep(wchar_t c) { return c == L'/' || c == L'\\'; }

bool IsLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// Start of the last element of p[0, end); 0 when p[0, end) is one element.
std::size_t LastElementStart(std::wstring_view p, std::size_t end)
{
    if (end == 2 && IsPathSep(p[0]) && IsPathSep(p[1]))
        return 0;
    if (end > 0 && IsPathSep(p[end - 1]))
        return end - 1;
    std::size_t pos = end > 0 ? p.find_last_of(kSeparators, end - 1) : npos;
    if (pos == npos && end > 1)
        pos = p.rfind(L':', end - 2); // "C:name"
    if (pos == npos || (pos == 1 && IsPathSep(p[0])))
        return 0;
    return pos + 1;
}

// True when the separator run holding p[pos] is the root directory ("/", "C:\", "\\server\").
bool IsRootSeparator(std::wstring_view p, std::size_t pos)
{
    while (pos > 0 && IsPathSep(p[pos - 1]))
        --pos;
    if (pos == 0)
        return true;
    if (pos == 2 && IsLetter(p[0]) && p[1] == L':')
        return true;
    if (pos < 3 || !IsPathSep(p[0]) || !IsPathSep(p[1]))
        return false;
    return p.find_first_of(kSeparators, 2) == pos;
}

// Position of the root directory separator within p[0, size), or npos.
std::size_t RootDirectoryStart(std::wstring_view p, std::size_t size)
{
    if (size > 2 && p[1] == L':' && IsPathSep(p[2]))
        return 2;
    if (size == 2 && IsPathSep(p[0]) && IsPathSep(p[1]))
        return npos;
    const bool longPrefix = size > 4 && IsPathSep(p[0]) && IsPathSep(p[1]) && p[2] == L'?' && IsPathSep(p[3]);
    const bool network = size > 3 && IsPathSep(p[0]) && IsPathSep(p[1]) && !IsPathSep(p[2]);
    if (longPrefix || network) {
        const std::size_t pos = p.find_first_of(kSeparators, longPrefix ? 4 : 2);
        return pos < size ? pos : npos;
    }
    if (size > 0 && IsPathSep(p[0]))
        return 0;
    return npos;
}

std::wstring_view LastElement(std::wstring_view p)
{
    const std::size_t pos = LastElementStart(p, p.size());
    if (!p.empty() && pos > 0 && IsPathSep(p[pos]) && !IsRootSeparator(p, pos))
        return L".";
    return p.substr(pos);
}

// Position of the extension's dot in name, or npos.
std::size_t ExtensionStart(std::wstring_view name)
{
    if (name == L"." || name == L"..")
        return npos;
    return name.rfind(L'.');
}

std::wstring_view Parent(std::wstring_view p)
{
    std::size_t end = LastElementStart(p, p.size());
    const bool lastWasSeparator = !p.empty() && IsPathSep(p[end]);
    const std::size_t rootDir = RootDirectoryStart(p, end);
    while (end > 0 && end - 1 != rootDir && IsPathSep(p[end - 1]))
        --end;
    if (end == 1 && rootDir == 0 && lastWasSeparator)
        return {};
    return p.substr(0, end);
}

} // namespace

void KaChangeFileExtension(std::wstring& path, const std::wstring& extension)
{
    path.erase(path.size() - KaGetExtension(path).size());
    if (extension.empty())
        return;
    if (extension.front() != L'.')
        path += L'.';
    path += extension;
}

std::wstring KaGetExtension(const std::wstring& path)
{
    const std::wstring_view name = LastElement(path);
    const std::size_t dot = ExtensionStart(name);
    return dot == npos ? std::wstring() : std::wstring(name.substr(dot));
}

std::wstring KaGetFilename(const std::wstring& path) { return std::wstring(LastElement(path)); }

std::wstring KaGetFilenameNoExt(const std::wstring& path)
{
    const std::wstring_view name = LastElement(path);
    return std::wstring(name.substr(0, ExtensionStart(name)));
}

std::wstring KaGetPath(const std::wstring& path) { return std::wstring(Parent(path)); }

std::wstring KaMakeFilename(const std::wstring& directory, const std::wstring& name)
{
    if (name.empty())
        return directory;
    std::wstring joined = directory;
    if (!joined.empty() && !IsPathSep(joined.back()) && joined.back() != L':' && !IsPathSep(name.front()))
        joined += L'/';
    return joined + name;
}

std::string KaToNativePath(const std::wstring& path)
{
    // UTF-8 never holds the byte of "\" inside a multi-byte sequence, so it can be replaced afterwards.
    std::string native = wstring2string(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}
