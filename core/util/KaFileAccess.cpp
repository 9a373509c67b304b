#include "KaFileAccess.h"

#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

wchar_t Fold(wchar_t c)
{
    if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<wchar_t>(c + 0x20);
    if (c == 0x178) // Y with diaeresis, whose small form is in Latin-1
        return 0xFF;
    return c;
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return Fold(x) == Fold(y); });
}

bool Exists(const std::string& native)
{
    std::error_code ec;
    return fs::exists(fs::status(native, ec));
}

} // namespace

std::string KaResolvePathNoCase(const std::wstring& path)
{
    const std::string native = KaToNativePath(path);
    if (native.empty() || Exists(native))
        return native;

    const auto slash = native.rfind('/');
    const std::string prefix = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
    const std::string name = native.substr(prefix.size());
    if (name.empty() || name == "." || name == "..")
        return native;

    const std::wstring wanted = string2wstring(name);
    std::string match;
    int matches = 0;
    std::error_code ec;
    for (fs::directory_iterator it(prefix.empty() ? "." : prefix, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualNoCase(string2wstring(entry), wanted)) {
            match = entry;
            if (++matches > 1)
                break;
        }
    }
    return matches == 1 ? prefix + match : native;
}

bool KaExistFile(const std::wstring& path) { return Exists(KaResolvePathNoCase(path)); }

std::FILE* KaOpenFileUtf8(const char* name, const char* mode)
{
    if (!name || !mode)
        return nullptr;
    const std::wstring wide = string2wstring(name);
    const std::string native = mode[0] == 'r' ? KaResolvePathNoCase(wide) : KaToNativePath(wide);
    return std::fopen(native.c_str(), mode);
}
