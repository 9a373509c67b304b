/*
 * Stores three corners and hands the intersection work to others. A line is tested through a
 * KaTrinagle3d_uvn built anew from the corners on each call, so Set leaves no stale preparation
 * behind. Two triangles go straight to tri_tri_intersect.
 */
#include "core/geometry/KaTrinagle3d.h"

#include "core/container/KaAsideStream.h"
#include "core/geometry/KaTriTriIntersect.h"
#include "core/geometry/KaTrinagle3d_uvn.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaPath.h"

#include <locale>

KaTrinagle3d::~KaTrinagle3d() = default;

void KaTrinagle3d::Set(const KaPoint3d& p0, const KaPoint3d& p1, const KaPoint3d& p2)
{
    m_p[0] = p0;
    m_p[1] = p1;
    m_p[2] = p2;
}

int KaTrinagle3d::Intersect(const KaLine3d& line, KaPoint3d& point, double* t) const
{
    const KaTrinagle3d_uvn prepared(*this);
    // Returns before point and t are touched, so the caller's values survive.
    if (prepared.IsDegenerate())
        return IntersectDegenerate;
    return prepared.Intersect(line, point, t);
}

int KaTrinagle3d::Intersect(const KaTrinagle3d& other) const
{
    return tri_tri_intersect(m_p[0].asDblArray(), m_p[1].asDblArray(), m_p[2].asDblArray(), other.m_p[0].asDblArray(),
                             other.m_p[1].asDblArray(), other.m_p[2].asDblArray());
}

bool KaTrinagle3d::WriteAsPly(const std::wstring& path) const
{
    KaAsideStream file(KaToNativePath(path));
    file.imbue(std::locale::classic());
    file << "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
            "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
    // Corner order matters, as the face line refers to these vertices as 0, 1, 2. Six decimals are
    // kept: 0.0000004 becomes 0.000000.
    for (const KaPoint3d& p : m_p)
        file << StringPrintfC("%f %f %f\n", p.x(), p.y(), p.z());
    file << "3 0 1 2\n";
    return file.Commit();
}
