#include "Utf16Text.h"

#include <cerrno>
#include <iconv.h>

namespace kaplat::detail {
namespace {

std::optional<std::string> Convert(const char* to, const char* from, const char* in, std::size_t size)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out(size * 2 + 16, '\0');
    char* src = const_cast<char*>(in);
    std::size_t srcLeft = size;
    std::size_t done = 0;
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = out.data() + done;
        std::size_t dstLeft = out.size() - done;
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        done = out.size() - dstLeft;
        if (r != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = false;
        break;
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.resize(done);
    return out;
}

} // namespace

std::optional<std::vector<uint8_t>> Utf8ToUtf16Le(std::string_view utf8)
{
    auto bytes = Convert("UTF-16LE", "UTF-8", utf8.data(), utf8.size());
    if (!bytes)
        return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

std::optional<std::string> Utf16LeToUtf8(const uint8_t* bytes, std::size_t size)
{
    if (size % 2 != 0)
        return std::nullopt;
    return Convert("UTF-8", "UTF-16LE", reinterpret_cast<const char*>(bytes), size);
}

} // namespace kaplat::detail
