/*
 * Tests two view pyramids for contact and exports one as a PLY mesh. Both operations use only the
 * apex and the far corners, not the planes or the near corners, and both depend on the valid flag
 * having been set by the code that fills the pyramid.
 */
#include "core/photo/image/KaPhotoFieldOfView.h"

#include "core/container/KaAsideStream.h"
#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaTrinagle3d.h"
#include "core/util/KaNumberText.h"

#include <locale>

namespace {

KaPoint3d ToPoint3d(const KaPoint& p) { return KaPoint3d(p.x, p.y, p.z); }

// The triangles (apex, far corner i, far corner i + 1), the last one closing on the first corner.
std::array<KaTrinagle3d, 4> Faces(const KaPhotoFieldOfView& view)
{
    std::array<KaTrinagle3d, 4> faces;
    for (std::size_t i = 0; i < faces.size(); ++i)
        faces[i].Set(ToPoint3d(view.apex), ToPoint3d(view.farCorners[i]), ToPoint3d(view.farCorners[(i + 1) % 4]));
    return faces;
}

} // namespace

KaPhotoFieldOfView::KaPhotoFieldOfView() = default;

KaPhotoFieldOfView::KaPhotoFieldOfView(const KaPhotoFieldOfView& other) = default;

KaPhotoFieldOfView& KaPhotoFieldOfView::operator=(const KaPhotoFieldOfView& other) = default;

KaPhotoFieldOfView::~KaPhotoFieldOfView() = default;

bool KaPhotoFieldOfView::Intersect(const KaPhotoFieldOfView& other, bool whenNotValid) const
{
    if (!valid || !other.valid)
        return whenNotValid;
    const std::array<KaTrinagle3d, 4> mine = Faces(*this);
    const std::array<KaTrinagle3d, 4> theirs = Faces(other);
    // Only the side faces are compared, at most 16 pairs, so a pyramid enclosed by the other
    // without touching its sides gives false.
    for (const KaTrinagle3d& a : mine) {
        for (const KaTrinagle3d& b : theirs) {
            if (a.Intersect(b) != 0)
                return true;
        }
    }
    return false;
}

bool KaPhotoFieldOfView::WriteAsPly(const char* path) const
{
    if (!valid || !path)
        return false;
    KaAsideStream file(path);
    file.imbue(std::locale::classic());
    file << "ply\nformat ascii 1.0\nelement vertex 5\nproperty float x\nproperty float y\nproperty float z\n"
            "element face 4\nproperty list uchar int vertex_indices\nend_header\n";
    file << StringPrintfC("%f %f %f\n", apex.x, apex.y, apex.z);
    for (const KaPoint& p : farCorners)
        file << StringPrintfC("%f %f %f\n", p.x, p.y, p.z);
    // Vertex 0 is the apex and 1 to 4 are the far corners in array order, so the last face, 0 4 1,
    // wraps round to the first corner.
    file << "3 0 1 2\n3 0 2 3\n3 0 3 4\n3 0 4 1\n";
    return file.Commit();
}
