#include "KaPathCrc.h"

#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"

#include <zlib.h>

#include <cstdio>

std::wstring GetPathCRC(const std::wstring& path)
{
    // All elements but the last, without separators: everything before the last separator.
    std::wstring folders;
    const auto last = path.find_last_of(L"/\\");
    if (last != std::wstring::npos) {
        for (std::size_t i = 0; i < last; ++i) {
            if (path[i] != L'/' && path[i] != L'\\')
                folders += path[i];
        }
    }
    const std::string bytes = KaWideToUtf16Le(folders);
    const uLong crc = crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08lX", static_cast<unsigned long>(crc & 0xFFFFFFFFu));
    return string2wstring(digits);
}

std::wstring MakePathCrcDir(const std::wstring& base, const std::wstring& path)
{
    return base + L"_" + GetPathCRC(path);
}

std::wstring MakeOutputPathCRCFilename(const std::wstring& outputDirectory, const std::wstring& prefix,
                                       const std::wstring& path)
{
    return KaMakeFilename(KaMakeFilename(outputDirectory, MakePathCrcDir(prefix, path)), KaGetFilename(path));
}
