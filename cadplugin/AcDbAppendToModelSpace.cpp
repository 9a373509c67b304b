/*
 * Turns the chains and left-over segments of a joiner into new entities and hands them to one
 * connector, which keeps model space open for the whole run and closes it on return. Each chain's
 * plane decides between a flat and a 3D polyline. The entities go through virtual append methods,
 * so a derived class can change or add to what is drawn without repeating that choice.
 */
#include "cadplugin/AcDbAppendToModelSpace.h"

#include "cadhost/AcDb3dPolyline.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbMakePolyLines.h"
#include "cadplugin/AcDbPointsPlane.h"

#include <utility>
#include <vector>

namespace {

// A chain that comes back to its first point: its points without the repeated one, and whether it was closed.
std::pair<std::vector<AcGePoint3d>, bool> Outline(const std::vector<AcGePoint3d>& chain)
{
    // At least four points are needed to close: A, B, C, A becomes a closed outline of three
    // points, while A, B, A stays an open chain of three, as dropping its end would leave a single
    // stretch.
    const bool closed = chain.size() > 3 && chain.front().isEqualTo(chain.back());
    return {std::vector<AcGePoint3d>(chain.begin(), chain.end() - (closed ? 1 : 0)), closed};
}

AcDbPolyline* MakePlanarPolyline(const std::vector<AcGePoint3d>& chain, const AcDbPointsPlane& plane)
{
    const auto [points, closed] = Outline(chain);
    auto* polyline = new AcDbPolyline(static_cast<unsigned int>(points.size()));
    polyline->setNormal(plane.normal);
    polyline->setElevation(plane.d);
    AcGeMatrix3d ecs;
    // Read after setNormal, since the polyline's own system follows from its normal. The inverse
    // takes world points into it, where x and y are stored per vertex and the common z is the
    // elevation.
    polyline->getEcs(ecs);
    const AcGeMatrix3d toOwn = ecs.inverse();
    for (const AcGePoint3d& p : points) {
        const AcGePoint3d own = toOwn * p;
        polyline->addVertexAt(polyline->numVerts(), AcGePoint2d(own.x, own.y));
    }
    polyline->setClosed(closed);
    return polyline;
}

} // namespace

void AcDbAppendToModelSpace::Append(const AcDbMakePolyLines& joiner, bool planarAs2d, bool withLines)
{
    // The counts cover one call only and start again with the next.
    polylines3dAppended = 0;
    polylinesAppended = 0;
    linesAppended = 0;
    AcDbConnector connector;
    for (const std::vector<AcGePoint3d>& chain : joiner.Chains()) {
        const AcDbPointsPlane plane(chain);
        if (plane.planar && plane.normal.isZeroLength())
            continue;
        if (planarAs2d && plane.planar) {
            AppendPolyline(connector, MakePlanarPolyline(chain, plane));
            ++polylinesAppended;
        } else {
            const auto [points, closed] = Outline(chain);
            AcGePoint3dArray vertices;
            for (const AcGePoint3d& p : points)
                vertices.append(p);
            Append3dPolyline(connector, new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices, closed));
            ++polylines3dAppended;
        }
    }
    if (!withLines)
        return;
    for (const AcDbSegment& segment : joiner.Lines()) {
        AppendLine(connector, new AcDbLine(segment.start, segment.end));
        ++linesAppended;
    }
}

bool AcDbAppendToModelSpace::AppendLine(AcDbConnector& connector, AcDbLine* line)
{
    connector.Append(line);
    return true;
}

bool AcDbAppendToModelSpace::Append3dPolyline(AcDbConnector& connector, AcDb3dPolyline* polyline)
{
    connector.Append(polyline);
    return true;
}

bool AcDbAppendToModelSpace::AppendPolyline(AcDbConnector& connector, AcDbPolyline* polyline)
{
    connector.Append(polyline);
    return true;
}
