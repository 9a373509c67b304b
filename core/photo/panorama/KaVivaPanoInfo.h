#pragma once
// What the file name of a tile image of an imaging total station's panorama tells: whether it is a tile
// of a panorama or an image stitched from tiles, the tile's two indices and two values that order the
// tiles.

#include "core/KasoExport.h"

#include <cstdint>

class KaPhoto;

class KASO_API KaVivaPanoInfo {
public:
    // Bounds of a tile image, pixels; a larger image is a stitched one.
    static constexpr double kMaxImageWidth = 2600.0;
    static constexpr double kMaxImageHeigth = 2000.0;

    // Nothing recognised.
    KaVivaPanoInfo();
    // From the lower-cased file name of the photo's node name, which must hold "img" and "pano": a name
    // with two or more dots, or an image of kMaxImageWidth x kMaxImageHeigth pixels or more, is a stitched
    // image. Otherwise the name is split at "_" and ".": more than 6 parts make a tile, with index 1 from
    // part 3, index 2 from part 2, value 1 from part 4 (its characters 1, 2 and 5, 6 exchanged when it is
    // longer than 5) and value 2 from part 5 (parts numbered from 0); exactly 5 parts a stitched image
    // with value 1 and 2 from parts 2 and 3. Nothing recognised for null.
    explicit KaVivaPanoInfo(const KaPhoto* photo);

    // The photo's id when it is a tile, else 0.
    unsigned int GetPhotoId() const { return m_photoId; }
    bool IsPanoImage() const { return m_panoImage; }
    bool IsStitchedImage() const { return m_stitchedImage; }
    // Both indices are 0.
    bool IsPanoStart() const { return m_index1 == 0 && m_index2 == 0; }
    int GetIndex1() const { return m_index1; }
    int GetIndex2() const { return m_index2; }
    double GetValue1() const { return m_value1; }
    double GetValue2() const { return m_value2; }

    // By value 1, then value 2.
    bool operator<(const KaVivaPanoInfo& other) const;

    // "<prefix> <value 1> <value 2> <index 1> <index 2> Id <photo id> " to the debugger output (an empty
    // prefix for null).
    void dbgprintf(const char* prefix) const;

private:
    unsigned int m_photoId = 0;
    bool m_panoImage = false;
    bool m_stitchedImage = false;
    int m_index1 = 0;
    int m_index2 = 0;
    double m_value1 = 0;
    double m_value2 = 0;
};
