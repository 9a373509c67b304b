#pragma once
// The field of view of an oriented photo as a pyramid: its apex at the projection centre, four side
// planes through the apex and the image corners, the plane of the corners, and the far corners where the
// corner rays meet a plane beyond the photo's object points.

#include "core/KasoExport.h"
#include "core/geometry/KaPlane.h"
#include "core/points/KaPoint.h"

#include <array>
#include <string>

class KASO_API KaPhotoFieldOfView {
public:
    KaPhotoFieldOfView();
    KaPhotoFieldOfView(const KaPhotoFieldOfView& other);
    KaPhotoFieldOfView& operator=(const KaPhotoFieldOfView& other);
    ~KaPhotoFieldOfView();

    // Whether some triangle (apex, far corner i, far corner i + 1) of this pyramid meets one of the other's;
    // whenNotValid when either pyramid has not been computed.
    bool Intersect(const KaPhotoFieldOfView& other, bool whenNotValid) const;
    // The apex and the far corners as an ASCII PLY file of 5 vertices and 4 triangles (apex with two far
    // corners each), written aside and renamed over the file (path in UTF-8). False when not valid or when
    // the file cannot be written.
    bool WriteAsPly(const char* path) const;

    // False until computed; cleared by every orientation setter of the photo.
    bool valid = false;
    // Side planes (apex, corner i, corner i + 1), then the plane of the four corners.
    std::array<KaPlane, 5> planes;
    // Ids 1 to 4: the image-region corners (x min, y min), (x max, y min), (x max, y max), (x min, y max)
    // placed at C - R · (x, y, -c).
    std::array<KaPoint, 4> corners;
    // Id 5: the projection centre.
    KaPoint apex;
    // The corner rays cut with the far plane; zero while the photo has no object distances.
    std::array<KaPoint, 4> farCorners;
};
