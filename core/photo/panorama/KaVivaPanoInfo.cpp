/*
 * Recognises panorama images by file name and pixel size and takes the tile's indices and ordering
 * values from the name. All parsing happens once in the constructor, which leaves the defaults in
 * place where nothing matches; the comparison and the debug output only use the stored results.
 */
#include "core/photo/panorama/KaVivaPanoInfo.h"

#include "core/logging/KaDebugOutput.h"
#include "core/photo/image/KaPhoto.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaPath.h"
#include "core/util/KaString.h"

#include <string>
#include <utility>
#include <vector>

KaVivaPanoInfo::KaVivaPanoInfo() = default;

KaVivaPanoInfo::KaVivaPanoInfo(const KaPhoto* photo)
{
    if (!photo)
        return;
    std::wstring name = KaGetFilename(photo->GetName());
    // Must come before the search, whose patterns are lower case.
    StringToLower(&name);
    if (!StringContains(name, L"img") || !StringContains(name, L"pano"))
        return;
    const KaRegion& pixels = photo->GetPixelRegion();
    if (StringFrequenzy(name, L'.') >= 2 || pixels.Width() >= kMaxImageWidth || pixels.Height() >= kMaxImageHeigth) {
        m_stitchedImage = true;
        return;
    }
    std::vector<std::wstring> parts = StringSplit(name, L"_.");
    // For example "img_pano_2_3_123456_7.jpg" splits into 7 parts: index 1 is 3, index 2 is 2 and
    // value 2 is 7. A name of exactly 6 parts is neither tile nor stitched image.
    if (parts.size() > 6) {
        m_photoId = photo->GetId();
        m_index1 = KaAtoi(parts[3].c_str());
        m_index2 = KaAtoi(parts[2].c_str());
        std::wstring& first = parts[4];
        // Index 5 exists only from 6 characters on. "123456" becomes "563412", so the last pair of
        // characters weighs most when tiles are ordered.
        if (first.size() > 5) {
            std::swap(first[0], first[4]);
            std::swap(first[1], first[5]);
        }
        m_value1 = KaAtof(first.c_str());
        m_value2 = KaAtof(parts[5].c_str());
        m_panoImage = true;
    } else if (parts.size() == 5) {
        m_stitchedImage = true;
        m_value1 = KaAtof(parts[2].c_str());
        m_value2 = KaAtof(parts[3].c_str());
    }
}

bool KaVivaPanoInfo::operator<(const KaVivaPanoInfo& other) const
{
    if (m_value1 != other.m_value1)
        return m_value1 < other.m_value1;
    return m_value2 < other.m_value2;
}

void KaVivaPanoInfo::dbgprintf(const char* prefix) const
{
    ::dbgprintf("%s %.0f %.0f %03d %03d Id %u ", prefix ? prefix : "", m_value1, m_value2, m_index1, m_index2,
                m_photoId);
}
