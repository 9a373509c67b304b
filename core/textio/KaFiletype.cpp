#include "core/textio/KaFiletype.h"

#include <array>

namespace {

constexpr std::array<const wchar_t*, KaFileUnknown + 1> kExtensions{
    L".ProX", L".pro", L".coo", L".coo2", L".aor", L".sip", L".imo", L".aob", L".log", L".mlg", L".res", L".dres",
    L".cam", L".atimo", L".autopt", L".korrel", L".hdimo", L".ply", L".pts", L".xyz", L".las", L".laz", L".e57",
    L".kaptc", L".dwg", L".dxf", L".gsi", L".zip", L".xml", L".txt", L".csv", L".cmi", L".PixelImo",
    L".CooGsiImo", L".jpg", L"",
};

} // namespace

std::wstring GetKaExtension(eKasoFiletype type)
{
    if (type < 0 || type > KaFileUnknown)
        return {};
    return kExtensions[static_cast<std::size_t>(type)];
}
